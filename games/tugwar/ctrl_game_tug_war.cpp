#include "games/tugwar/ctrl_game_tug_war.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "games/tugwar/ctrl_fuerza_tug_war.h"
#include "session/game_manager.h"

void Ctrl_GameTugWar::Start() {
  lTiradores.clear();
  lTiradores.push_back(lTiradoresP1);
  lTiradores.push_back(lTiradoresP2);
  Iniciar();
  if (!vsCPU) return;
  // The CPU plays player 2's bar (the builder marked it); its button goes, so no tap on it is
  // taken.
  if (lBotTirar.size() > 1 && lBotTirar[1]) lBotTirar[1]->SetActive(false);
}

void Ctrl_GameTugWar::ClickTirar(int iJugador) {
  // After the deciding frame the CPU's routine could still fire before the result screen stops
  // time; a decided match takes no more pulls.
  if (!iniciado || terminado()) return;
  if (iJugador < 1 || iJugador > static_cast<int>(lBarrasMov.size())) return;
  Ctrl_FuerzaTugWar* barra = lBarrasMov[static_cast<size_t>(iJugador - 1)];
  if (!barra) return;
  const float q = barra->ObtFuerzaClick();
  if (q == -1.0f) return;
  // Just past a bound the reading dips below 0; that tap is as weak as one at the bound, not a
  // little stronger again.
  const float p = q > 0.0f ? q * q : 0.0f;
  if (GameManager::Instance) {
    GameManager::Instance->DebugPrint("Tirar jugador " + std::to_string(iJugador) +
                                      " p=" + std::to_string(p));
  }
  if (!(p > 0.0f)) return;
  if (static_cast<size_t>(iJugador - 1) < lTiradores.size()) {
    for (engine::Animator* tirador : lTiradores[static_cast<size_t>(iJugador - 1)]) {
      if (tirador) tirador->SetTrigger("tirar");
    }
  }
  StartCoroutine(Empujar(iJugador, fMultiplicadorFuerzaTiempo * kFuerzaBase * p));
}

engine::Routine Ctrl_GameTugWar::Empujar(int iJugador, float fuerza) {
  const float sentido = iJugador == 1 ? -1.0f : 1.0f;
  for (int i = 0; i < kEmpujes; ++i) {
    if (cuerdaBody) cuerdaBody->AddForce({0.0f, sentido * fuerza}, engine::ForceMode2D::kForce);
    co_await engine::WaitSeconds(kEsperaEmpuje);
  }
}

void Ctrl_GameTugWar::AddPuntos(int iJugador, int iPuntos) {
  Game::AddPuntos(iJugador, iPuntos);
  Terminar();
}

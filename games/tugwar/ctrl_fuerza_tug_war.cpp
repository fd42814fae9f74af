/*
 * Sweeps the arrow and grades taps by how near the centre it stands. Update moves it and, at a
 * bound, calls AumentarVelocidad, which speeds up the sweep and allows one new tap. On the CPU's
 * bar that step also starts a timed routine, whose tap goes through the controller's ClickTirar
 * and comes back to ObtFuerzaClick like a player's. The tunables pointer must be set before Start.
 */
#include "games/tugwar/ctrl_fuerza_tug_war.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "games/tugwar/ctrl_game_tug_war.h"
#include "session/game_manager.h"

namespace {

void Play(const engine::AudioClipPtr& clip) {
  if (clip && AudioManager::Instance) AudioManager::Instance->PlaySound(clip, 1.0f, true);
}

}  // namespace

// The CPU's first tap is scheduled here because no bounce comes before the first sweep; later ones
// come from AumentarVelocidad.
void Ctrl_FuerzaTugWar::Start() {
  assert(tunables && "The scene builder gives a power bar the scene's tunables.");
  velMov = tunables->velMov;
  if (!cpu) return;
  if (const Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance)
    pError = tunables->pError.At(game->cpuNivel, pError);
  StartCoroutine(EsperarTapCPU());
}

void Ctrl_FuerzaTugWar::Update() {
  Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance;
  if (!game || !game->iniciado || !goFlecha) return;
  float& x = goFlecha->transform().localPosition.x;
  x += engine().time().deltaTime() * static_cast<float>(iDir) * velMov;
  // No clamp: the arrow may pass a bound by one frame's step, which a tap then reads as a
  // quality just below 0.
  const float movXMax = tunables->movXMax;
  // The direction is assigned, not negated, so an arrow still beyond the bound on the next frame
  // keeps heading inwards.
  if (x >= movXMax) {
    iDir = -1;
    AumentarVelocidad();
  } else if (x <= -movXMax) {
    iDir = 1;
    AumentarVelocidad();
  }
}

// A quality of exactly 0.9 is only good and exactly 0.75 only ordinary; negative readings are
// ordinary too. The result indexes the effect, word and sound lists.
int Ctrl_FuerzaTugWar::Nivel(float q) {
  if (q > kUmbralExcelente) return 2;
  if (q > kUmbralBueno) return 1;
  return 0;
}

// With movXMax 100 and the arrow at -20 the quality is 0.8, tier 1, which ClickTirar then squares
// to 0.64. ClickTirar tests the used-up result with ==, so it must stay exactly -1.
float Ctrl_FuerzaTugWar::ObtFuerzaClick() {
  if (clicked) return -1.0f;
  Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance;
  if (game && !game->sounds.lAudios_cuerda.empty()) {
    const int n = static_cast<int>(game->sounds.lAudios_cuerda.size());
    Play(game->sounds.lAudios_cuerda[static_cast<size_t>(engine().random().Range(0, n))]);
  }
  const float x = goFlecha ? goFlecha->transform().localPosition.x : 0.0f;
  const float movXMax = tunables->movXMax;
  const float q = 1.0f - std::fabs(x) / movXMax;
  const size_t nivel = static_cast<size_t>(Nivel(q));
  if (nivel < lParticulas.size() && lParticulas[nivel]) {
    // Switching off first restarts an effect still active from an earlier tap.
    lParticulas[nivel]->SetActive(false);
    lParticulas[nivel]->SetActive(true);
  }
  if (nivel < tierWords.size() && tierWords[nivel]) {
    for (engine::GameObject* word : tierWords) {
      if (word) word->SetActive(false);
    }
    tierWords[nivel]->SetActive(true);
  }
  if (game && nivel < game->sounds.lAudios_aciertos.size())
    Play(game->sounds.lAudios_aciertos[nivel]);
  clicked = true;
  if (GameManager::Instance) {
    GameManager::Instance->DebugPrint("Flecha x=" + std::to_string(x) +
                                      " movXMax=" + std::to_string(movXMax));
  }
  return q;
}

void Ctrl_FuerzaTugWar::AumentarVelocidad() {
  ++rebotes_;
  if (Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance) game->fMultiplicadorFuerzaTiempo += 0.1f;
  // Chosen from the speed before the bounce, so error and speed grow by matching steps: 75 goes to
  // 82.5, 90.75, then about 95.3. The speed stops at kVelMax, while the error keeps growing.
  const bool lento = velMov < kVelUmbral;
  pError *= lento ? 1.05f : 1.03f;
  velMov = std::min(velMov * (lento ? 1.1f : 1.05f), kVelMax);
  clicked = false;
  // Started last, so the routine works with the new speed and error and finds the tap free.
  if (cpu) StartCoroutine(EsperarTapCPU());
}

// A relative error e puts the arrow about |e| × movXMax from the centre, so the quality is near 1
// - |e|: an error of 0.1 gives about 0.9.
engine::Routine Ctrl_FuerzaTugWar::EsperarTapCPU() {
  const float e = engine().random().Range(-pError, pError);
  // From a bound to the centre at this sweep's speed, off by the relative error.
  const float espera = tunables->movXMax / velMov * (1.0f + e);
  co_await engine::WaitSeconds(espera);
  if (Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance) game->ClickTirar(2);
}

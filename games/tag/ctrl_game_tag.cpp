/*
 * Sets up a Tag match and keeps its pick-ups, score limit and radar arrows. Start places the cap,
 * launches the boot loop and, against the CPU, hands runner 2 from its stick to IA_Corredor. Boots
 * on the ground are tracked in lGOBotas, which the CPU also reads to find them. Update works out
 * afresh each frame which radar arrow shows, from the runners' positions and conGorra flags.
 */
#include "games/tag/ctrl_game_tag.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/tag/ctrl_corredor_tag.h"
#include "games/tag/ia_corredor.h"
#include "session/match_screens.h"

namespace {

void Play(const engine::AudioClipPtr& clip) {
  if (AudioManager::Instance) AudioManager::Instance->PlaySound(clip, 1.0f, true);
}

}  // namespace

void Ctrl_GameTag::Start() {
  RandomPosGorra();
  StartCoroutine(LoopCrearBotas());
  Iniciar();
  if (!vsCPU) return;
  if (lJoysticks.size() > 1 && lJoysticks[1]) lJoysticks[1]->gameObject().SetActive(false);
  if (lCorredores.size() > 1 && lCorredores[1]) {
    if (auto* ia = lCorredores[1]->GetComponent<IA_Corredor>()) ia->SetEnabled(true);
  }
}

void Ctrl_GameTag::RandomPosGorra() {
  if (!goGorra || lPuntosPosibles.empty()) return;
  // The upper bound is exclusive, so 19 spots give an index from 0 to 18; the empty list was
  // turned away above.
  const int i = engine().random().Range(0, static_cast<int>(lPuntosPosibles.size()));
  goGorra->transform().SetPosition(lPuntosPosibles[static_cast<size_t>(i)]->transform().position());
}

void Ctrl_GameTag::CrearBotaRandom() {
  if (!fabricaBota || lPuntosPosibles.empty()) return;
  engine::GameObject* bota = fabricaBota();
  if (!bota) return;
  const int i = engine().random().Range(0, static_cast<int>(lPuntosPosibles.size()));
  // The boot is still inactive here, so its trigger first becomes active at the chosen spot and
  // not where it was created.
  bota->transform().SetPosition(lPuntosPosibles[static_cast<size_t>(i)]->transform().position());
  bota->SetActive(true);
  lGOBotas.push_back(bota);
}

engine::Routine Ctrl_GameTag::LoopCrearBotas() {
  CrearBotaRandom();
  CrearBotaRandom();
  while (true) {
    co_await engine::WaitSeconds(tunables.tEntreBotas);
    CrearBotaRandom();
  }
}

bool Ctrl_GameTag::QuitarBota(engine::GameObject* bota) {
  auto it = std::find(lGOBotas.begin(), lGOBotas.end(), bota);
  // A second call for the same boot ends here, so it is destroyed and reported as taken just once.
  if (it == lGOBotas.end()) return false;
  // Leaves the list before Destroy, because IA_Corredor::Update dereferences the entries without a
  // check.
  lGOBotas.erase(it);
  engine().Destroy(bota);
  return true;
}

void Ctrl_GameTag::AddPuntos(int iJugador, int iPuntos) {
  // Must come before the limit check, which reads the scoreboard's totals.
  Game::AddPuntos(iJugador, iPuntos);
  if (scoreboard && scoreboard->lPuntos.size() >= 2 &&
      (scoreboard->lPuntos[0] >= tunables.puntosGanar ||
       scoreboard->lPuntos[1] >= tunables.puntosGanar)) {
    Terminar();
  }
  Play(sounds.audio_punto);
}

void Ctrl_GameTag::AudioBarro() {
  const float now = static_cast<float>(engine().time().time());
  // With the last sound at 10.0 s, a call at 10.5 s is still silent and one at 10.6 s plays.
  if (now <= tUltimoBarroAudio + 0.5f) return;
  tUltimoBarroAudio = now;
  Play(sounds.audio_barro);
}

void Ctrl_GameTag::Update() {
  // Each arrow is shown or hidden once per frame, so its pulse keeps running while it shows.
  engine::GameObject* mostrar = nullptr;
  float rotacion = 0.0f;
  if (lCorredores.size() >= 2 && lRadares.size() >= 2 && lCorredores[0] && lCorredores[1]) {
    const engine::Vec2 p0 = lCorredores[0]->transform().position();
    const engine::Vec2 p1 = lCorredores[1]->transform().position();
    if (engine::Vec2::Distance(p0, p1) >= tunables.distanciaRadar) {
      // The chaser's arrow points at the wearer.
      if (lCorredores[0]->conGorra) {
        mostrar = lRadares[1];
        // The arrow is drawn pointing up, hence the 90 degrees taken off: a wearer straight to the
        // right gives 0 - 90 = -90.
        rotacion = std::atan2(p0.y - p1.y, p0.x - p1.x) * engine::kRadToDeg - 90.0f;
      } else if (lCorredores[1]->conGorra) {
        mostrar = lRadares[0];
        rotacion = std::atan2(p1.y - p0.y, p1.x - p0.x) * engine::kRadToDeg - 90.0f;
      }
    }
  }
  for (engine::GameObject* radar : lRadares) {
    if (!radar) continue;
    const bool visible = radar == mostrar;
    if (radar->activeSelf() != visible) radar->SetActive(visible);
    if (visible) radar->transform().localRotation = rotacion;
  }
}

/*
 * Picks one of the layouts at random, sets the caps on its start line and follows the race until a
 * cap reaches the finish. Start chooses the layout before Iniciar, so the checkpoint list and cap
 * positions are in place when the match begins. After that the caps drive this class: they report
 * checkpoints, rests, the finish and collisions, and it passes progress to the minimap and points
 * to the match.
 */
#include "games/caprace/ctrl_game_cap_race.h"

#include <sstream>

#include "audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "games/caprace/ctrl_chapa.h"
#include "games/caprace/ctrl_mini_mapa.h"
#include "games/caprace/ctrl_tirador_chapas.h"

void Ctrl_GameCapRace::Start() {
  MapaAleatorio();
  Iniciar();
  if (!vsCPU || lTiradoresChapas.size() < 2 || !lTiradoresChapas[1]) return;
  // The builder gave player 2's shooter to the CPU; its region's picture goes.
  if (engine::Image* image = lTiradoresChapas[1]->imagen) image->SetEnabled(false);
}

bool Ctrl_GameCapRace::EnJuego() const {
  return iniciado && !terminado() && engine().time().timeScale() > 0.0f;
}

void Ctrl_GameCapRace::MapaAleatorio() {
  const int k = engine().random().Range(1, 4);
  engine().Log(">>Mapa ->" + std::to_string(k));
  for (size_t i = 0; i < lMapas.size(); ++i) {
    const bool activo = static_cast<int>(i) + 1 == k;
    if (lMapas[i]) lMapas[i]->SetActive(activo);
    if (i < lChecksCollecion.size() && lChecksCollecion[i]) lChecksCollecion[i]->SetActive(activo);
  }
  lCheckpoints = k == 1 ? lCheckpoints1 : k == 2 ? lCheckpoints2 : lCheckpoints3;
  mapaActual_ = k;

  // The caps wait on the chosen layout's start line, their cameras with them.
  if (static_cast<size_t>(k) > lSalidas.size()) return;
  const std::vector<engine::Vec2>& salida = lSalidas[static_cast<size_t>(k - 1)];
  for (size_t p = 0; p < lChapas.size() && p < salida.size(); ++p) {
    Ctrl_Chapa* chapa = lChapas[p];
    if (!chapa) continue;
    const engine::Vec2 antes = chapa->transform().position();
    chapa->transform().SetPosition(salida[p]);
    chapa->vPosUltimaValida = salida[p];
    if (chapa->camChapa) {
      engine::Transform& cam = chapa->camChapa->transform();
      // The camera moves by the same step as the cap, so the offset between them, which
      // Ctrl_Chapa::Start records and its Update then keeps, is unchanged.
      cam.SetPosition(cam.position() + (salida[p] - antes));
    }
  }
}

void Ctrl_GameCapRace::ChapaCheckPoint(int iJugador, engine::GameObject* gameObject) {
  int i = -1;
  for (size_t c = 0; c < lCheckpoints.size(); ++c) {
    if (lCheckpoints[c] == gameObject) {
      i = static_cast<int>(c);
      break;
    }
  }
  const int n = static_cast<int>(lCheckpoints.size());
  const float rel = n > 0 ? static_cast<float>(i) / static_cast<float>(n) : 0.0f;
  std::ostringstream line;
  line << "ChapaCheckPoint " << iJugador << " rel:" << rel;
  engine().Log(line.str());
  // Checkpoints run from the finish back, so the fraction is flipped: of 10, index 0 gives 1 and
  // index 9 gives 0.1.
  if (miniMapa) miniMapa->SetPosRel(iJugador, 1.0f - rel);
}

void Ctrl_GameCapRace::ActualizarPosMiniMapa(int iJugador) {
  const size_t index = static_cast<size_t>(iJugador - 1);
  if (iJugador < 1 || index >= lChapas.size() || !lChapas[index]) return;
  const engine::Vec2 at = lChapas[index]->transform().position();
  float mejor = 100000000.0f;
  engine::GameObject* elegido = nullptr;
  for (engine::GameObject* check : lCheckpoints) {
    if (!check) continue;
    const float d = (check->transform().position() - at).Length();
    if (d < mejor) {
      mejor = d;
      elegido = check;
    }
  }
  if (elegido) ChapaCheckPoint(iJugador, elegido);
}

void Ctrl_GameCapRace::ChapaMeta(int iJugador) {
  const int64_t paso = engine().physics().totalStepCount();
  // Caps that reach the finish in the same physics step both score: if player 1 arrives at step
  // 500, player 2 still counts at 500 but not at 501. A negative pasoMeta_ means undecided.
  if (pasoMeta_ >= 0 && pasoMeta_ != paso) return;  // decided in an earlier step
  pasoMeta_ = paso;
  AddPuntos(iJugador, 1);
  Terminar();
}

void Ctrl_GameCapRace::SonidoChoque() {
  const float ahora = static_cast<float>(engine().time().time());
  // At most one clack per half second: after one at 10.0 s, a hit at 10.3 is silent and does not
  // extend the wait, so one at 10.6 sounds.
  if (!(ahora > tUltimoChoque + 0.5f)) return;
  if (AudioManager::Instance && sounds.audio_choque)
    AudioManager::Instance->PlaySound(sounds.audio_choque, 1.0f, true);
  tUltimoChoque = ahora;
}

// The match controller of Cap Race: two bottle caps flicked along one of three winding tracks,
// drawn at random for every match; the first cap into the finish wins 1 to 0.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "games/caprace/cap_race_sounds.h"
#include "games/caprace/cap_race_tunables.h"
#include "session/match_kit.h"

namespace engine {
class GameObject;
}
class Ctrl_Chapa;
class Ctrl_MiniMapa;
class Ctrl_TiradorChapas;

class Ctrl_GameCapRace : public match_kit::MatchGame<Ctrl_GameCapRace> {
 public:
  /// Index 0 player 1, index 1 player 2 or the CPU.
  std::vector<Ctrl_TiradorChapas*> lTiradoresChapas;
  std::vector<Ctrl_Chapa*> lChapas;
  /// The chosen layout's checkpoints, from the finish (index 0) to the start.
  std::vector<engine::GameObject*> lCheckpoints;
  std::vector<engine::GameObject*> lCheckpoints1;
  std::vector<engine::GameObject*> lCheckpoints2;
  std::vector<engine::GameObject*> lCheckpoints3;
  /// The layouts; entry k - 1 is layout k.
  std::vector<engine::GameObject*> lMapas;
  Ctrl_MiniMapa* miniMapa = nullptr;
  /// Per layout, the object holding its checkpoint triggers; same indexing as lMapas.
  std::vector<engine::GameObject*> lChecksCollecion;
  /// The scene values (the caps, maxDistancia, the CPU's reach and force, the CPU per
  /// difficulty, the keyboard aim...).
  CapRaceTunables tunables;
  /// The game's cues, each named by its field (cap_race_sounds.h).
  CapRaceSounds sounds;
  /// Game time at which the crash sound last played, seconds.
  float tUltimoChoque = 0.0f;

  /// Per layout, where player 1's and player 2's caps start (the layout's own start line). The
  /// caps and their cameras are placed there when the layout is chosen, before they start.
  std::vector<std::vector<engine::Vec2>> lSalidas;

  /// Chooses one of the three layouts at random and activates it alone.
  void MapaAleatorio();
  /// Moves player iJugador's minimap marker to checkpoint `gameObject`.
  void ChapaCheckPoint(int iJugador, engine::GameObject* gameObject);
  /// Moves player iJugador's minimap marker to the checkpoint nearest to that player's cap.
  void ActualizarPosMiniMapa(int iJugador);
  /// Player iJugador's cap reached the finish: one point and the end of the match. Two caps
  /// arriving in the same physics step both score (a draw); a later arrival changes nothing.
  void ChapaMeta(int iJugador);
  /// Plays the crash sound, at most once per 0.5 s of game time.
  void SonidoChoque();

  /// The layout in play, 1 to 3 (0 before the match starts).
  int mapaActual() const { return mapaActual_; }
  /// True while the players may shoot: after the countdown, before the end, not paused.
  bool EnJuego() const;

  void Start() override;

 private:
  int mapaActual_ = 0;
  int64_t pasoMeta_ = -1;  // physics step of the first arrival
};

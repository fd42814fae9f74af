// The match controller of Tug of War: one rope between two teams, a power bar and a pull button
// per player, and the CPU on player 2's bar in a match against it.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/routine.h"
#include "games/tugwar/tug_war_sounds.h"
#include "games/tugwar/tug_war_tunables.h"
#include "session/match_kit.h"

class Ctrl_FuerzaTugWar;
namespace engine {
class Animator;
class GameObject;
class Rigidbody2D;
}  // namespace engine

class Ctrl_GameTugWar : public match_kit::MatchGame<Ctrl_GameTugWar> {
 public:
  /// Power bars, index = player - 1.
  std::vector<Ctrl_FuerzaTugWar*> lBarrasMov;
  std::vector<engine::Animator*> lTiradoresP1;
  std::vector<engine::Animator*> lTiradoresP2;
  /// Filled at start: entry 0 = lTiradoresP1, entry 1 = lTiradoresP2.
  std::vector<std::vector<engine::Animator*>> lTiradores;
  engine::Rigidbody2D* cuerdaBody = nullptr;
  /// Pull buttons, index = player - 1.
  std::vector<engine::GameObject*> lBotTirar;
  /// The scene values (movXMax, the bars' starting velMov, the rope, the CPU per difficulty...).
  TugWarTunables tunables;
  /// The game's cues, each named by its field (tug_war_sounds.h).
  TugWarSounds sounds;
  /// Shared by both players; grows by 0.1 at every bounce of either arrow.
  float fMultiplicadorFuerzaTiempo = 1.0f;

  /// Force of one push of a perfect tap at multiplier 1 (N).
  static constexpr float kFuerzaBase = 90.0f;
  /// Pushes per pull and the game time between them (s).
  static constexpr int kEmpujes = 5;
  static constexpr float kEsperaEmpuje = 0.1f;

  void Start() override;

  /// The pull button of player iJugador (1 or 2); the CPU calls it with 2.
  void ClickTirar(int iJugador);
  /// Five pushes on the rope, 0.1 s apart, towards player iJugador's side.
  engine::Routine Empujar(int iJugador, float fuerza);
  /// Adds the points and ends the match.
  void AddPuntos(int iJugador, int iPuntos) override;
};

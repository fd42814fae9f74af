// The match controller of Spin Battle: two tops on one round arena, one thumb stick per player,
// and the CPU on top 2 in a match against it. The controller itself does nothing per frame; the
// tops score through AddPuntos, which ends the match at the winning score.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "games/spinbattle/spin_battle_sounds.h"
#include "games/spinbattle/spin_battle_tunables.h"
#include "session/match_kit.h"

class Ctrl_JoyStick;
class Ctrl_Peonza;

class Ctrl_GameSpinBattle : public match_kit::MatchGame<Ctrl_GameSpinBattle> {
 public:
  /// Index = player - 1. Not owned; set by the scene builder.
  std::vector<Ctrl_Peonza*> lPeonzas;
  std::vector<Ctrl_JoyStick*> lJoysticks;
  /// The scene values (puntosGanar, the tops' forces, the arena, the CPU per difficulty...).
  SpinBattleTunables tunables;
  /// The game's cues, each named by its field (spin_battle_sounds.h).
  SpinBattleSounds sounds;
  /// Game time (seconds) at which the impact sound last played.
  float tUltimoImpacto = 0.0f;

  /// Adds the points, then ends the match once either side has tunables.puntosGanar.
  void AddPuntos(int iJugador, int iPuntos) override;
  /// The impact sound, at most once per 0.25 s of game time.
  void SonidoImpacto();

  void Start() override;
};

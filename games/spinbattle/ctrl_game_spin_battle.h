// The match controller of Spin Battle: two tops on one round arena, one thumb stick per player,
// and the CPU on top 2 in a match against it. The controller itself does nothing per frame; the
// tops score through AddPuntos, which ends the match at the winning score.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "session/match_kit.h"

class Ctrl_JoyStick;
class Ctrl_Peonza;

class Ctrl_GameSpinBattle : public match_kit::MatchGame<Ctrl_GameSpinBattle> {
 public:
  /// Index = player - 1. Not owned; set by the scene builder.
  std::vector<Ctrl_Peonza*> lPeonzas;
  std::vector<Ctrl_JoyStick*> lJoysticks;
  int puntosGanar = 5;
  engine::AudioClipPtr audio_choque;
  engine::AudioClipPtr audio_desaparecer;
  /// Game time (seconds) at which the impact sound last played.
  float tUltimoImpacto = 0.0f;

  /// Adds the points, then ends the match once either side has `puntosGanar`.
  void AddPuntos(int iJugador, int iPuntos) override;
  /// The impact sound, at most once per 0.25 s of game time.
  void SonidoImpacto();

  void Start() override;
};

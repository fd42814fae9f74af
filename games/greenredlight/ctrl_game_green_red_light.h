// The match controller of Red Light, Green Light: two runners on straight tracks, one shared
// light, a pair of step buttons per player, and the CPU on runner 2 in a match against it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "games/greenredlight/red_light_sounds.h"
#include "games/greenredlight/red_light_tunables.h"
#include "session/match_kit.h"

class Ctrl_CorrerGreenRedLight;
class Ctrl_CorredorGreenRedLight;
class Ctrl_LuzGreenRedLight;

class Ctrl_GameGreenRedLight : public match_kit::MatchGame<Ctrl_GameGreenRedLight> {
 public:
  /// Index = player - 1.
  std::vector<Ctrl_CorrerGreenRedLight*> lBotonesCorrer;
  std::vector<Ctrl_CorredorGreenRedLight*> lCorredores;
  Ctrl_LuzGreenRedLight* luz = nullptr;
  /// The scene values (the light's phases, the runners, the track, the CPU per difficulty...).
  RedLightTunables tunables;
  /// The game's cues, each named by its field (red_light_sounds.h).
  RedLightSounds sounds;

  /// Adds the points and ends the match at once.
  void AddPuntos(int iJugador, int iPuntos) override;

  /// A runner entered the finish area: scores its point when the race is still open or was
  /// decided in this same physics step (a tie, decided as a draw at the end of the frame).
  void LlegadaMeta(int iJugador);
  /// True once a runner has reached the finish.
  bool metaAlcanzada() const { return pasoMeta_ >= 0; }

  void Start() override;

 private:
  int64_t pasoMeta_ = -1;  // physics step of the first arrival
};

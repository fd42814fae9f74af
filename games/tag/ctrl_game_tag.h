// The match controller of Tag: two runners chase one golden cap over a playground seen from
// above. Wearing the cap scores a point a second; bumping into the wearer steals it; mud slows,
// boots speed up. Against the CPU, runner 2 is steered by IA_Corredor over the navigation mesh.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/routine.h"
#include "games/tag/tag_sounds.h"
#include "games/tag/tag_tunables.h"
#include "session/match_kit.h"

class Ctrl_CorredorTag;
class Ctrl_JoyStick;
namespace engine {
class GameObject;
}

class Ctrl_GameTag : public match_kit::MatchGame<Ctrl_GameTag> {
 public:
  /// The golden cap lying on the ground (tagged "gorra_tag"); inactive once somebody wears it.
  engine::GameObject* goGorra = nullptr;
  /// Template of a boot (tagged "bota_tag", kept inactive); copies go under its parent.
  engine::GameObject* pfBota = nullptr;
  /// Makes an inactive copy of pfBota under pfBota's parent (the engine clones no objects, so
  /// the scene that built the template supplies its recipe). Valid for the scene's life.
  std::function<engine::GameObject*()> fabricaBota;
  /// Where the golden cap and the boots may appear (also the CPU's wandering spots). Not empty.
  std::vector<engine::GameObject*> lPuntosPosibles;
  /// Index = player - 1. Exactly two.
  std::vector<Ctrl_CorredorTag*> lCorredores;
  /// The radar arrows: index 0 is player 1's (points at the wearer when player 2 wears the cap).
  std::vector<engine::GameObject*> lRadares;
  /// Index = player - 1; player 2's object is deactivated against the CPU.
  std::vector<Ctrl_JoyStick*> lJoysticks;
  /// The boots lying on the ground now; a boot leaves the list before it is destroyed.
  std::vector<engine::GameObject*> lGOBotas;
  /// The scene values (puntosGanar, tEntreBotas, distanciaRadar, the runners, the CPU per
  /// difficulty...).
  TagTunables tunables;
  /// The game's cues, each named by its field (tag_sounds.h).
  TagSounds sounds;
  /// Game time at which the mud sound last played, seconds.
  float tUltimoBarroAudio = 0.0f;

  /// Puts the golden cap on a spot of lPuntosPosibles picked uniformly.
  void RandomPosGorra();
  /// Makes one boot on a spot picked uniformly; several boots may share a spot.
  void CrearBotaRandom();
  /// Two boots at once, then one every tunables.tEntreBotas seconds, without end.
  engine::Routine LoopCrearBotas();
  /// Adds the points, ends the match when a player reaches tunables.puntosGanar, and plays the
  /// point sound.
  void AddPuntos(int iJugador, int iPuntos) override;
  /// The mud sound, at most once per 0.5 s of game time.
  void AudioBarro();
  /// Takes `bota` off the ground (out of lGOBotas, destroyed). False when it was gone already.
  bool QuitarBota(engine::GameObject* bota);

  void Start() override;
  void Update() override;
};

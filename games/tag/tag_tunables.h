// The values of the Tag scene that balancing touches, with their defaults. assets/scenes/Tag.json
// may override any of them (same names). The runner's and the controller's own defaults (a point
// a second to 45, speed 10, boots of 5 s at double speed, 2.5 s of stun) are the game's rules.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_log.h"
#include "session/scene_tunables.h"

namespace engine {
class Engine;
}

struct TagTunables {
  /// Points that win the match.
  int puntosGanar = 45;
  /// A runner's speed with no mud and no boot, world units per second.
  float velocidadBase = 10.0f;
  /// Speed factor of a boot, and how long one lasts (seconds of game time).
  float multiplicadorZapato = 2.0f;
  float tZapatoMax = 5.0f;
  /// Seconds the robbed runner stands stunned, and the taker cannot be robbed.
  float tStunned = 2.5f;
  float tInvencible = 2.5f;
  /// Seconds of game time between two boots after the first pair.
  float tEntreBotas = 10.0f;
  /// Runners closer than this (world units) show no radar arrow.
  float distanciaRadar = 6.0f;
  /// The CPU's vision distance (world units) for a difficulty outside easy, normal and hard.
  float distanciaVision = 11.0f;
  /// The CPU per difficulty: its vision distance, world units (keys distanciaVisionFacil,
  /// distanciaVisionNormal, distanciaVisionDificil), and its speed factor.
  PerDifficulty distanciaVisionNivel{7.0f, 11.0f, 16.0f};
  PerDifficulty vMultiplicador{0.8f, 1.0f, 1.1f};
  /// The CPU runner's path agent: how fast it gets up to speed (units / s²). 12 takes it most of
  /// a second to reach full speed after a stun or a stop at the wearer's edge, as a person's
  /// runner would; at 60 it sprang off at once and no reference person kept the cap from it.
  float agentAcceleration = 12.0f;
  /// Half the height of the playground each player's camera shows, world units.
  float cameraSize = 8.0f;
  /// Keyboard hints on the sticks: "auto" (shown unless headless), "on" or "off".
  std::string keyHints = "auto";
};

/// The defaults with `json`'s entries applied. Every unknown key, wrong type or out-of-range value
/// is one `error` event naming it (through `report`), and that value keeps its default.
TagTunables ApplyTagTunables(const engine::Json& json,
                             const std::function<void(const std::string&)>& report);

/// The tunables of the scene: the defaults, overridden from assets/scenes/Tag.json when it exists.
TagTunables LoadTagTunables(engine::Engine& engine);

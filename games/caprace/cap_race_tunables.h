// The values of the Cap Race scene that balancing touches, with their defaults.
// assets/scenes/CapRace.json may override any of them (same names). With the defaults a full shot
// (a 300-pixel drag, force 900 for one physics step) slides a cap about six world units, the CPU's
// reach, so a shot aimed at a checkpoint with the CPU's proportional force stops near it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_log.h"
#include "session/scene_tunables.h"

namespace engine {
class Engine;
}

struct CapRaceTunables {
  /// Cap body: radius (world units), kilograms, linear drag (1/s) and bounciness (0..1).
  float capRadius = 0.32f;
  float capMass = 1.0f;
  float capDrag = 2.5f;
  float capBounciness = 0.6f;
  /// Bounciness of the fences and cushions (contacts use the larger of the two).
  float wallBounciness = 0.5f;
  /// Longest drag that counts, reference-canvas pixels.
  float maxDistancia = 300.0f;
  /// The CPU's reach (world units) and the force it gives a target at that distance.
  float distMaxFuerzaMax = 5.968358f;
  float fuerzaMax = 900.0f;
  /// Half the height of one player's view, world units (the lone player's view shows twice it).
  float cameraSize = 5.0f;
  /// How far the camera looks ahead of its cap along the world's y axis, world units.
  float cameraAhead = 0.8f;
  /// Keyboard aim: how fast the turn keys turn it (degrees per second) and how long the charge
  /// key takes to reach the longest drag (seconds).
  float keyTurnSpeed = 140.0f;
  float keyChargeSeconds = 1.0f;
  /// The CPU per difficulty: the range of its pause before a shot (seconds of game time), the
  /// range of its random force factor, and its largest aim error either side (degrees); each
  /// range min <= max at every difficulty.
  PerDifficulty fEsperaMin{1.0f, 0.75f, 0.25f};
  PerDifficulty fEsperaMax{2.0f, 1.5f, 0.75f};
  PerDifficulty fuerzaErrorMin{0.75f, 0.85f, 0.95f};
  PerDifficulty fuerzaErrorMax{1.25f, 1.15f, 1.05f};
  PerDifficulty errorAnguloMax{35.0f, 20.0f, 10.0f};
  /// Keyboard hints on each player's half: "auto" (shown unless headless), "on" or "off".
  std::string keyHints = "auto";
};

/// The defaults with `json`'s entries applied. Every unknown key, wrong type or out-of-range
/// value is one `error` event naming it (through `report`), and that value keeps its default.
CapRaceTunables ApplyCapRaceTunables(const engine::Json& json,
                                     const std::function<void(const std::string&)>& report);

/// The tunables of the scene: the defaults, overridden from assets/scenes/CapRace.json when that
/// file exists.
CapRaceTunables LoadCapRaceTunables(engine::Engine& engine);

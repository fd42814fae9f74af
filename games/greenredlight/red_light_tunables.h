// The values of the Red Light, Green Light scene that balancing touches, with their defaults.
// assets/scenes/RedLightGreenLight.json may override any of them (same names); the defaults give
// a match of about half a minute for two people tapping briskly.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_log.h"
#include "session/scene_tunables.h"

namespace engine {
class Engine;
}

struct RedLightTunables {
  /// Bounds of a green phase before the warning blink, seconds of game time (min <= max). Short
  /// phases on both sides make every red count: a CPU that moves on red loses part of the next
  /// green as well, and a person stops and starts again several times a match.
  float tMinVerde = 0.8f;
  float tMaxVerde = 2.0f;
  /// Bounds of a red phase, seconds of game time (min <= max).
  float tMinRojo = 0.4f;
  float tMaxRojo = 0.9f;
  /// Runner body: kilograms and linear drag (1/s). One push of 170 for one 1/60 s step moves a
  /// runner about (170 / 60 / mass) / drag world units once it has slowed down again.
  float runnerMass = 2.0f;
  float runnerDrag = 4.0f;
  /// World units from the start line to the finish line.
  float trackLength = 40.0f;
  /// Distance between the two lanes' centres, world units.
  float laneSpacing = 3.2f;
  /// Half the height each player's camera shows, world units.
  float cameraSize = 4.6f;
  /// How far ahead of its runner a camera looks, world units (the runner sits below the centre).
  float cameraAhead = -1.3f;
  /// The CPU per difficulty: the percent chance that it moves on red after a change to red, and
  /// the bounds of its pause between two steps, seconds of game time (min <= max at each).
  PerDifficulty probFallar{30.0f, 15.0f, 5.0f};
  PerDifficulty tEsperaClickMin{0.15f, 0.10f, 0.05f};
  PerDifficulty tEsperaClickMax{0.25f, 0.20f, 0.15f};
  /// Keyboard hints on the step buttons: "auto" (shown unless headless), "on" or "off".
  std::string keyHints = "auto";
};

/// The defaults with `json`'s entries applied. Every unknown key, wrong type or out-of-range value
/// is one `error` event naming it (through `report`), and that value keeps its default.
RedLightTunables ApplyRedLightTunables(const engine::Json& json,
                                       const std::function<void(const std::string&)>& report);

/// The tunables of the scene: the defaults, overridden from assets/scenes/RedLightGreenLight.json
/// when that file exists.
RedLightTunables LoadRedLightTunables(engine::Engine& engine);

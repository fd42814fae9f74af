// The values of the Jump Rope scene that balancing touches, with their defaults.
// assets/scenes/JumpRope.json may override any of them (same names). The defaults give a match of
// about half a minute between two people, and make the CPU's three levels fair matches for a
// first-timer, a casual and a skilled player (see the README's balance note).
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_log.h"
#include "session/scene_tunables.h"

namespace engine {
class Engine;
}

struct JumpRopeTunables {
  /// Base sliding speed of a jump, world units per second (the factor of each set multiplies it).
  float velMov = 7.0f;
  /// Base time between two sets of jumps, seconds of game time.
  float tEntreSaltos = 1.8f;
  /// Score that wins the match.
  int puntosGanar = 150;
  /// Lane geometry, world units: each lane's width, the distance between neighbouring lanes'
  /// centres, and where along it (y, player 1's half; the screen's centre is 0 and its bottom
  /// edge -16) jumps appear and the button's centre sits.
  float laneWidth = 3.1f;
  float laneSpacing = 3.4f;
  float spawnY = -2.9f;
  float buttonY = -10.5f;
  /// Height of a button's area, world units: a jump is over the button while the two overlap.
  float buttonHeight = 4.0f;
  /// The CPU's tap-time error per difficulty (keys cpuErrorFacil, cpuErrorNormal,
  /// cpuErrorDificil): the relative error of its wait, 0 = it taps exactly on time. All zero: the
  /// CPU's difficulty lies in how many jumps it takes (fProbCPU).
  PerDifficulty cpuError{0.0f, 0.0f, 0.0f};
  /// Percent chance per difficulty that the CPU taps a jump of player 2's lanes.
  PerDifficulty fProbCPU{90.0f, 94.0f, 97.0f};
  /// Keyboard hints on the lane buttons: "auto" (shown unless headless), "on" or "off".
  std::string keyHints = "auto";
};

/// The defaults with `json`'s entries applied. Every unknown key, wrong type or out-of-range value
/// is one `error` event naming it (through `report`), and that value keeps its default.
JumpRopeTunables ApplyJumpRopeTunables(const engine::Json& json,
                                       const std::function<void(const std::string&)>& report);

/// The tunables of the scene: the defaults, overridden from assets/scenes/JumpRope.json when that
/// file exists.
JumpRopeTunables LoadJumpRopeTunables(engine::Engine& engine);

// The values of the Tug of War scene that balancing touches, with their defaults.
// assets/scenes/TugWar.json may override any of them (same names). The defaults give a match of
// about 35 to 45 seconds for two people who tap near the centre, and make the CPU's three levels
// even matches for a first-timer, a casual and a skilled player (see the README's balance note).
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_log.h"
#include "session/scene_tunables.h"

namespace engine {
class Engine;
}

struct TugWarTunables {
  /// Half-width of each arrow's sweep, bar units (the bar is drawn 2 × movXMax wide).
  float movXMax = 72.0f;
  /// Starting arrow speed, bar units per second (a first sweep of 3.1 s); bounces raise it. At
  /// the top speed (300) a sweep from a bound to the centre takes movXMax / 300 = 0.24 s.
  float velMov = 46.0f;
  /// Where both arrows start, bar units (-movXMax .. movXMax); they first move towards +x. At
  /// -movXMax the first sweep starts at a bound, like every later one.
  float flechaInicio = -72.0f;
  /// The rope: kilograms and linear drag (1/s). A perfect tap at multiplier 1 (five pushes of
  /// 90 N for one 1/60 s step each) moves it about 7.5 / (mass × drag) world units: 0.28 here.
  float cuerdaMasa = 6.0f;
  float cuerdaDrag = 4.5f;
  /// World units from the centre to each win line (one unit is 80 canvas units on screen).
  float distanciaMeta = 2.0f;
  /// Half the height of the world the screen shows, world units (12: 80 canvas units a unit, so
  /// the field, lines 2 units out and both teams, fits between the two bars).
  float cameraSize = 12.0f;
  /// The CPU bar's starting relative timing error per difficulty (keys pErrorFacil,
  /// pErrorNormal, pErrorDificil); it grows with every bounce.
  PerDifficulty pError{0.25f, 0.15f, 0.07f};
  /// Keyboard hints on the pull buttons: "auto" (shown unless headless), "on" or "off".
  std::string keyHints = "auto";
};

/// The defaults with `json`'s entries applied. Every unknown key, wrong type or out-of-range value
/// is one `error` event naming it (through `report`), and that value keeps its default.
TugWarTunables ApplyTugWarTunables(const engine::Json& json,
                                   const std::function<void(const std::string&)>& report);

/// The tunables of the scene: the defaults, overridden from assets/scenes/TugWar.json when that
/// file exists.
TugWarTunables LoadTugWarTunables(engine::Engine& engine);

// The values of the Tug of War scene that balancing touches, with their defaults.
// assets/scenes/TugWar.json may override any of them (same names). The defaults give a match of
// about 25 to 40 seconds for two people who tap near the centre (see the README's balance note).
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_log.h"

namespace engine {
class Engine;
}

struct TugWarTunables {
  /// Half-width of each arrow's sweep, bar units (the bar is drawn 2 × movXMax wide).
  float movXMax = 100.0f;
  /// Starting arrow speed, bar units per second (a first sweep of 2.7 s); bounces raise it.
  float velMov = 75.0f;
  /// Where both arrows start, bar units (-movXMax .. movXMax); they first move towards +x. At
  /// -movXMax the first sweep starts at a bound, like every later one.
  float flechaInicio = -100.0f;
  /// The rope: kilograms and linear drag (1/s). A perfect tap at multiplier 1 (five pushes of
  /// 90 N for one 1/60 s step each) moves it about 7.5 / (mass × drag) world units: 0.56 here.
  float cuerdaMasa = 3.0f;
  float cuerdaDrag = 4.5f;
  /// World units from the centre to each win line (one unit is 80 canvas units on screen).
  float distanciaMeta = 1.2f;
  /// Half the height of the world the screen shows, world units (10.8: about 89 canvas units a
  /// unit, so the field fits between the two bars).
  float cameraSize = 12.0f;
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

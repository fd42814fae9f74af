// The values of the Spin Battle scene that balancing touches, with their defaults.
// assets/scenes/SpinBattle.json may override any of them (same names). The defaults give a match
// to five of about 30 to 60 seconds between two people (see the README's balance notes).
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_log.h"

namespace engine {
class Engine;
}

struct SpinBattleTunables {
  /// Winning score.
  int puntosGanar = 5;
  /// Steering force at full deflection and the constant pull to the centre, newtons per second
  /// of frame time (both are multiplied by the frame time before they act for one step).
  float fuerzaMov = 1000.0f;
  float fuerzaCentripeta = 300.0f;
  /// Top body: kilograms, linear drag (1/s), bounciness (restitution 0..1) and friction. With
  /// 1000 × 1/60 N of steering a top reaches fuerzaMov / 60 / (mass × drag) units/s at most.
  float topMass = 2.0f;
  float topDrag = 0.5f;
  float topBounciness = 0.8f;
  /// Grip between two tops: both spin the same way, so their rims rub against each other at a
  /// contact and a firm grip kicks them apart sideways, which is what makes a clash of tops wild.
  float topFriction = 0.6f;
  /// Top radius, world units.
  float topRadius = 0.5f;
  /// Radius of the drawn arena, world units. A top leaves once its centre crosses this edge
  /// (the "terreno" area is smaller by one top radius).
  float arenaRadius = 3.4f;
  /// Distance of each top's start from the centre, world units (player 1 below, player 2 above).
  float startDistance = 1.8f;
  /// Half the height of the one view, world units (9.6 = 100 canvas units per world unit).
  float cameraSize = 9.6f;
  /// Side of each stick's square touch region, canvas units.
  float stickSize = 320.0f;
  /// Radius of each stick's knob travel, canvas units (full steering at this deflection).
  float stickTravel = 110.0f;
  /// Keyboard hints beside the sticks: "auto" (shown unless headless), "on" or "off".
  std::string keyHints = "auto";
};

/// The defaults with `json`'s entries applied. Every unknown key, wrong type or out-of-range value
/// is one `error` event naming it (through `report`), and that value keeps its default.
SpinBattleTunables ApplySpinBattleTunables(const engine::Json& json,
                                           const std::function<void(const std::string&)>& report);

/// The tunables of the scene: the defaults, overridden from assets/scenes/SpinBattle.json when
/// that file exists.
SpinBattleTunables LoadSpinBattleTunables(engine::Engine& engine);

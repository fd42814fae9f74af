// The values of the Spin Battle scene that balancing touches, with their defaults.
// assets/scenes/SpinBattle.json may override any of them (same names). The defaults give a match
// to five of about 20 to 60 seconds between two people, and a top that does nothing is pushed
// off by the CPU at every difficulty (see the README's balance notes).
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_log.h"
#include "session/scene_tunables.h"

namespace engine {
class Engine;
}

struct SpinBattleTunables {
  /// Winning score.
  int puntosGanar = 5;
  /// Steering force at full deflection and the constant pull to the centre, newtons per second
  /// of frame time (both are multiplied by the frame time before they act for one step).
  /// The pull is a tenth of the steering: below a fifth, even the easy CPU (0.4 of the steering)
  /// can shove a top that does nothing over the edge against both tops' pull.
  float fuerzaMov = 1000.0f;
  float fuerzaCentripeta = 100.0f;
  /// Top body: kilograms, linear drag (1/s), bounciness (restitution 0..1) and friction. With
  /// 1000 × 1/60 N of steering a top reaches fuerzaMov / 60 / (mass × drag) units/s at most.
  float topMass = 2.0f;
  float topDrag = 0.5f;
  float topBounciness = 0.8f;
  /// Grip between two tops. Both spin the same way, so with any grip their rims roll them round
  /// each other at a contact instead of letting one push the other: tops that grip (0.6) circled
  /// each other for minutes without either leaving. Smooth rims let a push go where it is aimed.
  float topFriction = 0.0f;
  /// Top radius, world units.
  float topRadius = 0.5f;
  /// Radius of the drawn arena, world units. A top leaves once its centre crosses this edge
  /// (the "terreno" area is smaller by one top radius).
  float arenaRadius = 4.2f;
  /// Distance of each top's start from the centre, world units (player 1 below, player 2 above).
  float startDistance = 2.0f;
  /// Half the height of the one view, world units (9.6 = 100 canvas units per world unit; 11.6
  /// draws the floor of radius 4.2 as large as the view drew the old one of 3.4, so the sticks
  /// keep their room beside it).
  float cameraSize = 11.6f;
  /// Side of each stick's square touch region, canvas units.
  float stickSize = 320.0f;
  /// Radius of each stick's knob travel, canvas units (full steering at this deflection).
  float stickTravel = 110.0f;
  /// The CPU per difficulty: its share of the steering force, and the seconds of game time
  /// between two re-aims at player 1's top.
  PerDifficulty fuerzaCPU{0.4f, 0.6f, 0.8f};
  PerDifficulty fEsperaCpu{0.8f, 0.4f, 0.05f};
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

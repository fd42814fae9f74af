// One player's power bar: an arrow sweeps between two bounds, one tap per sweep reads it, and
// every bounce speeds it up. On the CPU's bar the taps come from a timed routine instead.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

struct TugWarTunables;
namespace engine {
class GameObject;
}

class Ctrl_FuerzaTugWar : public engine::Component {
 public:
  /// The arrow; its local x is the bar reading, in bar units (-movXMax .. +movXMax).
  engine::GameObject* goFlecha = nullptr;
  /// The scene values (the controller's): movXMax, the half-width of the sweep in bar units
  /// (> 0), the starting velMov and the CPU's starting error per difficulty. Set by the builder.
  const TugWarTunables* tunables = nullptr;
  /// Arrow speed, bar units per second: tunables->velMov at the start; grows at every bounce,
  /// never above kVelMax.
  float velMov = 75.0f;
  /// Current sweep direction along local x.
  int iDir = 1;
  /// This sweep's tap has been used.
  bool clicked = false;
  /// Tap-quality effects: 0 ordinary, 1 good, 2 excellent.
  std::vector<engine::GameObject*> lParticulas;
  /// The tier's word over the bar, restarted with its effect: 0 ordinary, 1 good, 2 excellent.
  std::vector<engine::GameObject*> tierWords;
  /// Played by the CPU; set by the builder (player 2's bar in a match against the CPU).
  bool cpu = false;
  /// Relative timing error of the CPU's taps: tunables->pError at the match's difficulty.
  float pError = 0.15f;

  static constexpr float kVelMax = 300.0f;
  /// Below this speed a bounce adds 10 % (and the CPU's error 5 %), from it on 5 % (and 3 %).
  static constexpr float kVelUmbral = 90.0f;
  /// Tier thresholds on the tap quality (strict).
  static constexpr float kUmbralExcelente = 0.9f;
  static constexpr float kUmbralBueno = 0.75f;

  void Start() override;
  void Update() override;

  /// Reads the bar for a tap: the quality in [0, 1] (slightly below 0 just past a bound), or -1
  /// when this sweep's tap is used up (then nothing at all happens).
  float ObtFuerzaClick();
  /// The bounce step: shared multiplier, CPU error, speed, a new sweep.
  void AumentarVelocidad();
  /// The CPU's tap of one sweep: waits until about the centre, off by a random relative error.
  engine::Routine EsperarTapCPU();

  /// The tier of quality `q`: 0 ordinary, 1 good, 2 excellent.
  static int Nivel(float q);
  /// Bounces so far.
  int rebotes() const { return rebotes_; }

 private:
  int rebotes_ = 0;
};

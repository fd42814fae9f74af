// Decorative images that turn steadily in the plane of the screen, on game time (they stand
// still while the time scale is 0).
#pragma once

#include "engine/scene/component.h"

namespace engine {

/// Turns its object by `rotationSpeed` degrees per second of game time, relative to its
/// current rotation. A slow turn tells the window how seldom it needs redrawing to look the
/// same (its rim moving `rimStepPixels` between redraws).
class RotateUI : public Component {
 public:
  float rotationSpeed = 200.0f;  // degrees per second
  /// How far the rim may move between two redraws of the window, pixels. A faint, large
  /// decoration takes coarser steps than a small sharp one without looking any different.
  float rimStepPixels = 2.0f;
  void Update() override;

  /// Seconds between redraws for a turn of `degreesPerSecond` whose rim is `rimPixels` from its
  /// centre on screen: the rim then moves `stepPixels` per redraw. 0 for no turn or no size.
  static double RedrawPace(float degreesPerSecond, float rimPixels, float stepPixels);
};

}  // namespace engine

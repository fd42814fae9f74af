// Decorative images that turn steadily in the plane of the screen, on game time (they stand
// still while the time scale is 0).
#pragma once

#include "engine/scene/component.h"

/// Turns its object by `rotationSpeed` degrees per second of game time, relative to its
/// current rotation.
class RotateUI : public engine::Component {
 public:
  float rotationSpeed = 200.0f;  // degrees per second
  void Update() override;
};

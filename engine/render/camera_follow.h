// Keeps a camera (or any object) at a fixed offset from a target, moved in LateUpdate so that it
// sees where the target ended up this frame.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class CameraFollow : public Component {
 public:
  /// The followed transform; not owned, must outlive this component or be reset to null first.
  /// Null: the object stays where it is.
  Transform* target = nullptr;
  /// Position relative to the target, world units.
  Vec2 offset;
  /// At Start, take `offset` from the current placement (this position minus the target's).
  bool keepStartOffset = false;
  /// 0 snaps to the goal every frame; otherwise the time, in seconds of game time, in which the
  /// remaining distance shrinks to about a third (exponential easing).
  float smoothTime = 0.0f;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace engine

#include "engine/render/camera_follow.h"

#include <cmath>

#include "engine/engine.h"

namespace engine {

void CameraFollow::Start() {
  if (keepStartOffset && target) offset = transform().position() - target->position();
}

void CameraFollow::LateUpdate() {
  if (!target) return;
  Vec2 goal = target->position() + offset;
  if (smoothTime <= 0.0f) {
    transform().SetPosition(goal);
    return;
  }
  // Frame-rate independent easing: the same fraction of the distance per second of game time.
  float t = 1.0f - std::exp(-engine().time().deltaTime() / smoothTime);
  transform().SetPosition(Vec2::Lerp(transform().position(), goal, t));
}

}  // namespace engine

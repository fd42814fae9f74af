/*
 * Turns linear keyframe progress into eased progress with closed-form curves, keeping no state.
 */
#include "engine/anim/ease.h"

#include <algorithm>

namespace engine {

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::kLinear:
      return t;
    case Ease::kIn:
      return t * t;
    case Ease::kOut:
      return t * (2.0f - t);
    case Ease::kInOut: {
      if (t < 0.5f) return 2.0f * t * t;
      // u falls from 1 at t = 0.5 to 0 at t = 1, so both halves meet at 0.5; t = 0.75 gives 0.875.
      float u = 2.0f - 2.0f * t;
      return 1.0f - 0.5f * u * u;
    }
    case Ease::kOutBack: {
      // The usual "back" constant: about 10% overshoot.
      constexpr float kC1 = 1.70158f;
      constexpr float kC3 = kC1 + 1.0f;
      float u = t - 1.0f;
      return 1.0f + kC3 * u * u * u + kC1 * u * u;
    }
    case Ease::kStep:
      return t < 1.0f ? 0.0f : 1.0f;
  }
  return t;
}

}  // namespace engine

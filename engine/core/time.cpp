/*
 * Each frame adds its full length to real time, but at most 0.25 s times the scale to game time: a
 * 2 s stall at scale 0.5 gives 0.125 s.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::SetTimeScale(float scale) {
  scale = std::max(0.0f, scale);
  if (scale == timeScale_) return;
  timeScale_ = scale;
  if (onTimeScaleChanged) onTimeScaleChanged(scale);
}

void Time::BeginFrame(double realSeconds) {
  ++frameCount_;
  realtime_ += realSeconds;
  unscaledDeltaTime_ =
      static_cast<float>(std::min(realSeconds, static_cast<double>(kMaxFrameTime)));
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
}

}  // namespace engine

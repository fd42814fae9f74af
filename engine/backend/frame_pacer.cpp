#include "engine/backend/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

FramePlan FramePacer::Plan(const FrameFacts& facts) {
  const double t = facts.now;
  const double since = t - lastDrawn_;
  // A slow decoration is shown once its next step is due (a millisecond early is on time).
  const bool pacedDue = facts.pacedChanged && since + 1e-3 >= facts.pace;
  if (facts.redrawRequested || facts.hadInput || facts.steadyChanged) lastChange_ = t;

  FramePlan plan;
  plan.present = facts.redrawRequested || !presented_ || facts.steadyChanged || pacedDue ||
                 since >= settings_.redrawAtLeastEvery;
  plan.whole = facts.redrawRequested || !presented_ || since >= settings_.redrawAtLeastEvery;
  if (plan.present) lastDrawn_ = t;
  plan.first = !presented_;
  presented_ = true;

  if (t - lastChange_ >= settings_.stillAfter && facts.maySlowWhenStill) {
    plan.idleSeconds =
        std::min(settings_.stillFrame, settings_.redrawAtLeastEvery - (t - lastDrawn_));
    // A slow decoration still turns at its own pace.
    if (std::isfinite(facts.pace))
      plan.idleSeconds = std::min(plan.idleSeconds, lastDrawn_ + facts.pace - t);
  }
  return plan;
}

FrameWait PlanFrameWait(double elapsed, double idleSeconds, bool eventHeld,
                        const FramePacingSettings& settings) {
  const double frame = 1.0 / settings.targetFrameRate;
  const double target = std::max(frame, idleSeconds);
  if (elapsed >= target) return {};
  // A still screen: whatever arrives first, an event or the end of the wait, starts the next
  // frame. An event already held is not waited for a second time.
  return {.seconds = target - elapsed, .wakeOnEvent = target > frame && !eventHeld};
}

}  // namespace engine

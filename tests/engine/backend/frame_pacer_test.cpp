// The window's frame pacing, driven by a fake clock: when a frame is drawn, how long a still
// screen sleeps, and how the loop waits out a frame.
#include "engine/backend/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::FrameFacts;
using engine::FramePacer;
using engine::FramePlan;
using engine::PlanFrameWait;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kInf = std::numeric_limits<double>::infinity();

/// A window's clock that moves one frame at the target rate per frame.
struct FakeWindow {
  FramePacer pacer;
  int frame = 0;

  double now() const { return frame * kFrame; }
  /// One frame with what `facts` says changed (its `now` is the fake clock's).
  FramePlan Step(FrameFacts facts = {}) {
    facts.now = now();
    ++frame;
    return pacer.Plan(facts);
  }
  /// Runs unchanged frames until just before `seconds`; returns how many were presented.
  int RunStillUntil(double seconds, FrameFacts facts = {}) {
    int presented = 0;
    while (now() + 1e-9 < seconds) presented += Step(facts).present ? 1 : 0;
    return presented;
  }
};

TEST(FramePacer, TheFirstFrameIsAlwaysPresentedAndMarkedFirst) {
  FakeWindow w;
  const FramePlan first = w.Step();
  EXPECT_TRUE(first.present);
  EXPECT_TRUE(first.first);
  const FramePlan second = w.Step({.steadyChanged = true});
  EXPECT_TRUE(second.present);
  EXPECT_FALSE(second.first);
}

TEST(FramePacer, AnUnchangedScreenIsRedrawnOnlyEveryTwoSeconds) {
  FakeWindow w;
  w.Step();
  EXPECT_EQ(w.RunStillUntil(2.0), 0);
  EXPECT_TRUE(w.Step().present);  // at 2.0 s
  EXPECT_EQ(w.RunStillUntil(4.0), 0);
}

TEST(FramePacer, ChangesAndRedrawRequestsAreShownAtOnceButInputAloneIsNot) {
  const struct {
    const char* what;
    FrameFacts facts;
    bool present;
  } cases[] = {
      {"steady change", {.steadyChanged = true}, true},
      {"redraw request", {.redrawRequested = true}, true},
      {"input alone", {.hadInput = true}, false},
      {"nothing", {}, false},
  };
  for (const auto& c : cases) {
    FakeWindow w;
    w.Step();
    w.RunStillUntil(0.3);
    EXPECT_EQ(w.Step(c.facts).present, c.present) << c.what;
  }
}

TEST(FramePacer, ASlowDecorationIsShownAtItsOwnPace) {
  FakeWindow w;
  w.Step();  // drawn at 0
  // It moves every frame but steps visibly only every quarter second.
  const FrameFacts turning{.pacedChanged = true, .pace = 0.25};
  std::vector<int> drawnAt;
  for (int i = 1; i < 60; ++i) {
    if (w.Step(turning).present) drawnAt.push_back(w.frame - 1);
  }
  // 15 frames = 0.25 s (a millisecond early counts as due).
  EXPECT_EQ(drawnAt, (std::vector<int>{15, 30, 45}));
  // Without a change the pace alone draws nothing.
  FakeWindow still;
  still.Step();
  EXPECT_EQ(still.RunStillUntil(1.0, {.pace = 0.25}), 0);
}

TEST(FramePacer, AStillScreenIdlesATenthOfASecondOnlyAfterHalfASecondWithoutChange) {
  FakeWindow w;
  const FrameFacts still{.maySlowWhenStill = true};
  w.Step({.steadyChanged = true, .maySlowWhenStill = true});  // changed at 0
  EXPECT_EQ(w.Step(still).idleSeconds, 0.0);
  w.RunStillUntil(0.5, still);
  EXPECT_DOUBLE_EQ(w.Step(still).idleSeconds, 0.1);
  // Input starts the half second again.
  EXPECT_EQ(w.Step({.hadInput = true, .maySlowWhenStill = true}).idleSeconds, 0.0);
  EXPECT_EQ(w.Step(still).idleSeconds, 0.0);
}

TEST(FramePacer, AScreenThatMayChangeOnItsOwnNeverIdles) {
  FakeWindow w;
  w.Step();
  w.RunStillUntil(1.5);
  EXPECT_EQ(w.Step().idleSeconds, 0.0);
}

TEST(FramePacer, TheIdleWaitEndsWhenTheNextRedrawOrDecorationStepIsDue) {
  // Unchanged since it was drawn at 0: at 1.95 s only 0.05 s remain to the two-second redraw.
  FramePacer pacer;
  pacer.Plan({.now = 0.0});
  EXPECT_NEAR(pacer.Plan({.now = 1.95, .maySlowWhenStill = true}).idleSeconds, 0.05, 1e-9);
  // A decoration due 0.04 s after the last picture (drawn at 1.0) wakes the loop then.
  FramePacer paced;
  paced.Plan({.now = 0.0});
  paced.Plan({.now = 1.0, .steadyChanged = true});
  const FramePlan plan = paced.Plan({.now = 1.7, .pace = 0.74, .maySlowWhenStill = true});
  EXPECT_FALSE(plan.present);
  EXPECT_NEAR(plan.idleSeconds, 0.04, 1e-9);
  // No decoration: the tenth of a second.
  EXPECT_DOUBLE_EQ(paced.Plan({.now = 1.8, .pace = kInf, .maySlowWhenStill = true}).idleSeconds,
                   0.1);
}

TEST(PlanFrameWait, WaitsOutTheFrameOrTheIdleTime) {
  const struct {
    const char* what;
    double elapsed;
    double idle;
    bool held;
    double seconds;
    bool wake;
  } cases[] = {
      {"a quick frame sleeps out the rest of its 1/60 s", 0.005, 0.0, false, kFrame - 0.005, false},
      {"a slow frame starts the next at once", 0.02, 0.0, false, 0.0, false},
      {"an idle wait shorter than a frame is a frame", 0.005, 0.01, false, kFrame - 0.005, false},
      {"a still screen waits for an event or the idle time", 0.005, 0.1, false, 0.095, true},
      {"an event already held is not waited for", 0.005, 0.1, true, 0.095, false},
      {"idle time already spent", 0.2, 0.1, false, 0.0, false},
  };
  for (const auto& c : cases) {
    const engine::FrameWait wait = PlanFrameWait(c.elapsed, c.idle, c.held);
    EXPECT_NEAR(wait.seconds, c.seconds, 1e-12) << c.what;
    EXPECT_EQ(wait.wakeOnEvent, c.wake) << c.what;
  }
  // At 30 frames per second a frame is a thirtieth.
  EXPECT_NEAR(PlanFrameWait(0.0, 0.0, false, {.targetFrameRate = 30.0}).seconds, 1.0 / 30.0, 1e-12);
}

}  // namespace

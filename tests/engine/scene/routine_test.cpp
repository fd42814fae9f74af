/*
 * Checks how coroutines started by a component wait, resume and stop, and how the engine's clock
 * feeds those waits. A test component records the frame number each time a routine passes a wait,
 * so the length and content of that list show when and how often it resumed. The tests start
 * routines, run a fixed number of frames, then compare the marks and the number of routines still
 * alive. RunFrames advances 60 frames per second of real time, which the expected frame numbers
 * rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "support/event_recorder.h"

using engine::Component;
using engine::Engine;
using engine::Routine;
using testing_support::RunFrames;

namespace {

class Waiter : public Component {
 public:
  std::vector<long> marks;  // frame numbers at which the routine passed each step
  Routine GameWait(float s) {
    co_await engine::WaitSeconds(s);
    marks.push_back(engine().time().frameCount());
  }
  Routine RealWait(float s) {
    co_await engine::WaitRealtime(s);
    marks.push_back(engine().time().frameCount());
  }
  // Adds one mark per resumed frame, so after k frames the list holds k marks as long as k is not
  // above n. A large n keeps the routine alive for the whole test.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await engine::NextFrame();
      marks.push_back(engine().time().frameCount());
    }
  }
  // Starts a second routine before reaching its own wait. The negative marks cannot be mistaken
  // for frame numbers, which start at 0.
  Routine Nested() {
    marks.push_back(-1);
    StartCoroutine(Frames(1));
    co_await engine::WaitSeconds(0.0f);
    marks.push_back(-2);
  }
};

Waiter* MakeWaiter(Engine& e) {
  return e.CreateObject("w")->AddComponent<Waiter>();
}

// Frames are numbered from 0, so a wait of 0.5 s takes 30 frames and ends in frame 29. At scale 2
// game time needs 15 frames, ending in frame 14, and at scale 0 it never advances.
TEST(Routines, WaitsCountTheirOwnClock) {
  struct Case {
    const char* name;
    float timeScale;
    bool real;
    float seconds;
    long expectFrame;  // -1 = must not resume within 120 frames
  };
  const Case cases[] = {
      {"game time, scale 1: 0.5 s is 30 frames", 1.0f, false, 0.5f, 29},
      {"game time, scale 2: twice as fast", 2.0f, false, 0.5f, 14},
      {"game time, scale 0: never", 0.0f, false, 0.5f, -1},
      {"real time ignores scale 0", 0.0f, true, 0.5f, 29},
      {"tiny game wait still waits one frame", 1.0f, false, 0.001f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case restarts the frame count at 0, which the expected numbers depend
    // on.
    Engine e;
    Waiter* w = MakeWaiter(e);
    e.time().SetTimeScale(c.timeScale);
    w->StartCoroutine(c.real ? w->RealWait(c.seconds) : w->GameWait(c.seconds));
    RunFrames(e, 120);
    if (c.expectFrame < 0) {
      EXPECT_TRUE(w->marks.empty());
    } else {
      ASSERT_EQ(w->marks.size(), 1u);
      EXPECT_EQ(w->marks[0], c.expectFrame);
    }
  }
}

TEST(Routines, RunAtOnceUntilFirstWaitAndMayStartOthers) {
  Engine e;
  Waiter* w = MakeWaiter(e);
  w->StartCoroutine(w->Nested());
  EXPECT_EQ(w->marks, (std::vector<long>{-1})) << "a routine runs synchronously to its first wait";
  RunFrames(e, 2);
  // Both routines resume in frame 0. The outer one was started first, so its -2 comes before the
  // inner one's 0, although the inner one reached its wait earlier.
  EXPECT_EQ(w->marks, (std::vector<long>{-1, -2, 0})) << "resumed in the order they were started";
}

TEST(Routines, StoppedByDeactivationAndDestruction) {
  Engine e;
  Waiter* w = MakeWaiter(e);
  w->StartCoroutine(w->Frames(100));
  RunFrames(e, 3);
  EXPECT_EQ(w->marks.size(), 3u);
  w->gameObject().SetActive(false);
  RunFrames(e, 3);
  w->gameObject().SetActive(true);
  RunFrames(e, 3);
  EXPECT_EQ(w->marks.size(), 3u) << "deactivation stops routines for good";
  EXPECT_EQ(e.routines().CountAlive(), 0);

  // Destroyed before it has run a single frame, so the routine is stopped while still at its first
  // wait.
  Waiter* w2 = MakeWaiter(e);
  w2->StartCoroutine(w2->Frames(100));
  e.Destroy(&w2->gameObject());
  RunFrames(e, 2);
  EXPECT_EQ(e.routines().CountAlive(), 0);
}

TEST(Routines, DieWithTheirComponentHoweverItIsTurnedOff) {
  struct Case {
    const char* name;
    // Plain function pointers are enough because the lambdas in the table capture nothing; the
    // engine and component are passed in.
    void (*turnOff)(Engine&, Waiter&);
    void (*turnOn)(Engine&, Waiter&);
  };
  const Case cases[] = {
      {"component disabled", [](Engine&, Waiter& w) { w.SetEnabled(false); },
       [](Engine&, Waiter& w) { w.SetEnabled(true); }},
      {"object deactivated", [](Engine&, Waiter& w) { w.gameObject().SetActive(false); },
       [](Engine&, Waiter& w) { w.gameObject().SetActive(true); }},
      {"parent deactivated",
       [](Engine&, Waiter& w) { w.transform().parent()->gameObject().SetActive(false); },
       [](Engine&, Waiter& w) { w.transform().parent()->gameObject().SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    engine::GameObject* parent = e.CreateObject("parent");
    engine::GameObject* child = e.CreateObject("child");
    child->transform().SetParent(&parent->transform());
    Waiter* w = child->AddComponent<Waiter>();
    // A second component of the same object keeps its own routine through the first's switch-off.
    Waiter* sibling = child->AddComponent<Waiter>();
    w->StartCoroutine(w->Frames(100));
    sibling->StartCoroutine(sibling->Frames(100));
    RunFrames(e, 2);
    c.turnOff(e, *w);
    RunFrames(e, 2);
    c.turnOn(e, *w);
    RunFrames(e, 2);
    // The two marks come from the frames before the switch-off. Four more frames, two of them
    // after switching on again, add none.
    EXPECT_EQ(w->marks.size(), 2u) << "switching off stops the routines for good";
    EXPECT_EQ(e.routines().CountAlive(w), 0);
    // Disabling one component leaves its sibling running for all 2 + 2 + 2 = 6 frames. Switching
    // off the object or its parent stops both after 2. The choice compares the case's label, so
    // renaming that label in the table means changing it here too.
    const size_t siblingSteps = std::string(c.name) == "component disabled" ? 6u : 2u;
    EXPECT_EQ(sibling->marks.size(), siblingSteps);
  }
}

TEST(Routines, StopOneByIdLeavesTheOthers) {
  Engine e;
  Waiter* w = MakeWaiter(e);
  engine::RoutineId a = w->StartCoroutine(w->Frames(10));
  w->StartCoroutine(w->Frames(10));
  EXPECT_TRUE(e.routines().IsRunning(a));
  w->StopCoroutine(a);
  RunFrames(e, 2);
  // Two frames with one routine left give two marks; had both kept running there would be four.
  EXPECT_EQ(w->marks.size(), 2u);
  EXPECT_EQ(e.routines().CountAlive(w), 1);
}

// A refused start returns an id that tests as false and records an error. The error count adds up
// over the test, hence 1 and then 2.
TEST(Routines, InactiveComponentCannotStartOne) {
  Engine e;
  testing_support::EventRecorder rec(e);
  Waiter* w = MakeWaiter(e);
  w->gameObject().SetActive(false);
  EXPECT_FALSE(w->StartCoroutine(w->Frames(1)));
  EXPECT_EQ(rec.OfKind("error").size(), 1u);

  // Nor can a disabled component on an active object: nothing would ever stop that routine.
  w->gameObject().SetActive(true);
  w->SetEnabled(false);
  EXPECT_FALSE(w->StartCoroutine(w->Frames(1)));
  EXPECT_EQ(rec.OfKind("error").size(), 2u);
  EXPECT_EQ(e.routines().CountAlive(), 0);
}

TEST(Time, ScaleFreezesGameTimeButNotRealTimeAndLogsChanges) {
  Engine e;
  testing_support::EventRecorder rec(e);
  RunFrames(e, 60);
  e.time().SetTimeScale(0.0f);
  e.time().SetTimeScale(0.0f);
  RunFrames(e, 60);
  // Game time stops at the 1 s of the first 60 frames, while real time goes on through the next 60
  // to 2 s.
  EXPECT_NEAR(e.time().time(), 1.0, 1e-6);
  EXPECT_NEAR(e.time().realtimeSinceStartup(), 2.0, 1e-6);
  EXPECT_EQ(e.time().deltaTime(), 0.0f);
  auto ts = rec.OfKind("timescale");
  ASSERT_EQ(ts.size(), 1u) << "setting the same scale again is not a change";
  EXPECT_EQ(ts[0]["value"], 0.0);
}

// A frame reported as 5 s long moves game time by no more than the fixed maximum, so one long
// pause cannot cause a huge step.
TEST(Time, LongStallIsClamped) {
  Engine e;
  e.RunFrame(5.0, {});
  EXPECT_FLOAT_EQ(e.time().deltaTime(), engine::Time::kMaxFrameTime);
}

}  // namespace

namespace {

// Waits on a condition whose state lives only in the lambda's captures.
class ConditionWaiter : public Component {
 public:
  // Shared so that the test can count its owners and read how many times the condition was
  // evaluated.
  std::shared_ptr<int> counter = std::make_shared<int>(0);
  bool done = false;
  engine::Routine Run() {
    // Becomes true on the third call. Each call raises the counter, so an extra check would show
    // in its final value.
    std::function<bool()> ready = [c = counter] { return ++*c >= 3; };
    co_await engine::WaitUntil(ready);
    done = true;
  }
};

TEST(Routines, WaitUntilKeepsItsCapturesAliveAndChecksOncePerFrame) {
  Engine e;
  auto* w = e.CreateObject("W")->AddComponent<ConditionWaiter>();
  w->StartCoroutine(w->Run());
  // One owner is the component's member, so a second one proves that the suspended routine still
  // holds the lambda's capture.
  EXPECT_GE(w->counter.use_count(), 2) << "the condition's copy of the capture is gone";
  RunFrames(e, 2);
  EXPECT_FALSE(w->done);
  RunFrames(e, 2);
  EXPECT_TRUE(w->done);
  // Frames one to three each make one check, and the third succeeds. The fourth frame adds
  // nothing, so the counter stays at 3.
  EXPECT_EQ(*w->counter, 3);
}

}  // namespace

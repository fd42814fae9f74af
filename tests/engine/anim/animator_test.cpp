/*
 * Drives Animator through whole engine frames and checks what comes out: the events fired, the
 * current state, the values written on objects and the errors reported. The fixture builds one
 * Panel with an animator, gathers event names in log and error texts in errors, and steps time
 * with Run. Tests add states first, then call Begin for the zero-length first frame, then count
 * frames, mostly at 1/60 s, so the expected results follow from simple sums. Later groups cover
 * time modes, hiding and showing, and paths whose objects change while a state plays.
 */
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/alpha_control.h"
#include "engine/engine.h"

namespace engine {
namespace {

// The smallest AlphaControl: remembers the last opacity it was given.
class FakeAlpha : public Component, public AlphaControl {
 public:
  float alpha() const override { return value; }
  void SetAlpha(float a) override { value = a; }
  // Starts outside the 0 to 1 range the tracks write, so a control nobody has touched differs from
  // one faded to 0.
  float value = -1.0f;
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Errors are caught from the engine's event stream instead of being echoed, so tests can count
  // them and look at their text. The panel and its animator exist before the test body runs, but
  // no frame has run yet.
  AnimatorTest() {
    e.events().echoErrors = false;
    e.events().AddObserver([this](const Json& j) {
      if (j["kind"] == "error") errors.push_back(j["text"].get<std::string>());
    });
    obj = e.CreateObject("Panel");
    anim = obj->AddComponent<Animator>();
  }
  /// Frame 0 of the engine always lasts 0 s; call this once the scene is built.
  void Begin() { e.RunFrame(0.0, {}); }
  void Run(int frames, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) e.RunFrame(seconds, {});
  }
  /// An event that appends `name` to `log`.
  std::function<void()> Note(std::string name) {
    // The name is captured by value because the callback outlives this call; the log is reached
    // through the fixture.
    return [this, name] { log.push_back(name); };
  }

  Engine e;
  GameObject* obj = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> log;
  std::vector<std::string> errors;
};

// ---- events -------------------------------------------------------------------------------------

class AnimatorEventFrames : public AnimatorTest, public ::testing::WithParamInterface<double> {};

// All frame lengths cover about 1.5 s, well past the 0.6 s clip, so an event fired twice or a clip
// that kept running would show. With 0.25 s frames, the first frame must fire a, b and c in time
// order, the second d, and the third the end event, which lies inside the frame and not on its
// edge.
TEST_P(AnimatorEventFrames, EachEventFiresOnceInOrderWhateverTheFrameLength) {
  anim->AddState("Pop", AnimClip::Make(0.6f)
                            .Event(0.0f, Note("start"))
                            .Event(0.05f, Note("a"))
                            .Event(0.1f, Note("b"))
                            .Event(0.15f, Note("c"))
                            .Event(0.45f, Note("d"))
                            .Event(0.6f, Note("end")));
  Begin();
  Run(static_cast<int>(1.5 / GetParam()), GetParam());
  EXPECT_EQ(log, (std::vector<std::string>{"start", "a", "b", "c", "d", "end"}));
  EXPECT_FALSE(anim->IsPlaying());
}

// 1/60 s frames hit every event on its own; 0.25 s frames (the longest the engine allows) jump
// over a, b and c at once.
INSTANTIATE_TEST_SUITE_P(FrameLengths, AnimatorEventFrames,
                         ::testing::Values(1.0 / 60.0, 0.05, 0.1, 0.25));

class AnimatorLoopFrames : public AnimatorTest, public ::testing::WithParamInterface<double> {};

// The frame count is rounded, since 1.6 divided by a frame length may land just under a whole
// number and truncation would lose a frame. At 0.2 s that is 8 frames, at 1/60 s it is 96.
TEST_P(AnimatorLoopFrames, LoopingEventsFireOncePerLoop) {
  int starts = 0, middles = 0, ends = 0;
  anim->AddState("Spin",
                 AnimClip::Make(0.5f)
                     .Event(0.0f, [&] { ++starts; })
                     .Event(0.25f, [&] { ++middles; })
                     .Event(0.5f, [&] { ++ends; }),
                 {.loop = true});
  Begin();
  // 1.6 s: passes begin at 0, 0.5, 1.0 and 1.5; middles at 0.25, 0.75, 1.25; ends at 0.5, 1, 1.5.
  Run(static_cast<int>(1.6 / GetParam() + 0.5), GetParam());
  // One more start than ends, because the fourth pass has begun at 1.5 s and is still under way.
  EXPECT_EQ(starts, 4);
  EXPECT_EQ(middles, 3);
  EXPECT_EQ(ends, 3);
  EXPECT_TRUE(anim->IsPlaying());
  // Normalized time keeps counting across loops: 1.6 s over a 0.5 s clip is 3.2, not 0.2.
  EXPECT_NEAR(anim->normalizedTime(), 3.2f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, AnimatorLoopFrames, ::testing::Values(1.0 / 60.0, 0.1, 0.2));

// A single frame here is longer than the clip, so the animator has to fire the event for each pass
// inside it. The event times are 0.05, 0.15 and so on up to 0.95, which makes ten in 1 s whichever
// frame gets the one at 0.25.
TEST_F(AnimatorTest, ShortLoopUnderLongFramesCountsEveryPass) {
  int ticks = 0;
  anim->AddState("Blink", AnimClip::Make(0.1f).Event(0.05f, [&] { ++ticks; }), {.loop = true});
  Begin();
  Run(4, 0.25);  // ten passes, two and a half in each frame
  EXPECT_EQ(ticks, 10);
}

// Both events share the time 0.5, so they fall due in the same frame and fire in the order they
// were added. Once the first has hidden the object, the second must be dropped, even though it was
// already due.
TEST_F(AnimatorTest, EventThatHidesItsObjectStopsTheRestOfThatFrame) {
  // Like a countdown whose last event hides its own object.
  anim->AddState("Count", AnimClip::Make(0.5f)
                              .Event(0.5f, [this] { obj->SetActive(false); })
                              .Event(0.5f, Note("after hide")));
  Begin();
  Run(40);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_TRUE(log.empty());
}

// a-late is due at the very moment of the switch and a-end after it; neither may fire once B has
// taken over. B has no transition out, so it stays the current state after its clip ends.
TEST_F(AnimatorTest, EventThatPlaysAnotherStateLeavesTheOldClipBehind) {
  anim->AddState("A", AnimClip::Make(0.2f)
                          .Event(0.1f, [this] { anim->Play("B"); })
                          .Event(0.1f, Note("a-late"))
                          .Event(0.2f, Note("a-end")));
  anim->AddState("B", AnimClip::Make(0.3f).Event(0.0f, Note("b-start")).Event(0.3f, Note("b-end")));
  Begin();
  Run(60);
  EXPECT_EQ(log, (std::vector<std::string>{"b-start", "b-end"}));
  EXPECT_EQ(anim->currentState(), "B");
}

// The callback destroys the object whose animator is in the middle of firing events, so the
// animator must stop there and not go on to the next event. The state loops and runs for 0.5 s, so
// an animator still at work would come round to the 0.1 s events again.
TEST_F(AnimatorTest, EventThatDestroysItsObjectAndLoadsNothingIsSafe) {
  anim->AddState("Boom",
                 AnimClip::Make(0.1f)
                     .Event(0.1f, [this] { e.Destroy(obj); })
                     .Event(0.1f, Note("after destroy")),
                 {.loop = true});
  Begin();
  Run(30);
  EXPECT_EQ(e.Find("Panel"), nullptr);
  EXPECT_TRUE(log.empty());
}

// ---- transitions
// ----------------------------------------------------------------------------------

class AnimatorStates : public AnimatorTest {
 protected:
  // The graph: a jump trigger leads from any state to Jump, which returns to Idle when its clip
  // ends, or goes to Fall if a fall trigger is set first; Fall also ends in Idle. Idle is added
  // first and is therefore the state the animator starts in. Begin comes last because frame 0
  // needs the finished graph.
  void SetUp() override {
    anim->AddState("Idle", AnimClip::Make(1.0f), {.loop = true});
    anim->AddState("Jump", AnimClip::Make(0.5f).Event(0.0f, Note("jump")));
    anim->AddState("Fall", AnimClip::Make(0.5f).Event(0.0f, Note("fall")));
    anim->AddAnyStateTransition("Jump", {.conditions = {Condition::Trigger("jump")}});
    anim->AddTransition("Jump", "Idle", {.hasExitTime = true});
    anim->AddTransition("Jump", "Fall", {.conditions = {Condition::Trigger("fall")}});
    anim->AddTransition("Fall", "Idle", {.hasExitTime = true});
    Begin();
  }
};

TEST_F(AnimatorStates, TriggerFiresItsTransitionAndIsConsumed) {
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetTrigger("jump");
  // The frame that takes the transition also starts playing the new state, so Jump's event at time
  // 0 is already logged after one frame.
  Run(1);
  EXPECT_EQ(anim->currentState(), "Jump");
  EXPECT_FALSE(anim->GetTrigger("jump"));
  EXPECT_EQ(log, (std::vector<std::string>{"jump"}));
  // The exit time brings it back once the clip has played.
  Run(29);
  // That first frame plus these 29 bring Jump to 30 frames, exactly 0.5 s. The exit is only seen
  // on a later frame, which the next two allow for.
  EXPECT_EQ(anim->currentState(), "Jump");
  Run(2);
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorStates, UnusedTriggerWaitsUntilATransitionTakesIt) {
  anim->SetTrigger("fall");  // only Jump leads to Fall
  Run(10);
  EXPECT_EQ(anim->currentState(), "Idle");
  // A trigger nobody can use is not cleared at the end of a frame; it stays set until a transition
  // takes it or ResetTrigger clears it.
  EXPECT_TRUE(anim->GetTrigger("fall"));
  anim->SetTrigger("jump");
  Run(2);  // Idle → Jump, then Jump → Fall with the waiting trigger
  EXPECT_EQ(anim->currentState(), "Fall");
  EXPECT_FALSE(anim->GetTrigger("fall"));
  // Jump's own start event shows that it was really entered on the way, rather than skipped
  // because both triggers were set.
  EXPECT_EQ(log, (std::vector<std::string>{"jump", "fall"}));
}

TEST_F(AnimatorStates, ResetTriggerCancelsIt) {
  anim->SetTrigger("jump");
  anim->ResetTrigger("jump");
  Run(5);
  EXPECT_EQ(anim->currentState(), "Idle");
}

// The second trigger arrives while Jump is playing. Had the any-state transition been taken again,
// the log would hold two jumps and the state time would be 5 frames instead of 10.
TEST_F(AnimatorStates, AnyStateTransitionDoesNotRestartItsOwnTarget) {
  anim->SetTrigger("jump");
  Run(5);
  anim->SetTrigger("jump");
  Run(5);
  EXPECT_EQ(log, (std::vector<std::string>{"jump"}));
  EXPECT_NEAR(anim->stateTime(), 10.0f / 60.0f, 1e-4f);
}

TEST_F(AnimatorStates, UnknownNamesAreReportedOnceAndIgnored) {
  for (int i = 0; i < 3; ++i) anim->SetFloat("velocidad", 1.0f);
  anim->SetInteger("jump", 1);  // a trigger, not an int
  EXPECT_FALSE(anim->Play("Nope"));
  // One for the unknown float, however often it is set, one for the wrong type on a known
  // parameter, and one for the unknown state.
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(anim->currentState(), "Idle");
}

// One case: the condition on the A to B transition, how the parameter is set, and whether B is
// expected after one frame.
struct ConditionRow {
  const char* label;
  Condition condition;
  std::function<void(Animator&)> set;
  bool moves;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of ConditionRow.
// Failing cases are then printed by label rather than as raw bytes.
void PrintTo(const ConditionRow& row, std::ostream* os) {
  *os << row.label;
}

class AnimatorConditions : public AnimatorTest,
                           public ::testing::WithParamInterface<ConditionRow> {};

TEST_P(AnimatorConditions, ParameterConditionDecidesTheTransition) {
  const ConditionRow& row = GetParam();
  anim->AddInt("dificultad 0");
  anim->AddState("A", AnimClip::Make(1.0f), {.loop = true});
  anim->AddState("B", AnimClip::Make(1.0f), {.loop = true});
  anim->AddTransition("A", "B", {.conditions = {row.condition}});
  // Values are set after the transition is added: v and b are not declared by hand, so it is the
  // condition that makes them known, and setting an unknown name is ignored.
  row.set(*anim);
  Begin();
  Run(1);
  EXPECT_EQ(anim->currentState(), row.moves ? "B" : "A") << row.label;
}

// The rows include the edges: 0.1 is not above 0.1, as the comparison is strict, and a bool that
// was never set counts as false.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorConditions,
    ::testing::Values(ConditionRow{"float above", Condition::Greater("v", 0.1f),
                                   [](Animator& a) { a.SetFloat("v", 0.2f); }, true},
                      ConditionRow{"float not above", Condition::Greater("v", 0.1f),
                                   [](Animator& a) { a.SetFloat("v", 0.1f); }, false},
                      ConditionRow{"float below", Condition::Less("v", 0.1f),
                                   [](Animator& a) { a.SetFloat("v", -1.0f); }, true},
                      ConditionRow{"float not below", Condition::Less("v", 0.1f),
                                   [](Animator& a) { a.SetFloat("v", 0.5f); }, false},
                      ConditionRow{"int equal", Condition::Equals("dificultad 0", 2),
                                   [](Animator& a) { a.SetInteger("dificultad 0", 2); }, true},
                      ConditionRow{"int not equal", Condition::Equals("dificultad 0", 2),
                                   [](Animator& a) { a.SetInteger("dificultad 0", 1); }, false},
                      ConditionRow{"int differs", Condition::NotEquals("dificultad 0", 0),
                                   [](Animator& a) { a.SetInteger("dificultad 0", 1); }, true},
                      ConditionRow{"int greater", Condition::Greater("dificultad 0", 0),
                                   [](Animator& a) { a.SetInteger("dificultad 0", 1); }, true},
                      ConditionRow{"bool true", Condition::IsTrue("b"),
                                   [](Animator& a) { a.SetBool("b", true); }, true},
                      ConditionRow{"bool still false", Condition::IsTrue("b"), [](Animator&) {},
                                   false},
                      ConditionRow{"bool false", Condition::IsFalse("b"), [](Animator&) {}, true},
                      ConditionRow{"bool not false", Condition::IsFalse("b"),
                                   [](Animator& a) { a.SetBool("b", true); }, false}));

// An exit time is measured in passes of the clip, not in seconds: exitTime = 2 on the 0.2 s loop
// means 0.4 s, or 24 frames. It joins the other conditions, so both must hold.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAndForTheOtherConditions) {
  anim->AddState("Intro", AnimClip::Make(0.5f));
  anim->AddState("Loop", AnimClip::Make(0.2f), {.loop = true});
  anim->AddState("Out", AnimClip::Make(0.2f));
  anim->AddTransition("Intro", "Loop", {.hasExitTime = true});
  // Leaves the loop only at the end of a second pass, and only when asked.
  anim->AddTransition(
      "Loop", "Out",
      {.conditions = {Condition::IsTrue("done")}, .hasExitTime = true, .exitTime = 2});
  Begin();
  Run(29);
  EXPECT_EQ(anim->currentState(), "Intro");
  Run(2);
  EXPECT_EQ(anim->currentState(), "Loop");
  // The condition is true from here on, so only the exit time keeps the animator in Loop.
  anim->SetBool("done", true);
  Run(22);  // 0.3667 s into the loop: still in the second pass
  EXPECT_EQ(anim->currentState(), "Loop");
  Run(3);
  EXPECT_EQ(anim->currentState(), "Out");
}

// ---- update modes and speed -------------------------------------------------------------------

TEST_F(AnimatorTest, RealTimeModeRunsWhileGameTimeStandsStill) {
  // The second animator keeps the default mode and serves as the control: same clip, same frames,
  // but driven by game time.
  GameObject* other = e.CreateObject("Figure");
  auto* gameAnim = other->AddComponent<Animator>();
  bool realFired = false, gameFired = false;
  AnimClip slide = AnimClip::Make(1.0f).Position("", {{0, {0, 0}}, {1, {10, 0}}});
  anim->updateMode = AnimatorUpdateMode::kRealTime;
  // The event goes on a copy of the clip, so slide itself stays without events and can be copied
  // again for the other animator.
  anim->AddState("Count", AnimClip(slide).Event(0.5f, [&] { realFired = true; }));
  gameAnim->AddState("Walk", AnimClip(slide).Event(0.5f, [&] { gameFired = true; }));
  e.time().SetTimeScale(0.0f);
  Begin();
  Run(45);
  // 45 frames are 0.75 s of real time, so the slide has reached 7.5 although the time scale is 0.
  EXPECT_NEAR(obj->transform().localPosition.x, 7.5f, 1e-3f);
  EXPECT_TRUE(realFired);
  EXPECT_EQ(other->transform().localPosition.x, 0.0f);
  EXPECT_FALSE(gameFired);
  e.time().SetTimeScale(1.0f);
  Run(30);
  // Game time starts counting only now: 30 frames are 0.5 s, which gives 5 and just reaches the
  // event.
  EXPECT_NEAR(other->transform().localPosition.x, 5.0f, 1e-3f);
  EXPECT_TRUE(gameFired);
}

TEST_F(AnimatorTest, SpeedParameterScalesTheState) {
  anim->AddState("Run", AnimClip::Make(1.0f),
                 {.loop = true, .speed = 0.5f, .speedParameter = "velocidad"});
  Begin();
  // Rate = 0.5 × velocidad; 0.5 s of frames each time.
  struct {
    float velocidad;
    float passes;
  } rows[] = {{0.0f, 0.0f}, {2.0f, 0.5f}, {4.0f, 1.0f}};
  for (auto r : rows) {
    // Playing the current state again sets it back to its start. Without that the rows would add
    // up, and the last would read 1.5 instead of 1.
    anim->Play("Run");
    anim->SetFloat("velocidad", r.velocidad);
    Run(30);
    // For velocidad 2 the rate is 0.5 × 2 = 1, and 0.5 s of that is half a pass. At 0 the state
    // stands still but remains current.
    EXPECT_NEAR(anim->normalizedTime(), r.passes, 1e-3f) << "velocidad " << r.velocidad;
  }
}

// ---- show/hide and alpha tracks
// ------------------------------------------------------------------

TEST_F(AnimatorTest, ActiveTrackShowsAndHidesADescendant) {
  // The path is relative to the animator's object, so it begins at Frame and leaves Panel out.
  GameObject* buttons = e.CreateObject("Buttons", e.CreateObject("Frame", obj));
  // Hidden from the start: the animator must find its target while it is inactive, or it could
  // never show it.
  buttons->SetActive(false);
  anim->AddState("Botones", AnimClip::Make(1.0f).Active("Frame/Buttons",
                                                        {{0, false}, {0.3f, true}, {0.8f, false}}));
  Begin();
  Run(6);  // 0.1 s
  EXPECT_FALSE(buttons->activeSelf());
  Run(15);  // 0.35 s
  EXPECT_TRUE(buttons->activeSelf());
  Run(30);  // 0.85 s
  EXPECT_FALSE(buttons->activeSelf());
}

TEST_F(AnimatorTest, AlphaTrackFadesThroughAlphaControl) {
  auto* fade = e.CreateObject("Fade", obj)->AddComponent<FakeAlpha>();
  anim->AddState("In", AnimClip::Make(1.0f).Alpha("Fade", {{0, 0.0f}, {1, 1.0f}}));
  Begin();
  // Frame 0 lasts no time but still writes the first sample, which replaces the initial -1.
  EXPECT_EQ(fade->alpha(), 0.0f);
  Run(30);
  EXPECT_NEAR(fade->alpha(), 0.5f, 1e-3f);
  Run(40);
  // 70 frames are past the 1 s clip, so this is the last key held exactly, not a value close to
  // it.
  EXPECT_EQ(fade->alpha(), 1.0f);
  EXPECT_TRUE(errors.empty());
}

// The control an alpha track found is remembered, never beyond its own life: a control removed
// and another added on the same object takes the fade from then on.
TEST_F(AnimatorTest, AlphaTrackFollowsAControlReplacedOnItsTarget) {
  GameObject* fadeObject = e.CreateObject("Fade", obj);
  auto* first = fadeObject->AddComponent<FakeAlpha>();
  anim->AddState("In", AnimClip::Make(1.0f).Alpha("Fade", {{0, 0.0f}, {1, 1.0f}}));
  Begin();
  Run(30);
  EXPECT_NEAR(first->alpha(), 0.5f, 1e-3f);
  // The pointer must not be used after this. The frame that follows lets the removal finish before
  // the second control is added.
  e.Destroy(first);
  Run(1);
  auto* second = fadeObject->AddComponent<FakeAlpha>();
  Run(9);
  // 30 + 1 + 9 frames: the clip went on during the frame without a control, and the new one joins
  // at the current time instead of starting at 0.
  EXPECT_NEAR(second->alpha(), 40.0f / 60.0f, 1e-3f);
  EXPECT_TRUE(errors.empty() || errors.size() == 1) << "at most the frame without a control";
}

TEST_F(AnimatorTest, MissingTargetsAreReportedOncePerTrack) {
  e.CreateObject("Plain", obj);
  anim->AddState(
      "In",
      AnimClip::Make(1.0f).Alpha("Plain", {{0, 0.0f}, {1, 1.0f}}).Scale("Ghost", {{0, {1, 1}}}),
      {.loop = true});
  Begin();
  // 1.5 s of a 1 s looping clip, so a report made once per pass would appear twice.
  Run(90);
  // Stops the test on a wrong count, since the next lines index into the list. The errors come in
  // the order the tracks were added.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("alpha control on 'Plain'"), std::string::npos);
  EXPECT_NE(errors[1].find("object at 'Ghost'"), std::string::npos);
}

// ---- deactivation -------------------------------------------------------------------------------

TEST_F(AnimatorTest, DeactivatedMidClipStandsStillAndRestartsWhenShown) {
  anim->AddState("Enter", AnimClip::Make(1.0f)
                              .Position("", {{0, {0, 0}}, {1, {1, 0}}})
                              .Event(0.0f, Note("start"))
                              .Event(0.5f, Note("half")));
  anim->AddState("Other", AnimClip::Make(1.0f));
  Begin();
  Run(18);  // 0.3 s
  obj->SetActive(false);
  // A full second hidden: if the clip were still running, half would be logged and x would have
  // moved on from 0.3.
  Run(60);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_NEAR(obj->transform().localPosition.x, 0.3f, 1e-3f);
  obj->SetActive(true);
  // The first frame of the default state is written as soon as the object shows.
  EXPECT_EQ(obj->transform().localPosition.x, 0.0f);
  Run(31);
  // After showing, 31 frames (0.517 s) pass from the start of the clip, so start fires a second
  // time and half for the first.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "start", "half"}));
}

TEST_F(AnimatorTest, StateKeptOverDeactivationWhenAsked) {
  // The clip resumes at 0.3 s, and 13 more frames bring it to 0.517 s, past the event. A restarted
  // clip would be at only 0.217 s and log nothing.
  anim->resetOnEnable = false;
  anim->AddState("Enter", AnimClip::Make(1.0f).Event(0.5f, Note("half")));
  Begin();
  Run(18);
  obj->SetActive(false);
  Run(60);
  obj->SetActive(true);
  Run(13);
  EXPECT_EQ(log, (std::vector<std::string>{"half"}));
}

TEST_F(AnimatorTest, PlayWritesTheFirstFrameAtOnce) {
  anim->AddState("Idle", AnimClip::Make(1.0f).Scale("", {{0, {1, 1}}}), {.loop = true});
  anim->AddState("Pop",
                 AnimClip::Make(0.5f).Scale("", {{0, {0, 0}}, {0.5f, {1, 1}}}, Ease::kOutBack));
  Begin();
  Run(3);
  anim->Play("Pop");
  // Checked with no frame after Play, so the object is never seen at the new state's start with
  // the old scale.
  EXPECT_EQ(obj->transform().localScale, (Vec2{0, 0}));
}

// Showing an object normally puts its animator back in the default state, Idle here. A Play made
// while hidden takes precedence over that, and its start event fires once the object is shown and
// a frame runs.
TEST_F(AnimatorTest, PlayWhileHiddenIsWhatShowsUp) {
  anim->AddState("Idle", AnimClip::Make(1.0f), {.loop = true});
  anim->AddState("Out", AnimClip::Make(0.4f).Event(0.0f, Note("out")));
  Begin();
  obj->SetActive(false);
  anim->Play("Out");
  obj->SetActive(true);
  Run(1);
  EXPECT_EQ(anim->currentState(), "Out");
  EXPECT_EQ(log, (std::vector<std::string>{"out"}));
}

// ---- targets after the hierarchy changes ------------------------------------------------------
// The animator remembers where a track's path led; every change below must send it to the object
// the path names now (or to a clean "missing" report), never to the old one.

struct TargetChange {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  /// Changes the hierarchy under `panel` (whose child "Body" holds "Arm") and returns the object
  /// the track must move from now on, or null when the path no longer leads anywhere.
  std::function<GameObject*(Engine&, GameObject& panel, GameObject& body, GameObject& arm)> change;
  /// The path led to nothing usable for a while (always so when the target is null).
  bool reported = false;
};

class AnimatorTargetChanges : public AnimatorTest,
                              public ::testing::WithParamInterface<TargetChange> {};

TEST_P(AnimatorTargetChanges, TheTrackFollowsThePathNotTheObjectItFoundBefore) {
  GameObject* body = e.CreateObject("Body", obj);
  GameObject* arm = e.CreateObject("Arm", body);
  // A single key gives the same value at any time, so each frame writes (3, 4) to whichever object
  // the path leads to.
  anim->AddState("Wave", AnimClip::Make(1.0f).Position("Body/Arm", {{0.0f, {3.0f, 4.0f}}}),
                 {.loop = true});
  Begin();
  Run(2);
  ASSERT_EQ(arm->transform().localPosition, (Vec2{3.0f, 4.0f}));
  // Cleared so that a later (3, 4) can only come from a new write.
  arm->transform().localPosition = {};

  GameObject* expected = GetParam().change(e, *obj, *body, *arm);
  // Every object still alive under the panel starts from the origin: only the target moves.
  std::vector<GameObject*> alive;
  for (const auto& o : e.objects()) {
    // The panel is left out, as it holds the animator and is no target, and so are objects already
    // marked as destroyed.
    if (o.get() != obj && !o->destroyed()) {
      o->transform().localPosition = {};
      alive.push_back(o.get());
    }
  }
  Run(2);
  // Checks the others too: an object the path no longer names must stay at the origin.
  for (GameObject* o : alive) {
    const Vec2 want = o == expected ? Vec2{3.0f, 4.0f} : Vec2{};
    EXPECT_EQ(o->transform().localPosition, want) << o->name;
  }
  if (!GetParam().reported) {
    EXPECT_TRUE(errors.empty());
  } else {
    ASSERT_EQ(errors.size(), 1u) << "reported once, not every frame";
    EXPECT_NE(errors[0].find("no object at 'Body/Arm'"), std::string::npos) << errors[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AnimatorTargetChanges,
    ::testing::Values(
        TargetChange{"target_renamed",
                     [](Engine&, GameObject&, GameObject&, GameObject& arm) -> GameObject* {
                       // A rename alone leaves parents and children as they were, so a remembered
                       // target has to be checked by name as well.
                       arm.name = "Leg";
                       return nullptr;
                     },
                     true},
        TargetChange{"parent_on_the_path_renamed",
                     [](Engine&, GameObject&, GameObject& body, GameObject&) -> GameObject* {
                       // Arm keeps its name and its parent here; only a step in the middle of the
                       // path stops matching.
                       body.name = "Torso";
                       return nullptr;
                     },
                     true},
        TargetChange{"another_object_takes_the_name",
                     [](Engine& e, GameObject&, GameObject& body, GameObject& arm) {
                       arm.name = "OldArm";
                       // Created under another name and renamed afterwards, so the name turns up
                       // without any object being added at that moment.
                       GameObject* other = e.CreateObject("Spare", &body);
                       other->name = "Arm";
                       return other;
                     }},
        TargetChange{"target_destroyed_and_made_again",
                     [](Engine& e, GameObject&, GameObject& body, GameObject& arm) {
                       e.Destroy(&arm);
                       // Until the end of the frame the dying target is what the path names.
                       e.RunFrame(1.0 / 60.0, {});
                       // Created before the next frame runs, so the path works again from then on.
                       // The one expected report belongs to the frame above, when the dying target
                       // could not be used.
                       return e.CreateObject("Arm", &body);
                     },
                     true},
        TargetChange{"target_moved_under_another_parent",
                     [](Engine& e, GameObject& panel, GameObject&, GameObject& arm) -> GameObject* {
                       GameObject* elsewhere = e.CreateObject("Elsewhere", &panel);
                       // Arm is alive and keeps its name, but it now sits at Elsewhere/Arm.
                       arm.transform().SetParent(&elsewhere->transform());
                       return nullptr;
                     },
                     true},
        TargetChange{"a_namesake_put_first",
                     [](Engine& e, GameObject&, GameObject& body, GameObject&) {
                       GameObject* first = e.CreateObject("Arm", &body);
                       // With two children of the same name the path means the first in sibling
                       // order, so reordering alone can change the target.
                       first->transform().SetAsFirstSibling();
                       return first;
                     }},
        TargetChange{"a_namesake_added_last",
                     [](Engine& e, GameObject&, GameObject& body, GameObject& arm) {
                       // New children go last, so the Arm found before is still the first match.
                       e.CreateObject("Arm", &body);
                       return &arm;
                     }}),
    [](const ::testing::TestParamInfo<TargetChange>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace engine

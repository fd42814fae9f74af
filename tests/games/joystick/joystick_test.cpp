// The thumb stick with raw touches on a two-player screen: capture, following by finger id,
// release, the far player's turned stick, the UI on top, keys, the mouse and the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_fixture.h"
#include "games/joystick/ctrl_joystick.h"
#include "session/ui_style.h"
#include "support/script_driver.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::Vec2;

// Passed as movMax in Settings, so a finger 55 units from the centre reads as 55 / 110 = 0.5, and
// anything beyond 110 is held to length 1.
constexpr float kTravel = 110.0f;
// Canvas points (1080×1920, y down). Player 1's stick sits in the bottom half; player 2's is the
// same layout in the top half turned by 180°, so it lands mirrored about the screen's centre.
constexpr Vec2 kP1Centre{540.0f, 1440.0f};
constexpr Vec2 kP2Centre{540.0f, 480.0f};
// Each stick's region reaches 180 units from its centre, so player 2's ends at y = 660 and player
// 1's begins at y = 1260; y = 960 is clear of both. A test that adds a button here makes the point
// belong to that button.
constexpr Vec2 kEmpty{540.0f, 960.0f};  // between the two sticks, on no widget

// Both sticks are built the same way, and only the half they hang under differs, so a difference
// between p1 and p2 in a test comes from the turn or the keys. Tests send raw events through Frame
// and then read the stick's state directly or through the dump.
class JoystickTest : public ::testing::Test, public engine::uitest::UIFixture {
 protected:
  // Each half is 1080×960 and each stick sits in the middle of its own half, which gives centres
  // at 0.75 × 1920 = 1440 and 0.25 × 1920 = 480.
  JoystickTest() {
    engine::GameObject* bottom = engine::CreateUIObject(
        e, "Player1", root(), style::Centered({0.5f, 0.75f}, {}, {1080.0f, 960.0f}));
    engine::GameObject* top = engine::CreateUIObject(
        e, "Player2", root(), style::Centered({0.5f, 0.25f}, {}, {1080.0f, 960.0f}));
    // The half is turned and not the stick, so the stick has to take its parent's rotation into
    // account when it turns screen movement into its player's directions.
    top->transform().localRotation = 180.0f;
    p1 = BuildJoystick(e, *bottom, Settings("spin.p1.stick", style::kPlayer1));
    p2 = BuildJoystick(e, *top, Settings("spin.p2.stick", style::kPlayer2));
    p1->SetKeys(Key::kW, Key::kS, Key::kA, Key::kD);
    // The arrow keys, so that a key test can hold keys for one stick and check that the other
    // stays at rest.
    p2->keys = kJoystickKeysP2;
  }

  static JoystickSettings Settings(const std::string& id, engine::Color color) {
    return {.id = id,
            .rect = style::Centered({0.5f, 0.5f}, {}, {360.0f, 360.0f}),
            .color = color,
            .movMax = kTravel};
  }

  static InputEvent KeyDown(Key key) { return {.type = InputEvent::Type::kKeyDown, .key = key}; }
  static InputEvent KeyUp(Key key) { return {.type = InputEvent::Type::kKeyUp, .key = key}; }
  // Touch turns the canvas point into event coordinates; only the type is then replaced, so mouse
  // and touch tests aim at exactly the same places.
  InputEvent Mouse(InputEvent::Type type, Vec2 canvasPoint) const {
    InputEvent ev = Touch(InputEvent::Type::kTouchDown, 0, canvasPoint);
    ev.type = type;
    return ev;
  }

  // Deflection in the stick's own frame with y up, the opposite sense to the canvas offsets the
  // tests send.
  static Vec2 Mov(const Ctrl_JoyStick* stick) { return {stick->movX(), stick->movY()}; }
  static float Alpha(const Ctrl_JoyStick* stick) { return stick->cgAlfa->alpha(); }
  // Canvas units from the stick's centre with y down, so for a finger within the travel it equals
  // the finger's offset and not the sign-flipped deflection.
  static Vec2 Knob(const Ctrl_JoyStick* stick) { return stick->imgPalo->transform().localPosition; }

  /// The `ui` dump entry with `id`, or null JSON.
  engine::Json DumpEntry(const std::string& id) {
    for (const engine::Json& entry : e.ui().Dump()) {
      if (entry["id"] == id) return entry;
    }
    // An empty Json is null, which lets tests tell a stick that is not listed from one that is
    // listed at rest.
    return {};
  }

  // Set by the constructor and never deleted here. They stay usable after SetActive(false), which
  // the deactivation test relies on.
  Ctrl_JoyStick* p1 = nullptr;
  Ctrl_JoyStick* p2 = nullptr;
};

// Compares with a tolerance because the values pass through coordinate conversions and a division
// by the travel; the text in what tells which case of a loop failed.
void ExpectMov(const Ctrl_JoyStick* stick, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(stick->movX(), expected.x, 1e-3f) << what;
  EXPECT_NEAR(stick->movY(), expected.y, 1e-3f) << what;
}

// ---- deflection ---------------------------------------------------------------------------------

TEST_F(JoystickTest, FingerInsideTheTravelGivesItsFractionWithYUp) {
  struct Case {
    Vec2 offset;  // canvas units from the stick's centre (y down)
    Vec2 mov;
  };
  // The offset is divided by the travel and y changes sign: (33, 44) / 110 = (0.3, 0.4), reported
  // as (0.3, -0.4).
  const std::vector<Case> cases = {
      {{55.0f, 0.0f}, {0.5f, 0.0f}},
      {{-55.0f, 0.0f}, {-0.5f, 0.0f}},
      {{0.0f, -55.0f}, {0.0f, 0.5f}},  // towards the top of the screen
      {{33.0f, 44.0f}, {0.3f, -0.4f}},
  };
  for (const Case& c : cases) {
    const std::string what =
        "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
    // The finger lands off the centre at once, so the check after it shows that the frame of
    // capture reports zero even where there is an offset to report.
    Frame({Down(kP1Centre + c.offset, 3)});
    EXPECT_TRUE(p1->pulsando()) << what;
    ExpectMov(p1, {0.0f, 0.0f}, what + " (frame of capture)");
    // No event is sent: the stick reads the resting finger's position again each frame, so the
    // deflection appears without any movement.
    Frame();
    ExpectMov(p1, c.mov, what);
    EXPECT_NEAR(Knob(p1).x, c.offset.x, 1e-3f) << what;
    EXPECT_NEAR(Knob(p1).y, c.offset.y, 1e-3f) << what;
    // Lifting frees the stick; otherwise the next case would begin with the finger of this one
    // still followed.
    Frame({Up(kP1Centre + c.offset, 3)});
  }
}

TEST_F(JoystickTest, FingerDraggedFarOutGivesAUnitVectorTowardsItWithTheKnobOnTheRim) {
  Frame({Down(kP1Centre, 3)});
  // The offset is 1000 units long, so its direction is (0.6, -0.8), or (0.6, 0.8) with y up. The
  // deflection is cut to length 1 and the knob stops 110 units out.
  Frame({Move(kP1Centre + Vec2{600.0f, -800.0f}, 3)});
  ExpectMov(p1, {0.6f, 0.8f}, "far out");
  EXPECT_NEAR(Knob(p1).Length(), kTravel, 1e-3f);
  // Still held far outside the stick's region: leaving it does not let go.
  Frame({Move(kP1Centre + Vec2{-900.0f, 0.0f}, 3)});
  EXPECT_TRUE(p1->pulsando());
  ExpectMov(p1, {-1.0f, 0.0f}, "far left");
}

TEST_F(JoystickTest, LiftingReleasesInTheSameFrameAndACancelledTouchOneFrameLater) {
  Frame({Down(kP1Centre, 3)});
  Frame({Move(kP1Centre + Vec2{80.0f, 0.0f}, 3)});
  // Half opacity marks a held stick; the check after the lift expects it back at 1.
  EXPECT_FLOAT_EQ(Alpha(p1), 0.5f);
  // The finger is lifted while still 80 units out, so the zero deflection comes from the release
  // and not from the finger's position.
  Frame({Up(kP1Centre + Vec2{80.0f, 0.0f}, 3)});
  EXPECT_FALSE(p1->pulsando());
  ExpectMov(p1, {0.0f, 0.0f}, "lifted");
  EXPECT_EQ(Knob(p1).x, 0.0f);
  EXPECT_EQ(Knob(p1).y, 0.0f);
  EXPECT_FLOAT_EQ(Alpha(p1), 1.0f);

  Frame({Down(kP1Centre, 4)});
  Frame({Move(kP1Centre + Vec2{80.0f, 0.0f}, 4)});
  // No lift event arrives here. Losing focus cancels the touch, which is still in the list for
  // this frame, so the stick lets go only in the next one.
  Frame({{.type = InputEvent::Type::kFocusLost}});
  EXPECT_TRUE(p1->pulsando()) << "a cancelled touch is still listed in its frame";
  Frame({{.type = InputEvent::Type::kFocusGained}});
  EXPECT_FALSE(p1->pulsando());
  ExpectMov(p1, {0.0f, 0.0f}, "cancelled");
}

// ---- two players
// ----------------------------------------------------------------------------------

TEST_F(JoystickTest, TwoFingersInOneFrameEachSteerTheirOwnStick) {
  // Both fingers arrive in the same frame, so each stick has to pick the one over its own region
  // and not simply the first or last in the list.
  Frame({Down(kP1Centre, 1), Down(kP2Centre, 2)});
  ASSERT_TRUE(p1->pulsando());
  ASSERT_TRUE(p2->pulsando());
  EXPECT_EQ(p1->touchAct().fingerId, 1);
  EXPECT_EQ(p2->touchAct().fingerId, 2);
  // Only finger 1 moves; finger 2 rests on player 2's centre, so any deflection there would have
  // leaked from the other finger.
  Frame({Move(kP1Centre + Vec2{55.0f, 0.0f}, 1)});
  ExpectMov(p1, {0.5f, 0.0f}, "p1 moved");
  ExpectMov(p2, {0.0f, 0.0f}, "p2 untouched");
  // The lift is sent at the stick's centre although the finger was last 55 units away: release
  // goes by finger id, not by place.
  Frame({Up(kP1Centre, 1)});
  EXPECT_FALSE(p1->pulsando());
  EXPECT_TRUE(p2->pulsando());
}

TEST_F(JoystickTest, TheFarPlayersTurnedStickReportsTheirOwnDirections) {
  // Player 2 faces player 1 across the device: their "up" (away from them) is the screen's down,
  // their right is the screen's left.
  struct Case {
    Vec2 screenOffset;  // canvas units, y down
    Vec2 mov;           // in player 2's own frame
    Vec2 screenMov;     // y up
  };
  // Third case: (66, -88) / 110 is (0.6, 0.8) on the screen with y up. A half turn negates both
  // parts, so player 2 reads (-0.6, -0.8), while ScreenMov keeps the screen's directions.
  const std::vector<Case> cases = {
      {{0.0f, 55.0f}, {0.0f, 0.5f}, {0.0f, -0.5f}},
      {{-110.0f, 0.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}},
      {{66.0f, -88.0f}, {-0.6f, -0.8f}, {0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    Frame({Down(kP2Centre, 2)});
    // Landing on the centre first and moving in a second frame keeps the frame of capture, which
    // reads zero, out of the checks.
    Frame({Move(kP2Centre + c.screenOffset, 2)});
    ExpectMov(p2, c.mov, "player 2");
    EXPECT_NEAR(p2->ScreenMov().x, c.screenMov.x, 1e-3f);
    EXPECT_NEAR(p2->ScreenMov().y, c.screenMov.y, 1e-3f);
    Frame({Up(kP2Centre, 2)});
  }
  // Player 1's stick is not turned: its screen directions are its own.
  Frame({Down(kP1Centre, 1)});
  // The same offset as the last case above, now on an unturned stick, gives the same screen
  // direction.
  Frame({Move(kP1Centre + Vec2{66.0f, -88.0f}, 1)});
  EXPECT_NEAR(p1->ScreenMov().x, 0.6f, 1e-3f);
  EXPECT_NEAR(p1->ScreenMov().y, 0.8f, 1e-3f);
}

TEST_F(JoystickTest, AFingerFollowedByOneStickIsNotTakenByTheOtherWhenItCrossesIt) {
  Frame({Down(kP1Centre, 1)});
  // Player 2's centre lies 960 units straight above player 1's, far past the travel, hence a full
  // deflection of (0, 1) for player 1.
  Frame({Move(kP2Centre, 1)});
  // One more frame with the finger resting there gives player 2's stick a second chance to take it
  // wrongly.
  Frame();
  EXPECT_TRUE(p1->pulsando());
  EXPECT_FALSE(p2->pulsando());
  ExpectMov(p1, {0.0f, 1.0f}, "p1 pulled up to the other stick");
}

// ---- capture rules ------------------------------------------------------------------------------

TEST_F(JoystickTest, ATouchSlidingOntoTheStickIsCapturedInTheFrameItArrives) {
  Frame({Down(kEmpty, 5)});
  // The region reaches 180 units from the centre, so 185 is just outside and the 175 sent next
  // just inside. Capture goes by the region, not by the 110-unit travel.
  Frame({Move(kP1Centre + Vec2{0.0f, -185.0f}, 5)});  // 5 units above the region
  EXPECT_FALSE(p1->pulsando());
  Frame({Move(kP1Centre + Vec2{0.0f, -175.0f}, 5)});
  EXPECT_TRUE(p1->pulsando());
  ExpectMov(p1, {0.0f, 0.0f}, "frame of capture");
  Frame();
  // At 175 units the finger is past the travel, so the deflection is full.
  ExpectMov(p1, {0.0f, 1.0f}, "following");
}

TEST_F(JoystickTest, WhenTwoFingersLandOnOneStickTheLastListedOneIsFollowed) {
  // The fingers sit on opposite sides of the centre, so the sign of movX tells which one steers:
  // finger 2 gives 50 / 110, about 0.45, and finger 1 would give the negative.
  Frame({Down(kP1Centre + Vec2{-50.0f, 0.0f}, 1), Down(kP1Centre + Vec2{50.0f, 0.0f}, 2)});
  EXPECT_EQ(p1->touchAct().fingerId, 2);
  Frame();
  EXPECT_GT(p1->movX(), 0.0f);
}

TEST_F(JoystickTest, TouchesThatTheUIOwnsAreNotTaken) {
  // A pause panel's backdrop on a canvas above the match.
  engine::Canvas* match = canvas;
  canvas = engine::CreateCanvas(e, {.name = "Pause", .sortingOrder = 20});
  engine::Image* backdrop = style::Backdrop(e, root());
  Frame({Down(kP1Centre, 1)});
  Frame();
  EXPECT_FALSE(p1->pulsando()) << "began under the pause panel";
  // Closing the panel does not hand the finger over: the UI still owns it.
  backdrop->gameObject().SetActive(false);
  // The finger moves over a stick that is now uncovered. What counts is who took the finger when
  // it went down, not what lies under it now.
  Frame({Move(kP1Centre + Vec2{10.0f, 0.0f}, 1)});
  EXPECT_FALSE(p1->pulsando());
  Frame({Up(kP1Centre, 1)});

  // A finger that begins on a button and slides onto the stick stays the button's.
  canvas = match;
  // The button covers y = 860 to 1060 around kEmpty and does not overlap the stick, so the finger
  // begins on the button alone.
  AddButton("near", style::Centered({0.5f, 0.5f}, {}, {300.0f, 200.0f}));
  Frame({Down(kEmpty, 2)});
  Frame({Move(kP1Centre, 2)});
  Frame();
  EXPECT_FALSE(p1->pulsando()) << "began on a button";
  Frame({Up(kP1Centre, 2)});
  // A fresh finger on the free stick is taken as usual.
  Frame({Down(kP1Centre, 3)});
  EXPECT_TRUE(p1->pulsando());
}

TEST_F(JoystickTest, TheStickLetsTheUIBelowItCatchNothing) {
  // The stick's own graphics are no raycast targets: the UI neither captures its fingers nor
  // reports the point as covered.
  EXPECT_FALSE(e.ui().IsPointerOverUI(e.screen().CanvasToScreen(kP1Centre)));
  Frame({Down(kP1Centre, 1)});
  EXPECT_FALSE(e.ui().IsFingerCaptured(1));
  EXPECT_TRUE(p1->pulsando());
}

TEST_F(JoystickTest, AStickSwitchedOffTakesNoFingerAndADeactivatedOneLetsGo) {
  p2->interactable = false;
  // Finger and key are tried together; either one getting through would show as pressed or as a
  // deflection.
  Frame({Down(kP2Centre, 2), KeyDown(Key::kUp)});
  Frame();
  EXPECT_FALSE(p2->pulsando());
  EXPECT_FALSE(p2->pressed());
  ExpectMov(p2, {0.0f, 0.0f}, "switched off");
  // Lower than the 0.5 of a held stick, so a stick that is switched off cannot be mistaken for one
  // in use.
  EXPECT_LT(Alpha(p2), 0.5f) << "dimmed";
  Frame({Up(kP2Centre, 2), KeyUp(Key::kUp)});

  Frame({Down(kP1Centre, 1)});
  Frame({Move(kP1Centre + Vec2{55.0f, 0.0f}, 1)});
  // No frame runs between this call and the checks, so the stick has to let go and clear its
  // deflection within the deactivation itself.
  p1->gameObject().SetActive(false);
  ExpectMov(p1, {0.0f, 0.0f}, "deactivated");
  EXPECT_FALSE(p1->pulsando());
  // Finger 1 is still down and key W is added, so both ways of steering are offered to the
  // inactive stick.
  Frame({Move(kP1Centre + Vec2{100.0f, 0.0f}, 1), KeyDown(Key::kW)});
  ExpectMov(p1, {0.0f, 0.0f}, "a deactivated stick does nothing");
  EXPECT_TRUE(DumpEntry("spin.p1.stick").is_null()) << "nor is it listed";
  p1->gameObject().SetActive(true);
  EXPECT_EQ(Knob(p1).x, 0.0f) << "shown again with the knob at the centre";
}

// ---- keys -----------------------------------------------------------------------------------

TEST_F(JoystickTest, KeysDeflectFullyInEightDirectionsAndOppositeKeysCancel) {
  // About 0.707, each part of a diagonal of length 1, so keys never push further than a finger
  // can.
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<Key> held;
    Vec2 mov;
  };
  // W, S and D together give (1, 0): the vertical pair cancels before the length is worked out,
  // which leaves a full push to the right and not a shortened one.
  const std::vector<Case> cases = {
      {{Key::kW}, {0, 1}},           {{Key::kS}, {0, -1}},
      {{Key::kA}, {-1, 0}},          {{Key::kD}, {1, 0}},
      {{Key::kW, Key::kD}, {d, d}},  {{Key::kW, Key::kA}, {-d, d}},
      {{Key::kS, Key::kD}, {d, -d}}, {{Key::kS, Key::kA}, {-d, -d}},
      {{Key::kW, Key::kS}, {0, 0}},  {{Key::kW, Key::kS, Key::kD}, {1, 0}},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> down, up;
    std::string what = "keys";
    for (Key k : c.held) {
      down.push_back(KeyDown(k));
      up.push_back(KeyUp(k));
      what += std::string(" ") + engine::KeyName(k);
    }
    Frame(down);
    ExpectMov(p1, c.mov, what);
    // The pressed state follows the resulting deflection and not the keys: with W and S both held
    // the stick counts as not pressed.
    EXPECT_EQ(p1->pressed(), c.mov.x != 0.0f || c.mov.y != 0.0f) << what;
    ExpectMov(p2, {0.0f, 0.0f}, what + ": the other stick");
    // Key state lasts between frames, so every key has to be released or it would add to the next
    // case.
    Frame(up);
    ExpectMov(p1, {0.0f, 0.0f}, what + " released");
  }
}

TEST_F(JoystickTest, ASecondKeySetSteersLikeTheFirstAndCountsEachDirectionOnce) {
  p1->extraKeys = kJoystickKeysP2;
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<Key> held;
    Vec2 mov;
  };
  // W with Up stays (0, 1) because both ask for the same direction, and A with Right cancel
  // although they come from different sets: the two sets are merged before opposite directions are
  // compared.
  const std::vector<Case> cases = {
      {{Key::kUp}, {0, 1}},
      {{Key::kLeft}, {-1, 0}},
      {{Key::kW, Key::kUp}, {0, 1}},
      {{Key::kW, Key::kRight}, {d, d}},
      {{Key::kA, Key::kRight}, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> down, up;
    std::string what = "keys";
    for (Key k : c.held) {
      down.push_back(KeyDown(k));
      up.push_back(KeyUp(k));
      what += std::string(" ") + engine::KeyName(k);
    }
    Frame(down);
    ExpectMov(p1, c.mov, what);
    Frame(up);
    ExpectMov(p1, {0.0f, 0.0f}, what + " released");
  }
}

TEST_F(JoystickTest, KeysActOnlyWhenATouchWouldReachTheStick) {
  canvas = engine::CreateCanvas(e, {.name = "Pause", .sortingOrder = 20});
  // The panel covers the whole screen before the key goes down, so the stick is blocked from the
  // first frame of the press.
  engine::Image* backdrop = style::Backdrop(e, root());
  Frame({KeyDown(Key::kUp)});
  ExpectMov(p2, {0.0f, 0.0f}, "under the pause panel");
  backdrop->gameObject().SetActive(false);
  // No new key event is sent. The stick reads which keys are held each frame, so a key pressed
  // under the panel begins to act once the stick can be reached.
  Frame();
  ExpectMov(p2, {0.0f, 1.0f}, "panel closed, key still held");
  EXPECT_NEAR(p2->ScreenMov().y, -1.0f, 1e-3f) << "player 2's up is the screen's down";
  EXPECT_FLOAT_EQ(Alpha(p2), 0.5f);
}

TEST_F(JoystickTest, AFingerTakesPrecedenceOverKeysWhileItIsDown) {
  // D stays down for the whole test, so each later change in deflection comes from the finger
  // arriving, moving or leaving.
  Frame({KeyDown(Key::kD)});
  ExpectMov(p1, {1.0f, 0.0f}, "key");
  // The key stops counting in the very frame of capture, so the stick drops from full right to
  // zero.
  Frame({Down(kP1Centre, 1)});
  ExpectMov(p1, {0.0f, 0.0f}, "finger landed");
  Frame({Move(kP1Centre + Vec2{0.0f, -55.0f}, 1)});
  ExpectMov(p1, {0.0f, 0.5f}, "finger steers, key ignored");
  Frame({Up(kP1Centre, 1)});
  // The check comes one frame after the lift, so it leaves open whether the key already acts in
  // the release frame.
  Frame();
  ExpectMov(p1, {1.0f, 0.0f}, "key again once the finger is gone");
}

// ---- mouse and automation -------------------------------------------------------------------

TEST_F(JoystickTest, TheMouseSteersAsAFingerForAsLongAsTheButtonIsHeld) {
  Frame({Mouse(InputEvent::Type::kMouseDown, kP1Centre)});
  EXPECT_TRUE(p1->pulsando());
  EXPECT_EQ(p1->touchAct().fingerId, engine::Input::kMouseFingerId);
  // A still mouse sends no events, so these empty frames check that the held button alone keeps
  // the finger alive.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(p1->pulsando()) << "held without moving";
  Frame({Mouse(InputEvent::Type::kMouseMove, kP1Centre + Vec2{-55.0f, 0.0f})});
  ExpectMov(p1, {-0.5f, 0.0f}, "mouse drag");
  Frame({Mouse(InputEvent::Type::kMouseUp, kP1Centre)});
  EXPECT_FALSE(p1->pulsando());
  ExpectMov(p1, {0.0f, 0.0f}, "button up");
  int clicks = 0;
  // Each matching entry adds 1. Holding, dragging and releasing add none, so one press logs
  // exactly one click however many frames it lasts.
  for (const engine::Json& ev : events)
    clicks += ev["kind"] == "log" && ev["text"] == ">>Click! JoyStick";
  EXPECT_EQ(clicks, 1);
}

TEST_F(JoystickTest, TheDumpListsEachStickWithItsIdKindRectAndState) {
  p2->interactable = false;
  Frame({Down(kP1Centre, 1)});
  Frame({Move(kP1Centre + Vec2{55.0f, 0.0f}, 1)});
  const engine::Json one = DumpEntry("spin.p1.stick");
  ASSERT_FALSE(one.is_null());
  EXPECT_EQ(one["kind"], "joystick");
  // 360 canvas units around (540, 1440) at half scale.
  EXPECT_EQ(one["rect"], engine::Json::array({180.0, 630.0, 180.0, 180.0}));
  EXPECT_EQ(one["interactable"], true);
  EXPECT_EQ(one["pressed"], true);
  EXPECT_NEAR(one["x"].get<float>(), 0.5f, 1e-3f);
  const engine::Json two = DumpEntry("spin.p2.stick");
  ASSERT_FALSE(two.is_null());
  EXPECT_EQ(two["interactable"], false);
  // (540 - 180) / 2 = 180 and (480 - 180) / 2 = 150. A half turn about its own centre leaves the
  // square where it was, so the rect needs no correction.
  EXPECT_EQ(two["rect"], engine::Json::array({180.0, 150.0, 180.0, 180.0}));
  // The stick's base ring is part of the stick, not an image of its own.
  int images = 0;
  for (const engine::Json& entry : e.ui().Dump())
    images += entry["kind"] == "image" && entry["id"] == "";
  // A knob and a cap for each of two sticks make 4; base rings listed as images would bring it to
  // 6.
  EXPECT_EQ(images, 4) << "two knobs and their caps";

  EXPECT_TRUE(e.ui().IsKnownId("spin.p2.stick"));
  p2->gameObject().SetActive(false);
  EXPECT_TRUE(DumpEntry("spin.p2.stick").is_null()) << "a hidden stick is not listed";
}

TEST_F(JoystickTest, AScriptSteersWithRawTouchesAndReadsTheStickBackFromTheDump) {
  // Window fractions: player 1's stick is centred at (0.5, 0.75) and spans 1/3 of the width,
  // so 0.55 is half its 110-unit travel (55 of 1080 units) to the right.
  ASSERT_TRUE(testing_support::RunScript(e,
                                         "touch down 7 0.5 0.75\n"
                                         "frames 1\n"
                                         "touch move 7 0.5509259 0.75\n"
                                         "frames 1\n"
                                         "dump\n"
                                         "touch up 7 0.5509259 0.75\n"
                                         "frames 1\n"
                                         "dump\n"));
  // Takes player 1's entry from each ui event in order: the first dump has the finger held, the
  // second comes after the lift.
  std::vector<engine::Json> sticks;
  for (const engine::Json& ev : events) {
    if (ev["kind"] != "ui") continue;
    for (const engine::Json& w : ev["widgets"]) {
      if (w["id"] == "spin.p1.stick") sticks.push_back(w);
    }
  }
  // An assertion, because the indexing below would run past the end if a dump were missing.
  ASSERT_EQ(sticks.size(), 2u);
  EXPECT_EQ(sticks[0]["pressed"], true);
  EXPECT_NEAR(sticks[0]["x"].get<float>(), 0.5f, 1e-2f);
  EXPECT_EQ(sticks[1]["pressed"], false);
  EXPECT_EQ(sticks[1]["x"], 0.0);
}

}  // namespace

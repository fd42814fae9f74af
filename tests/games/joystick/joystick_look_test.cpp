// What the two sticks look like: player 1's held and pushed up-right, player 2's idle. Run with
// RECESS_SCREENSHOT_DIR set to look at the frame.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_test_fixture.h"
#include "games/joystick/ctrl_joystick.h"
#include "session/ui_style.h"
#include "support/screen_check.h"

namespace {

using engine::Vec2;

// The player 2 stick hangs under a half turned by 180°, player 1's directly under the root. The
// finger lands on (540, 1440), player 1's centre, and is dragged 200 units right and 200 up.
TEST(JoystickLook, ARingAndAKnobInEachPlayersColourWithTheHeldOneFaded) {
  engine::uitest::UIFixture f;
  engine::Image* floor = style::Backdrop(f.e, f.root(), style::kPaper);
  // A backdrop that catches raycasts would own the finger, and the stick does not take fingers the
  // UI owns.
  floor->raycastTarget = false;
  engine::GameObject* top = engine::CreateUIObject(
      f.e, "Player2", f.root(), style::Centered({0.5f, 0.25f}, {}, {1080.0f, 960.0f}));
  top->transform().localRotation = 180.0f;
  const auto settings = [](const char* id, engine::Color color, Vec2 anchor) {
    return JoystickSettings{
        .id = id, .rect = style::Centered(anchor, {}, {360.0f, 360.0f}), .color = color};
  };
  Ctrl_JoyStick* p1 = BuildJoystick(f.e, f.root(), settings("p1", style::kPlayer1, {0.5f, 0.75f}));
  Ctrl_JoyStick* p2 = BuildJoystick(f.e, *top, settings("p2", style::kPlayer2, {0.5f, 0.5f}));
  // Landing and dragging need separate frames, since the frame of capture still reports no
  // deflection.
  f.Frame({f.Down({540.0f, 1440.0f})});
  f.Frame({f.Move({740.0f, 1240.0f})});
  ASSERT_TRUE(p1->pressed());
  ASSERT_FALSE(p2->pressed());
  EXPECT_GT(testing_support::ColourVariety(f.e), 5u);
  testing_support::Shot(f.e, "joystick_two_sticks");
}

}  // namespace

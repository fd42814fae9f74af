#include <gtest/gtest.h>

#include "engine/engine.h"

using engine::Engine;
using engine::InputEvent;
using engine::TouchPhase;
using T = InputEvent::Type;

namespace {

TEST(Input, TouchPhasesAcrossFrames) {
  Engine e;  // 540×960 game area
  auto& in = e.input();
  e.RunFrame(1.0 / 60, {{.type = T::kTouchDown, .finger = 7, .x = 0.5f, .y = 0.25f}});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  // 0.5 × 540 = 270 and 0.25 × 960 = 240.
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.x, 270.0f);
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.y, 240.0f);
  e.RunFrame(1.0 / 60, {});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kStationary);
  e.RunFrame(1.0 / 60, {{.type = T::kTouchMove, .finger = 7, .x = 0.6f, .y = 0.25f}});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kMoved);
  // The finger moved by 0.1 of the width, and 0.1 × 540 = 54.
  EXPECT_NEAR(in.GetTouch(0).deltaPosition.x, 54.0f, 1e-3f);
  e.RunFrame(1.0 / 60, {{.type = T::kTouchUp, .finger = 7, .x = 0.6f, .y = 0.25f}});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  e.RunFrame(1.0 / 60, {});
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, FocusLossCancelsTouchesAndMouseIsAFinger) {
  Engine e;
  auto& in = e.input();
  e.RunFrame(1.0 / 60, {{.type = T::kTouchDown, .finger = 1, .x = 0.1f, .y = 0.1f},
                        {.type = T::kMouseDown, .x = 0.9f, .y = 0.9f}});
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_NE(in.FindTouch(engine::Input::kMouseFingerId), nullptr);
  e.RunFrame(1.0 / 60, {{.type = T::kFocusLost}});
  EXPECT_TRUE(in.focusLost());
  // Cancelled touches stay listed for this one frame so that game code can react, and are gone in
  // the next.
  for (const auto& t : in.touches()) EXPECT_EQ(t.phase, TouchPhase::kCanceled);
  e.RunFrame(1.0 / 60, {});
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, LetterboxedWindowMapsToGameArea) {
  Engine e;
  // A landscape window: the portrait game area sits in the middle.
  e.RunFrame(1.0 / 60, {{.type = T::kResize, .width = 1920, .height = 1080}});
  const auto& r = e.screen().gameRect();
  EXPECT_FLOAT_EQ(r.h, 1080.0f);
  // The full height is used and the 540:960 shape kept: 1080 × 540 / 960 = 607.5.
  EXPECT_FLOAT_EQ(r.w, 607.5f);
  e.RunFrame(1.0 / 60, {{.type = T::kTouchDown, .finger = 1, .x = 0.5f, .y = 0.5f}});
  // The window's middle is x = 960 and the left bar is (1920 − 607.5) / 2 = 656.25 wide, which
  // leaves 303.75.
  EXPECT_NEAR(e.input().GetTouch(0).position.x, 303.75f, 1e-3f);
  EXPECT_NEAR(e.input().GetTouch(0).position.y, 540.0f, 1e-3f);
}

TEST(Input, BackKeyDownOnlyInItsFrame) {
  Engine e;
  e.RunFrame(1.0 / 60, {{.type = T::kKeyDown, .key = engine::Key::kBack}});
  EXPECT_TRUE(e.input().backPressed());
  e.RunFrame(1.0 / 60, {});
  EXPECT_FALSE(e.input().backPressed());
  // No key-up event was sent, so the key still counts as held.
  EXPECT_TRUE(e.input().GetKey(engine::Key::kBack));
}

// Input::idle is what lets controls skip their per-frame work: it must say "busy" for every kind
// of input that any query reports, in the frame it happens and while it is held.
TEST(Input, IdleOnlyWhenNoQueryWouldReportAnything) {
  using engine::Key;
  using engine::PadAxis;
  using engine::PadButton;
  struct Case {
    const char* what;
    std::vector<InputEvent> press;    // the first frame
    std::vector<InputEvent> release;  // the third frame (after a frame of holding)
    bool idleWhileHeld;
    bool idleAtRelease = false;  // a stick or trigger let go is simply at zero again
  };
  const InputEvent padIn{.type = T::kPadAdded, .pad = 5};
  const Case cases[] = {
      {"touch",
       {{.type = T::kTouchDown, .finger = 2, .x = 0.5f, .y = 0.5f}},
       {{.type = T::kTouchUp, .finger = 2, .x = 0.5f, .y = 0.5f}},
       false},
      {"mouse", {{.type = T::kMouseDown, .x = 0.2f, .y = 0.2f}}, {{.type = T::kMouseUp}}, false},
      {"key",
       {{.type = T::kKeyDown, .key = Key::kSpace}},
       {{.type = T::kKeyUp, .key = Key::kSpace}},
       false},
      {"pad button",
       {padIn, {.type = T::kPadButtonDown, .pad = 5, .button = PadButton::kA}},
       {{.type = T::kPadButtonUp, .pad = 5, .button = PadButton::kA}},
       false},
      {"pad stick",
       {padIn, {.type = T::kPadAxis, .pad = 5, .axis = PadAxis::kLeftX, .value = -0.01f}},
       {{.type = T::kPadAxis, .pad = 5, .axis = PadAxis::kLeftX, .value = 0.0f}},
       false,
       true},
      {"pad trigger",
       {padIn, {.type = T::kPadAxis, .pad = 5, .axis = PadAxis::kRightTrigger, .value = 0.5f}},
       {{.type = T::kPadAxis, .pad = 5, .axis = PadAxis::kRightTrigger, .value = 0.0f}},
       false,
       true},
      // A pad at rest reports nothing; one that leaves while held reports its releases.
      {"pad at rest", {padIn}, {}, true},
      {"pad leaving while held",
       {padIn, {.type = T::kPadButtonDown, .pad = 5, .button = PadButton::kB}},
       {{.type = T::kPadRemoved, .pad = 5}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    const auto& in = e.input();
    e.RunFrame(1.0 / 60, {});
    EXPECT_TRUE(in.idle());
    e.RunFrame(1.0 / 60, c.press);
    EXPECT_EQ(in.idle(), c.idleWhileHeld);
    e.RunFrame(1.0 / 60, {});
    EXPECT_EQ(in.idle(), c.idleWhileHeld);
    if (c.release.empty()) continue;
    e.RunFrame(1.0 / 60, c.release);
    EXPECT_EQ(in.idle(), c.idleAtRelease) << "the frame of a release still reports it";
    e.RunFrame(1.0 / 60, {});
    EXPECT_TRUE(in.idle());
  }
}

}  // namespace

TEST(Input, KeyboardCountsAsUsedOnceAKeyOtherThanBackGoesDown) {
  Engine e;
  auto& in = e.input();
  EXPECT_FALSE(in.keyboardUsed());
  // A touch and the phone's (or the browser's) back button say nothing of a keyboard.
  e.RunFrame(1.0 / 60, {{.type = T::kTouchDown, .finger = 1, .x = 0.5f, .y = 0.5f},
                        {.type = T::kKeyDown, .key = engine::Key::kBack}});
  e.RunFrame(1.0 / 60, {{.type = T::kTouchUp, .finger = 1, .x = 0.5f, .y = 0.5f},
                        {.type = T::kKeyUp, .key = engine::Key::kBack}});
  EXPECT_FALSE(in.keyboardUsed());
  e.RunFrame(1.0 / 60, {{.type = T::kKeyDown, .key = engine::Key::kSpace}});
  e.RunFrame(1.0 / 60, {{.type = T::kKeyUp, .key = engine::Key::kSpace}});
  e.RunFrame(1.0 / 60, {});
  EXPECT_TRUE(in.keyboardUsed());  // and stays so
}

// A high-density window (a phone's page at three pixels to the point) tells the screen its
// density with its size, so what is sized in points (a banner's 50 dp) keeps its real size.
TEST(Input, AResizeCarriesTheDisplayDensity) {
  Engine e;
  EXPECT_FLOAT_EQ(e.screen().dpi, 160.0f);
  e.RunFrame(1.0 / 60, {{.type = T::kResize, .width = 1170, .height = 2532, .pixelsPerPoint = 3}});
  EXPECT_EQ(e.screen().windowWidth(), 1170);
  EXPECT_FLOAT_EQ(e.screen().dpi, 480.0f);
  // A resize that does not know its density leaves it as it was.
  e.RunFrame(1.0 / 60, {{.type = T::kResize, .width = 1200, .height = 2532}});
  EXPECT_FLOAT_EQ(e.screen().dpi, 480.0f);
}

// Which widget a touch lands on, and when a press becomes a click.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

// Sends synthetic touches, mouse events and focus changes through whole UI frames and checks which
// handlers ran. Most tests stack widgets on one spot, send input with Tap or Frame, then compare
// handled, which collects button ids in click order over the whole test, so later expectations
// include earlier taps. The shared geometry matters: on the 1080 by 1920 canvas kMiddle spans x
// 340 to 740 and y 860 to 1060, so kCentre lies inside it and kOutside, at y = 300, lies above it.
const RectSettings kMiddle = RectSettings::At({0.5f, 0.5f}, {0, 0}, {400, 200});
constexpr Vec2 kCentre{540, 960};
constexpr Vec2 kOutside{540, 300};

// ---- the topmost widget takes the tap
// -------------------------------------------------------------

TEST_F(UITest, LaterSiblingIsOnTopUntilTheOrderChanges) {
  Button* under = AddButton("under", kMiddle);
  AddButton("over", kMiddle);
  Tap(kCentre);
  under->transform().SetAsLastSibling();
  Tap(kCentre);
  EXPECT_EQ(handled, (std::vector<std::string>{"over", "under"}));
}

// The parent fills the canvas, so kOutside hits it alone, while at kCentre both overlap and the
// child must win.
TEST_F(UITest, ChildButtonTakesTapsOverItsParentButton) {
  Button* parent = AddButton("parent", RectSettings::Stretch());
  AddButton("child", kMiddle, &parent->gameObject());
  Tap(kCentre);
  Tap(kOutside);
  EXPECT_EQ(handled, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(UITest, HigherSortingOrderCanvasWinsWhateverTheCreationOrder) {
  Canvas* front = canvas;
  front->sortingOrder = 5;
  AddButton("front", kMiddle);
  // Reassigning the fixture's canvas makes the next AddButton build on the new one. It is created
  // second, so creation order alone would put it in front; its default order must lie between -1
  // and 5 for both taps to prove anything.
  canvas = CreateCanvas(e, {.name = "Back"});
  AddButton("back", kMiddle);
  Tap(kCentre);
  front->sortingOrder = -1;
  Tap(kCentre);
  EXPECT_EQ(handled, (std::vector<std::string>{"front", "back"}));
}

// A press and its release that reach the game in the same frame (a quick tap during a long frame,
// or one made while the window was still starting) are still a tap.
TEST_F(UITest, APressAndReleaseInOneFrameIsStillATap) {
  AddButton("only", kMiddle);
  Frame({Down(kCentre, 1), Up(kCentre, 1)});
  Frame({});
  EXPECT_EQ(handled, std::vector<std::string>{"only"});
}

TEST_F(UITest, LabelsLetTapsThroughUnlessMadeRaycastTargets) {
  AddButton("below", kMiddle);
  Text* label = CreateLabel(e, "Caption", root(), {.rect = kMiddle, .text = "Score"});
  Tap(kCentre);
  // As a raycast target the label takes the second tap itself, so handled keeps its single entry
  // from the first.
  label->raycastTarget = true;
  Tap(kCentre);
  EXPECT_EQ(handled, std::vector<std::string>{"below"});
}

TEST_F(UITest, HiddenObjectsAndDisabledWidgetsTakeNoTaps) {
  AddButton("below", kMiddle);
  Button* hidden = AddButton("hidden", kMiddle);
  hidden->gameObject().SetActive(false);
  Tap(kCentre);
  Button* disabled = AddButton("disabled", kMiddle);
  disabled->SetEnabled(false);
  // The button's Image is a separate component on the same object. Both are turned off, so neither
  // is left to catch the tap meant for the button below.
  disabled->gameObject().GetComponent<Image>()->SetEnabled(false);
  Tap(kCentre);
  EXPECT_EQ(handled, (std::vector<std::string>{"below", "below"}));
}

TEST_F(UITest, ButtonWithoutAGraphicIsATapZoneOverItsRect) {
  GameObject* zone = CreateUIObject(e, "Zone", root(), kMiddle);
  int clicks = 0;
  zone->AddComponent<Button>()->onClick = [&] { ++clicks; };
  Tap(kOutside);
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

// ---- canvas groups ----------------------------------------------------------------------------

TEST_F(UITest, BlockingGroupStopsTapsBelowItAndANonBlockingOneLetsThemThrough) {
  AddButton("below", kMiddle);
  GameObject* overlay = CreateUIObject(e, "Overlay", root());
  auto* group = overlay->AddComponent<CanvasGroup>();
  // The image is what covers the button; its half transparency does not let taps through. The
  // group only decides whether its contents count in the hit test.
  CreateImage(e, "Dim", *overlay, {.color = Color{0, 0, 0, 0.5f}});
  Tap(kCentre);
  EXPECT_TRUE(handled.empty());
  group->blocksRaycasts = false;
  Tap(kCentre);
  EXPECT_EQ(handled, std::vector<std::string>{"below"});
  // IsPointerOverUI takes screen coordinates, hence the conversion. It is still true here because
  // the button below lies under the point, even though the overlay is ignored.
  EXPECT_TRUE(e.ui().IsPointerOverUI(e.screen().CanvasToScreen(kCentre)));
}

TEST_F(UITest, NonInteractableGroupDisablesItsButtonsButStillCoversWhatIsBelow) {
  AddButton("below", kMiddle);
  GameObject* outer = CreateUIObject(e, "Outer", root());
  auto* outerGroup = outer->AddComponent<CanvasGroup>();
  outerGroup->interactable = false;
  GameObject* inner = CreateUIObject(e, "Inner", *outer);
  inner->AddComponent<CanvasGroup>()->interactable = true;  // cannot undo the outer group
  Button* covered = AddButton("covered", kMiddle, inner);
  EXPECT_FALSE(e.ui().IsClickable(*covered));
  Tap(kCentre);
  // An empty list shows two things: the covered button did not click, and the tap did not fall
  // through to the one below.
  EXPECT_TRUE(handled.empty());
  EXPECT_TRUE(LoggedClicks().empty());
  outerGroup->interactable = true;
  EXPECT_TRUE(e.ui().IsClickable(*covered));
  Tap(kCentre);
  EXPECT_EQ(handled, std::vector<std::string>{"covered"});
}

TEST_F(UITest, GroupBecomingNonInteractableDuringAPressPreventsTheClick) {
  GameObject* panel = CreateUIObject(e, "Panel", root());
  auto* group = panel->AddComponent<CanvasGroup>();
  AddButton("b", kMiddle, panel);
  Frame({Down(kCentre)});
  // The flag changes between press and release, so checking it only when the finger goes down
  // would still let this click through.
  group->interactable = false;
  Frame({Up(kCentre)});
  EXPECT_TRUE(handled.empty());
}

// ---- press and release --------------------------------------------------------------------------

struct Gesture {
  const char* name;
  std::vector<std::vector<Vec2>>
      path;  // per frame: down at the first frame's point, moves, up at the last
  // True means exactly one click for the whole gesture, false means none.
  bool clicks;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter in
// failure messages, so it must stay in the same namespace as Gesture.
void PrintTo(const Gesture& g, std::ostream* os) {
  *os << g.name;
}

class PressGesture : public ::testing::TestWithParam<Gesture> {};

TEST_P(PressGesture, ClicksOnlyWhenReleasedOverThePressedButton) {
  UIFixture f;
  f.AddButton("b", kMiddle);
  const auto& frames = GetParam().path;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::vector<InputEvent> input;
    // Every point starts as a move; the first event is then replaced by a press and the last by a
    // release. A one-frame gesture therefore needs two points, since with one the release would
    // overwrite the press. No frame may be empty, because front and back are read.
    for (Vec2 p : frames[i]) input.push_back(f.Move(p));
    if (i == 0) input.front() = f.Down(frames[i].front());
    if (i + 1 == frames.size()) input.back() = f.Up(frames[i].back());
    f.Frame(input);
  }
  EXPECT_EQ(f.handled.size(), GetParam().clicks ? 1u : 0u);
  EXPECT_EQ(f.LoggedClicks().size(), GetParam().clicks ? 1u : 0u);
}

// The slide cases separate two rules: the press must begin on the button, and the release must be
// over it, but leaving in between is allowed. The edge case ends at (739, 1059), one unit inside
// the corner at (740, 1060), after moving 4 units on each axis.
INSTANTIATE_TEST_SUITE_P(
    Gestures, PressGesture,
    ::testing::Values(
        Gesture{"Tap", {{kCentre}, {kCentre}}, true},
        Gesture{"DownAndUpInOneFrame", {{kCentre, kCentre}}, true},
        Gesture{"SlidesOffAndReleasesElsewhere", {{kCentre}, {kOutside}, {kOutside}}, false},
        Gesture{"SlidesOffAndBackOn", {{kCentre}, {kOutside}, {kCentre}}, true},
        Gesture{"StartsElsewhereAndSlidesOn", {{kOutside}, {kCentre}, {kCentre}}, false},
        Gesture{"ReleasedJustInsideTheEdge", {{{735, 1055}}, {{739, 1059}}}, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(UITest, PressedStateFollowsTheFingerOverTheButton) {
  Button* b = AddButton("b", kMiddle);
  Frame({Down(kCentre)});
  EXPECT_TRUE(e.ui().IsPressed(*b));
  // Sliding off clears the pressed look but not the press itself, which is why moving back
  // restores it without a new touch.
  Frame({Move(kOutside)});
  EXPECT_FALSE(e.ui().IsPressed(*b));
  Frame({Move(kCentre)});
  EXPECT_TRUE(e.ui().IsPressed(*b));
  Frame({Up(kCentre)});
  Frame();
  EXPECT_FALSE(e.ui().IsPressed(*b));
}

TEST_F(UITest, FocusLossCancelsAPressWithoutAClick) {
  AddButton("b", kMiddle);
  Frame({Down(kCentre)});
  Frame({{.type = InputEvent::Type::kFocusLost}});
  Frame({Up(kCentre)});
  // A later tap on empty canvas must not complete the cancelled press either.
  Tap(kOutside);
  EXPECT_TRUE(handled.empty());
}

TEST_F(UITest, ButtonDestroyedOrHiddenMidPressDoesNotClick) {
  // Centred at y = 480, this button spans 380 to 580 and stays clear of kMiddle, so each finger
  // presses its own button.
  Button* doomed = AddButton("doomed", RectSettings::At({0.5f, 0.25f}, {0, 0}, {400, 200}));
  Button* hidden = AddButton("hidden", kMiddle);
  Frame({Down({540, 480}, 1), Down(kCentre, 2)});
  e.Destroy(&doomed->gameObject());
  hidden->gameObject().SetActive(false);
  Frame();
  // The button is visible again before the release, so only the frame spent hidden can have
  // dropped the press. The destroyed button's pointer is not used after Destroy.
  hidden->gameObject().SetActive(true);
  Frame({Up({540, 480}, 1), Up(kCentre, 2)});
  EXPECT_TRUE(handled.empty());
}

TEST_F(UITest, TwoFingersPressTwoButtonsInTheSameFrame) {
  GameObject* top = CreateUIObject(
      e, "P2", root(), {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {0, 0}});
  // Turning the top half about its centre leaves a centred button at (540, 480), so the touch
  // points stay simple while the hit test still goes through a rotated parent.
  top->transform().localRotation = 180;
  AddButton("p2.pull", kMiddle, top);
  AddButton("p1.pull", RectSettings::At({0.5f, 0.75f}, {0, 0}, {400, 200}));
  Frame({Down({540, 480}, 7), Down({540, 1440}, 8)});
  Frame({Up({540, 480}, 7), Up({540, 1440}, 8)});
  EXPECT_EQ(handled, (std::vector<std::string>{"p2.pull", "p1.pull"}));
  // Staggered: one finger holds while the other taps twice.
  Frame({Down({540, 480}, 7)});
  // Finger 8 presses and releases twice while finger 7 stays down, so p1.pull is added twice
  // before the held p2.pull. State kept per finger is what stops one release from ending the
  // other's press.
  Tap({540, 1440}, 8);
  Tap({540, 1440}, 8);
  Frame({Up({540, 480}, 7)});
  EXPECT_EQ(handled,
            (std::vector<std::string>{"p2.pull", "p1.pull", "p1.pull", "p1.pull", "p2.pull"}));
}

TEST_F(UITest, MouseActsAsAFinger) {
  AddButton("b", kMiddle);
  InputEvent down = Down(kCentre), up = Up(kCentre);
  down.type = InputEvent::Type::kMouseDown;
  up.type = InputEvent::Type::kMouseUp;
  Frame({down});
  // A mouse press is tracked under its own reserved finger id, so code asking about captured
  // fingers must use that constant for the mouse.
  EXPECT_TRUE(e.ui().IsFingerCaptured(Input::kMouseFingerId));
  Frame({up});
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(UITest, CapturedFingersAreTheOnesThatBeganOnTheUI) {
  AddButton("b", kMiddle);
  Frame({Down(kCentre, 1), Down(kOutside, 2)});
  EXPECT_TRUE(e.ui().IsFingerCaptured(1));
  EXPECT_FALSE(e.ui().IsFingerCaptured(2));
}

// ---- the click event
// ------------------------------------------------------------------------------

TEST_F(UITest, ClickIsLoggedWithItsIdBeforeTheHandlerRuns) {
  Button* b = AddButton("menu.games", kMiddle);
  // This replaces the handler that AddButton installed, so the order is read from the event log
  // and not from handled.
  b->onClick = [this] { e.Log("handler ran"); };
  Tap(kCentre);
  std::vector<std::string> kinds;
  for (const Json& ev : events) kinds.push_back(ev["kind"].get<std::string>());
  // ASSERT stops the test here if the count or order is wrong, before events[0] is indexed.
  ASSERT_EQ(kinds, (std::vector<std::string>{"click", "log"}));
  EXPECT_EQ(events[0]["id"], "menu.games");
  EXPECT_EQ(events[0]["taken"], true);
}

TEST_F(UITest, ButtonWithoutAnIdClicksWithoutLogging) {
  Button* b = AddButton("", kMiddle);
  Tap(kCentre);
  EXPECT_EQ(handled.size(), 1u);
  EXPECT_TRUE(LoggedClicks().empty());
  // The first tap left one entry, so a count still at 1 shows that the second tap was dropped.
  b->interactable = false;
  Tap(kCentre);
  EXPECT_EQ(handled.size(), 1u);
}

}  // namespace
}  // namespace engine::uitest

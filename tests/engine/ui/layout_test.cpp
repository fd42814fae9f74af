// Anchored layout on the reference canvas, letterboxed into windows of any shape, and hit tests
// through rotated and scaled parents.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/painter.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

void ExpectRectNear(const Rect& actual, const Rect& expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.w, expected.w, 0.01f);
  EXPECT_NEAR(actual.h, expected.h, 0.01f);
}

Rect Scaled(const Rect& r, float s, Vec2 offset = {}) {
  return {r.x * s + offset.x, r.y * s + offset.y, r.w * s, r.h * s};
}

struct WindowCase {
  int width, height;
  float scale;  // pixels per canvas unit
  Vec2 offset;  // game area's top-left corner in the window
};

void PrintTo(const WindowCase& w, std::ostream* os) {
  *os << w.width << "x" << w.height;
}

class LetterboxLayout : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxLayout, AnchoredRectsScaleIntoTheGameArea) {
  const WindowCase& w = GetParam();
  UIFixture f(w.width, w.height);
  GameObject* topLeft =
      CreateUIObject(f.e, "TopLeft", f.root(), RectSettings::At({0, 0}, {20, 30}, {200, 100}));
  Button* bottomRight = f.AddButton("corner", RectSettings::At({1, 1}, {-20, -20}, {300, 150}));
  GameObject* bottomHalf =
      CreateUIObject(f.e, "BottomHalf", f.root(),
                     {.anchorMin = {0, 0.5f}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  GameObject* inset = CreateUIObject(f.e, "Inset", *bottomHalf, RectSettings::Stretch(40));
  GameObject* pivoted =
      CreateUIObject(f.e, "Pivoted", f.root(),
                     {.pivot = {0, 0}, .anchoredPosition = {10, 10}, .sizeDelta = {100, 50}});
  struct Expect {
    GameObject* object;
    Rect canvasRect;
  } expected[] = {
      {topLeft, {20, 30, 200, 100}},
      {&bottomRight->gameObject(), {760, 1750, 300, 150}},
      {inset, {40, 1000, 1000, 880}},
      {pivoted, {550, 970, 100, 50}},
  };
  for (const Expect& x : expected) {
    std::optional<Rect> screen = f.e.ui().ScreenRect(*x.object);
    ASSERT_TRUE(screen) << x.object->name;
    ExpectRectNear(*screen, Scaled(x.canvasRect, w.scale), x.object->name.c_str());
    Vec2 windowMin = f.canvas->CanvasToWindow().Apply(x.canvasRect.Min());
    EXPECT_NEAR(windowMin.x, x.canvasRect.x * w.scale + w.offset.x, 0.01f) << x.object->name;
    EXPECT_NEAR(windowMin.y, x.canvasRect.y * w.scale + w.offset.y, 0.01f) << x.object->name;
  }
  // A real tap at the button's centre, through the window → game-area mapping, clicks it.
  f.Tap({910, 1825});
  EXPECT_EQ(f.handled, std::vector<std::string>{"corner"});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxLayout,
    ::testing::Values(WindowCase{540, 960, 0.5f, {0, 0}},
                      WindowCase{1000, 1000, 1000.0f / 1920.0f, {(1000 - 562.5f) / 2, 0}},
                      WindowCase{1080, 2400, 1.0f, {0, 240}}),
    [](const auto& param) {
      return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
    });

TEST(RectTransformPlace, StretchedAnchorsFollowTheParentSize) {
  RectTransform rt(
      {.anchorMin = {0.25f, 0}, .anchorMax = {0.75f, 1}, .pivot = {0, 1}, .sizeDelta = {-20, 0}});
  RectPlacement small = rt.Place({0, 0, 400, 100});
  RectPlacement large = rt.Place({0, 0, 800, 300});
  EXPECT_FLOAT_EQ(small.rect.w, 180);
  EXPECT_FLOAT_EQ(large.rect.w, 380);
  EXPECT_FLOAT_EQ(large.rect.h, 300);
  // Pivot at the bottom-left of the object, placed at the anchor box's bottom-left.
  EXPECT_FLOAT_EQ(large.position.x, 200);
  EXPECT_FLOAT_EQ(large.position.y, 300);
  EXPECT_FLOAT_EQ(large.rect.y, -300);
}

// Hit testing through transformed hierarchies: each case builds a button, then taps one point
// that must click it and one that must not.
struct TransformCase {
  const char* name;
  std::function<Button*(UIFixture&)> build;
  Vec2 hits;
  Vec2 misses;
};

void PrintTo(const TransformCase& c, std::ostream* os) {
  *os << c.name;
}

class TransformedHitTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformedHitTest, TapsFollowRotationAndScale) {
  const TransformCase& c = GetParam();
  UIFixture f;
  Button* button = c.build(f);
  Vec2 center = f.e.ui().ScreenCenter(*button);
  Vec2 hitScreen = f.e.screen().CanvasToScreen(c.hits);
  EXPECT_NEAR(center.x, hitScreen.x, 0.5f);
  EXPECT_NEAR(center.y, hitScreen.y, 0.5f);
  f.Tap(c.misses);
  EXPECT_TRUE(f.handled.empty());
  f.Tap(c.hits);
  EXPECT_EQ(f.handled.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchies, TransformedHitTest,
    ::testing::Values(
        // Player 2's half: the top half turned 180°; a button at the half's own bottom-left
        // corner shows at the top-right of the screen.
        TransformCase{
            "TopHalfTurned180",
            [](UIFixture& f) {
              GameObject* half = CreateUIObject(
                  f.e, "P2", f.root(),
                  {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {0, 0}});
              half->transform().localRotation = 180;
              return f.AddButton("p2.go", RectSettings::At({0, 1}, {0, 0}, {200, 100}), half);
            },
            {980, 50},
            {100, 910}},
        // A panel scaled to half size about the canvas centre shrinks and moves its children.
        TransformCase{
            "ParentScaledByHalf",
            [](UIFixture& f) {
              GameObject* panel = CreateUIObject(f.e, "Panel", f.root());
              panel->transform().localScale = {0.5f, 0.5f};
              return f.AddButton("small", RectSettings::At({0, 0}, {0, 0}, {200, 100}), panel);
            },
            {320, 505},
            {100, 50}},
        // A quarter turn is clockwise on screen: the parent's +x end points down.
        TransformCase{
            "ParentQuarterTurnClockwise",
            [](UIFixture& f) {
              GameObject* bar = CreateUIObject(f.e, "Bar", f.root(),
                                               RectSettings::At({0.5f, 0.5f}, {0, 0}, {600, 100}));
              bar->transform().localRotation = 90;
              return f.AddButton("end", RectSettings::At({1, 0.5f}, {0, 0}, {50, 50}), bar);
            },
            {540, 1235},
            {815, 960}},
        // An animator scaling the button itself enlarges its tap area.
        TransformCase{
            "ButtonScaledUp",
            [](UIFixture& f) {
              Button* b = f.AddButton("grow", RectSettings::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
              b->transform().localScale = {2, 2};
              return b;
            },
            {540, 960},
            {540, 1080}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(UITest, ScaledUpButtonStillTakesTapsNearItsEnlargedEdge) {
  Button* b = AddButton("grow", RectSettings::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
  b->transform().localScale = {2, 2};
  Tap({540 + 190, 960 + 90});
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(UITest, TransformLocalPositionOffsetsTheAnchoredPosition) {
  Button* b = AddButton("slide", RectSettings::At({0, 0}, {0, 0}, {100, 100}));
  b->transform().localPosition = {500, 0};
  Tap({50, 50});
  EXPECT_TRUE(handled.empty());
  Tap({550, 50});
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(UITest, DrawRestoresThePaintersTransformAndTint) {
  AddButton("a", RectSettings::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
  Painter painter(nullptr, e.renderer());
  Affine2 camera = Affine2::Translate({3, 4}) * Affine2::Scale({2, 2});
  Color tint{0.5f, 0.5f, 0.5f, 1};
  painter.SetTransform(camera);
  painter.SetTint(tint);
  Frame({Down({540, 960})});  // drawn while pressed
  e.ui().Draw(painter);
  EXPECT_EQ(painter.tint(), tint);
  EXPECT_FLOAT_EQ(painter.transform().tx, 3);
  EXPECT_FLOAT_EQ(painter.transform().a, 2);
}

}  // namespace
}  // namespace engine::uitest

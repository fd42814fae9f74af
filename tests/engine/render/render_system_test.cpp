/*
 * Builds small scenes, renders them and compares single pixels with the colour that geometry,
 * layers and draw order predict. The usual target is 90×160 px and shows 10 units of height, so a
 * unit is 16 px and the world origin lands at (45, 80). Pixels are read after a render, and a
 * later change to the scene shows only once it is rendered again. Some tests leave out cameras and
 * call Painter directly, and others create their own engines and targets to control which is
 * destroyed first.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

constexpr int kCentreX = 45, kCentreY = 80;

// ---- culling mask -----------------------------------------------------------------------------

struct MaskCase {
  // Also returned by the suite's name generator, so it must be unique among the cases and hold
  // only letters, digits or underscores, as GoogleTest requires of parameter names.
  const char* name;
  unsigned mask;
  Color expected;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << c.name;
}

class CullingMask : public RenderFixture, public ::testing::WithParamInterface<MaskCase> {};

// Both rectangles cover the same 2×2 units, with blue created second and so in front. Red
// therefore shows only when layer 3 is masked out, and the background only when both layers are.
TEST_P(CullingMask, DecidesWhichLayersTheCameraDraws) {
  Camera* cam = AddCamera();
  cam->cullingMask = GetParam().mask;
  ShapeRenderer* back = AddShape(ShapeKind::kRectangle, kRed, {}, /*layer=*/0);
  ShapeRenderer* front = AddShape(ShapeKind::kRectangle, kBlue, {}, /*layer=*/3);
  back->size = front->size = {2, 2};
  Color got = RenderAndRead(kCentreX, kCentreY);
  EXPECT_TRUE(Near(got, GetParam().expected)) << Describe(got);
}

INSTANTIATE_TEST_SUITE_P(Masks, CullingMask,
                         ::testing::Values(MaskCase{"All", layers::kAllMask, kBlue},
                                           MaskCase{"OnlyDefault", 1u << 0, kRed},
                                           MaskCase{"OnlyLayer3", 1u << 3, kBlue},
                                           MaskCase{"Nothing", 0u, kBackground}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- sorting order ----------------------------------------------------------------------------

struct OrderCase {
  const char* name;
  int firstOrder, secondOrder;
  Color expected;  // the first object is red, the second green
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class SortingOrder : public RenderFixture, public ::testing::WithParamInterface<OrderCase> {};

// Both circles share one spot, so the centre pixel shows whichever was drawn last. Orders compare
// as signed numbers: -5 is above -6, which keeps the red circle in front although green was
// created later.
TEST_P(SortingOrder, HigherOrdersAndLaterObjectsDrawInFront) {
  AddCamera();
  ShapeRenderer* first = AddShape(ShapeKind::kCircle, kRed);
  ShapeRenderer* second = AddShape(ShapeKind::kCircle, kGreen);
  first->sortingOrder = GetParam().firstOrder;
  second->sortingOrder = GetParam().secondOrder;
  Color got = RenderAndRead(kCentreX, kCentreY);
  EXPECT_TRUE(Near(got, GetParam().expected)) << Describe(got);
}

INSTANTIATE_TEST_SUITE_P(Orders, SortingOrder,
                         ::testing::Values(OrderCase{"EqualKeepsCreationOrder", 0, 0, kGreen},
                                           OrderCase{"FirstHigher", 1, 0, kRed},
                                           OrderCase{"SecondHigher", 0, 1, kGreen},
                                           OrderCase{"Negative", -5, -6, kRed}),
                         [](const auto& p) { return std::string(p.param.name); });

using RenderSystemTest = RenderFixture;

TEST_F(RenderSystemTest, SkipsInactiveObjectsAndDisabledRenderers) {
  AddCamera();
  AddShape(ShapeKind::kCircle, kRed);
  ShapeRenderer* hidden = AddShape(ShapeKind::kCircle, kGreen);
  ShapeRenderer* disabled = AddShape(ShapeKind::kCircle, kBlue);
  // The three circles coincide, and green and blue were created after red, so either one would
  // cover it if drawn.
  hidden->gameObject().SetActive(false);
  disabled->SetEnabled(false);
  EXPECT_TRUE(Near(RenderAndRead(kCentreX, kCentreY), kRed));
  disabled->SetEnabled(true);
  EXPECT_TRUE(Near(RenderAndRead(kCentreX, kCentreY), kBlue));
}

TEST_F(RenderSystemTest, SplitScreenTurnsTheTopHalfAndClipsEachCamera) {
  Camera* bottom = AddCamera({}, kGreen);
  bottom->ShowPlayerHalf(1);
  Camera* top = AddCamera({}, kBlue);
  top->transform().localPosition = {0, 100};
  top->ShowPlayerHalf(2);
  top->cullingMask = 1u << 0;
  // 2 units above the top camera: its world "up" points at the middle of the device.
  AddShape(ShapeKind::kCircle, kRed, {0, 102})->radius = 0.5f;
  // Seen by the bottom camera only, and far taller than its half.
  ShapeRenderer* tall = AddShape(ShapeKind::kRectangle, kYellow, {0, 0}, /*layer=*/4);
  // 30 units at 8 px each make 240 px centred on y = 120. Without clipping the shape would run
  // from 0 to 240 and cross the whole top half.
  tall->size = {2, 30};
  bottom->cullingMask = 1u << 4;
  Render();
  // Each half is 80 px high for 10 units: 8 px per unit; the top camera's centre is (45, 40).
  EXPECT_TRUE(Near(Pixel(45, 56), kRed)) << Describe(Pixel(45, 56));
  // The circle is 2 × 8 = 16 px from the top camera's centre: at 40 + 16 = 56 in the turned view,
  // at 40 - 16 = 24 in an upright one. Background here rules out the upright view.
  EXPECT_TRUE(Near(Pixel(45, 24), kBlue)) << Describe(Pixel(45, 24));
  EXPECT_TRUE(Near(Pixel(45, 120), kYellow));
  EXPECT_TRUE(Near(Pixel(45, 79), kBlue)) << "the tall shape leaked out of the bottom viewport";
  EXPECT_TRUE(Near(Pixel(5, 120), kGreen));
}

TEST_F(RenderSystemTest, HigherDepthDrawsLastAndAnUnclearedCameraKeepsWhatIsBelow) {
  Camera* high = AddCamera({0, 0, 1, 1}, kRed);
  // This camera is created first, so creation order alone would leave the green one on top.
  high->depth = 1;
  AddCamera({0, 0, 1, 1}, kGreen);
  EXPECT_TRUE(Near(RenderAndRead(5, 5), kRed));
  // Both cameras fill the target and there are no shapes, so once this one stops clearing it
  // paints nothing and green stays.
  high->clearBackground = false;
  EXPECT_TRUE(Near(RenderAndRead(5, 5), kGreen));
}

class Letterbox : public RenderFixture {
 protected:
  // Wider than the 90:160 game area, which leaves bars of (200 - 90) / 2 = 55 px on the left and
  // right.
  Letterbox() : RenderFixture(200, 160) {}
};

TEST_F(Letterbox, FillsOutsideTheGameAreaAndCentresTheCameras) {
  e.renderer().letterboxColor = kYellow;
  AddCamera({0, 0, 1, 1}, kBlue);
  AddShape(ShapeKind::kCircle, kRed)->radius = 0.5f;
  Render();
  // 200×160 fits a 90×160 portrait area, 55 px in from the left.
  EXPECT_TRUE(Near(Pixel(5, 80), kYellow));
  EXPECT_TRUE(Near(Pixel(195, 80), kYellow));
  EXPECT_TRUE(Near(Pixel(60, 10), kBlue));
  EXPECT_TRUE(Near(Pixel(100, 80), kRed));
}

TEST_F(Letterbox, TheCanvasMapCoversExactlyTheGameArea) {
  Affine2 toWindow = e.screen().CanvasToWindowTransform();
  const Rect& game = e.screen().gameRect();
  Vec2 topLeft = toWindow.Apply({0, 0});
  Vec2 bottomRight = toWindow.Apply({Screen::kReferenceWidth, Screen::kReferenceHeight});
  EXPECT_NEAR(topLeft.x, game.x, 1e-3f);
  EXPECT_NEAR(topLeft.y, game.y, 1e-3f);
  EXPECT_NEAR(bottomRight.x, game.x + game.w, 1e-3f);
  EXPECT_NEAR(bottomRight.y, game.y + game.h, 1e-3f);
}

TEST(RenderSystem, TakesTheWindowSizeFromTheRenderer) {
  Engine e;
  auto target = e.renderer().CreateOffscreen(180, 320);
  ASSERT_TRUE(target);
  e.Render(target->sdl());
  EXPECT_EQ(e.screen().windowWidth(), 180);
  EXPECT_EQ(e.screen().windowHeight(), 320);
}

// Textures live in the renderer they were made in; neither order of destruction, nor a new
// renderer at a recycled address, may reach a texture that is gone (the address sanitizer build
// catches it).
TEST(RenderSystem, SurvivesRenderersAndEnginesGoingInEitherOrder) {
  auto drawSomething = [](Engine& e, SDL_Renderer* r) {
    auto* cam = e.CreateObject("Camera")->AddComponent<Camera>();
    cam->backgroundColor = kBackground;
    Painter painter(r, e.renderer());
    painter.DrawText("Hello", {0, 0, 90, 40}, {.size = 20});
    painter.DrawSprite(e.renderer().SpriteFromSvg("dot",
                                                  "<svg xmlns='http://www.w3.org/2000/svg' "
                                                  "width='4' height='4'><rect width='4' "
                                                  "height='4' fill='#f00'/></svg>"),
                       {0, 50, 40, 40});
  };
  // Declared outside the block so that the engine dies first and the renderer holding its textures
  // goes afterwards, at reset().
  std::unique_ptr<OffscreenRenderer> outlives;
  {
    Engine e({.windowWidth = 90, .windowHeight = 160});
    outlives = e.renderer().CreateOffscreen(90, 160);
    drawSomething(e, outlives->sdl());
  }
  outlives.reset();

  Engine e({.windowWidth = 90, .windowHeight = 160});
  e.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = kBackground;
  auto* sprite = e.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
  sprite->sprite =
      e.renderer().SpriteFromSvg("red",
                                 "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                                 "<rect width='4' height='4' fill='#f00'/></svg>");
  // The opposite order: the engine lives on while each target dies at the end of its round. The
  // next renderer may get the same address, so a cache that told renderers apart by pointer alone
  // could hand out a texture of the dead one.
  for (int round = 0; round < 3; ++round) {
    auto target = e.renderer().CreateOffscreen(90, 160);
    e.Render(target->sdl());
    Painter(target->sdl(), e.renderer()).DrawText("Hello", {0, 0, 90, 40}, {.size = 20});
    EXPECT_TRUE(Near(target->ReadPixel(45, 80), kRed)) << "round " << round;
  }
}

// ---- shapes -----------------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  std::function<void(ShapeRenderer&)> setup;
  std::vector<std::pair<int, int>> filled;  // world-space offsets from the centre, pixels
  std::vector<std::pair<int, int>> empty;
  Color fill = kRed;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

// 16 px per unit; offsets are (right, up) in pixels from the world origin.
const ShapeCase kShapes[] = {
    {"Circle",
     [](ShapeRenderer& s) { s.radius = 1; },
     {{0, 0}, {14, 0}, {0, -14}},
     {{12, 12}, {18, 0}}},
    {"Rectangle",
     [](ShapeRenderer& s) {
       s.shape = ShapeKind::kRectangle;
       s.size = {2, 2};
     },
     {{15, 15}, {-15, -15}},
     {{17, 0}, {0, 17}}},
    {"RoundedRectangle",
     [](ShapeRenderer& s) {
       s.shape = ShapeKind::kRoundedRectangle;
       s.size = {2, 2};
       // The radius is 12.8 px, so each corner arc is centred 16 - 12.8 = 3.2 px out on both axes.
       // (15, 15) is about 16.7 px from that centre, beyond the arc and therefore empty.
       s.cornerRadius = 0.8f;
     },
     {{0, 15}, {15, 0}},
     {{15, 15}, {-15, -15}}},
    {"Ring",
     [](ShapeRenderer& s) {
       s.shape = ShapeKind::kRing;
       s.radius = 1;
       s.thickness = 0.25f;
     },
     {{16, 0}, {0, -16}},
     {{0, 0}, {8, 0}, {22, 0}}},
    {"TrianglePointsUp",
     [](ShapeRenderer& s) {
       s.shape = ShapeKind::kPolygon;
       // The apex is 24 px up and the base 24 px down. At 16 px up the triangle reaches 4 px to
       // either side, so (16, 16) is empty; drawn upside down it would reach 20 px there and fill
       // it.
       s.points = {{0, 1.5f}, {-1.5f, -1.5f}, {1.5f, -1.5f}};
     },
     {{0, 20}, {-18, -20}},
     {{16, 16}, {0, 28}}},
    {"LineStrip",
     [](ShapeRenderer& s) {
       s.shape = ShapeKind::kLineStrip;
       s.points = {{-2, 0}, {2, 0}, {2, 2}};
       s.thickness = 0.25f;
     },
     {{-20, 0}, {20, 0}, {32, 20}},
     {{0, 6}, {0, -6}}},
    {"TurnedRectangle",
     [](ShapeRenderer& s) {
       s.shape = ShapeKind::kRectangle;
       s.size = {2, 2};
       // The corners now lie on the axes, 16 × √2 or about 22.6 px out, so (20, 0) becomes filled
       // and (15, 15), inside the unturned square, becomes empty.
       s.transform().localRotation = 45;
     },
     {{20, 0}, {0, -20}},
     {{15, 15}}},
    {"StretchedCircle",
     [](ShapeRenderer& s) {
       s.radius = 1;
       s.transform().localScale = {2, 1};
     },
     {{28, 0}, {-28, 0}},
     {{0, 20}}},
    {"ChildOfMovedParent",
     [](ShapeRenderer& s) {
       GameObject* parent = s.engine().CreateObject("Parent");
       parent->transform().localPosition = {1, 1};
       parent->transform().localRotation = 90;
       s.transform().SetParent(&parent->transform());
       // Assigned after SetParent, so it is relative to the parent. If the parent's turn were
       // ignored, the circle would land at (2, 1), the empty sample (32, 16).
       s.transform().localPosition = {1, 0};  // turned with the parent: (1, 2) in the world
       s.radius = 0.25f;
     },
     {{16, 32}},
     {{32, 16}, {0, 0}}},
};

class Shapes : public RenderFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, CoverWhatTheirGeometrySays) {
  AddCamera();
  ShapeRenderer* shape = AddShape(ShapeKind::kCircle, GetParam().fill);
  GetParam().setup(*shape);
  Render();
  for (auto [dx, dy] : GetParam().filled) {
    // Offsets count upwards as the world does while pixel rows count downwards, hence the minus on
    // dy.
    Color c = Pixel(kCentreX + dx, kCentreY - dy);
    EXPECT_TRUE(Near(c, GetParam().fill)) << "(" << dx << ", " << dy << ") " << Describe(c);
  }
  for (auto [dx, dy] : GetParam().empty) {
    Color c = Pixel(kCentreX + dx, kCentreY - dy);
    EXPECT_TRUE(Near(c, kBackground)) << "(" << dx << ", " << dy << ") " << Describe(c);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Shapes, ::testing::ValuesIn(kShapes),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RenderSystemTest, OutlinesSitInsideTheEdgeAndOpacityFadesBoth) {
  AddCamera();
  ShapeRenderer* box = AddShape(ShapeKind::kRectangle, kRed);
  box->size = {2, 2};
  box->outlineColor = kBlue;
  // The box edge is 16 px out, so the band covers 12 to 16 px. The sample at 14 hits it, and
  // background at 18 shows that it does not grow outwards.
  box->outlineWidth = 0.25f;  // 4 px
  Render();
  EXPECT_TRUE(Near(Pixel(kCentreX, kCentreY), kRed));
  EXPECT_TRUE(Near(Pixel(kCentreX + 14, kCentreY), kBlue));
  EXPECT_TRUE(Near(Pixel(kCentreX + 18, kCentreY), kBackground));
  // The fill also lies under the outline and each is blended on its own: red over black gives 0.5,
  // then blue halves that to 0.25 and adds 0.5 of its own.
  box->SetAlpha(0.5f);
  Render();
  EXPECT_TRUE(Near(Pixel(kCentreX, kCentreY), {0.5f, 0, 0, 1}, 0.05f));
  // Half blue over half red over black.
  EXPECT_TRUE(Near(Pixel(kCentreX + 14, kCentreY), {0.25f, 0, 0.5f, 1}, 0.05f));
}

// ---- the painter directly ----------------------------------------------------------------------

TEST_F(RenderSystemTest, PainterClipsTintsAndColoursTrianglesPerVertex) {
  Painter painter(target->sdl(), e.renderer());
  Rect clip{0, 0, 45, 160};
  painter.SetClip(&clip);
  painter.SetTint({1, 0, 0, 1});
  painter.FillRect({10, 10, 70, 20}, colors::kWhite);
  // Clip and tint stay in force for later calls, so both are lifted here; otherwise they would cut
  // and redden the triangle.
  painter.SetClip(nullptr);
  painter.SetTint(colors::kWhite);
  const Vec2 tri[3] = {{0, 100}, {90, 100}, {0, 160}};
  const Color cols[3] = {kGreen, kGreen, kBlue};
  painter.FillTriangles(tri, cols);
  Rect empty{10, 10, 0, 0};
  // A zero-sized clip is not the same as a null one: null lifts clipping, zero size hides
  // everything.
  painter.SetClip(&empty);
  painter.FillRect({0, 40, 90, 20}, kYellow);  // an empty clip shows nothing
  EXPECT_TRUE(Near(Pixel(20, 20), kRed));
  EXPECT_FALSE(Near(Pixel(60, 20), kRed)) << "drawn outside the clip";
  EXPECT_TRUE(Near(Pixel(5, 101), kGreen, 0.1f));
  Color nearBlue = Pixel(2, 155);
  // At row 155 the bottom corner's share is (155 - 100) / 60, about 0.92, and the rest is green
  // from the top corners.
  EXPECT_GT(nearBlue.b, 0.8f) << Describe(nearBlue);
  EXPECT_FALSE(Near(Pixel(45, 50), kYellow));
}

TEST(Painter, CircleSegmentsGrowWithTheOnScreenRadius) {
  int previous = 0;
  for (float r : {1.0f, 10.0f, 100.0f, 1000.0f}) {
    int n = Painter::CircleSegments(r);
    EXPECT_GE(n, previous);
    // The chord's distance from the arc stays under half a pixel.
    EXPECT_LT(r * (1.0f - std::cos(kPi / n)), 0.5f) << r;
    previous = n;
  }
  // The loop alone would accept one large constant count; this asks for actual growth.
  EXPECT_GT(Painter::CircleSegments(1000.0f), Painter::CircleSegments(10.0f));
}

}  // namespace
}  // namespace engine::testing

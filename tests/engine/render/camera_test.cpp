/*
 * Checks the camera's conversions between world, screen, viewport and window points, the choice of
 * the main camera, and a camera that follows a target. A table of window sizes, viewports,
 * positions and turns feeds the parameterized tests, which build an engine and a camera from the
 * same row. Known point pairs pin the mapping down in both directions, and round trips over a grid
 * then show that the conversions undo each other. The plain camera tests set up their own engine,
 * while the follow tests share one engine, target and camera and move them on frame by frame.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// Compares each axis on its own, so the tolerance bounds a square, not a distance. A failure is
// reported at these lines and not at the caller's.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct CameraCase {
  const char* name;
  int windowWidth, windowHeight;
  // Fractions of the game area with y running down: {0, 0.5, 1, 0.5} is the bottom half.
  Rect viewport;
  Vec2 position;
  // Degrees, counterclockwise. At 90 the camera's up is world -x, so in the letterboxed case (-1,
  // 1), two units from the camera at 120 px per unit, lands 240 px above the viewport's centre
  // (270, 480), at (270, 240).
  float rotation;
  // Half the height of the view in world units. Size 5 on 960 px gives 96 px per unit, so the
  // right edge, 270 px from the centre, is 2.8125 units away.
  float orthographicSize;
  // Two world points and where they must land on the screen (game-area pixels).
  Vec2 worldA, screenA;
  Vec2 worldB, screenB;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const CameraCase& c, std::ostream* os) {
  *os << c.name;
}

// 540×960 is exactly the reference aspect; 800×960 letterboxes the game area 130 px from the left.
const CameraCase kCameraCases[] = {
    {"FullScreen",
     540,
     960,
     {0, 0, 1, 1},
     {0, 0},
     0,
     5,
     {0, 5},
     {270, 0},
     {2.8125f, 0},
     {540, 480}},
    {"BottomHalfMoved",
     540,
     960,
     {0, 0.5f, 1, 0.5f},
     {3, -2},
     0,
     4,
     {3, 2},
     {270, 480},
     {7.5f, -2},
     {540, 720}},
    // Player 2's half: turned 180°, so world "up" points at the middle of the device.
    {"TopHalfTurned180",
     540,
     960,
     {0, 0, 1, 0.5f},
     {0, 10},
     180,
     4,
     {0, 14},
     {270, 480},
     {4.5f, 10},
     {0, 240}},
    {"LetterboxedQuarterTurned90",
     800,
     960,
     {0.25f, 0.25f, 0.5f, 0.5f},
     {1, 1},
     90,
     2,
     {-1, 1},
     {270, 240},
     {1, 2.125f},
     {405, 480}},
};

class CameraMath : public ::testing::TestWithParam<CameraCase> {
 protected:
  // The caller passes the engine in because its window size comes from the case and must be set
  // when the engine is built.
  Camera* Make(Engine& e) {
    const CameraCase& c = GetParam();
    GameObject* obj = e.CreateObject("Camera");
    obj->transform().localPosition = c.position;
    obj->transform().localRotation = c.rotation;
    auto* cam = obj->AddComponent<Camera>();
    cam->viewport = c.viewport;
    cam->orthographicSize = c.orthographicSize;
    return cam;
  }
};

TEST_P(CameraMath, MapsKnownPointsBothWays) {
  const CameraCase& c = GetParam();
  Engine e({.windowWidth = c.windowWidth, .windowHeight = c.windowHeight});
  Camera* cam = Make(e);
  ExpectNear(cam->WorldToScreenPoint(c.worldA), c.screenA);
  ExpectNear(cam->WorldToScreenPoint(c.worldB), c.screenB);
  // The same pairs read backwards, so a mistake shared by both directions cannot cancel out as it
  // could in a round trip.
  ExpectNear(cam->ScreenToWorldPoint(c.screenA), c.worldA);
  ExpectNear(cam->ScreenToWorldPoint(c.screenB), c.worldB);
  // The viewport's centre is the camera's position.
  ExpectNear(cam->ScreenToWorldPoint(cam->pixelRect().Center()), c.position);
}

TEST_P(CameraMath, RoundTripsAGridOfPoints) {
  Engine e({.windowWidth = GetParam().windowWidth, .windowHeight = GetParam().windowHeight});
  Camera* cam = Make(e);
  for (float x = -7; x <= 7; x += 3.5f) {
    // Steps of 3.5 are exact in a float, so the loops do reach 7 and cover 25 points, many of them
    // outside the view; the conversions must not clamp.
    for (float y = -7; y <= 7; y += 3.5f) {
      ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint({x, y})), {x, y});
      // Starts from screen points between -280 and 280 px. Errors here are in pixels, many to a
      // world unit, hence the wider tolerance.
      ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint({x * 40, y * 40})),
                 {x * 40, y * 40}, 1e-2f);
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint({x, y})), {x, y});
    }
  }
}

TEST_P(CameraMath, WindowTransformIsScreenPlusGameAreaOffset) {
  Engine e({.windowWidth = GetParam().windowWidth, .windowHeight = GetParam().windowHeight});
  Camera* cam = Make(e);
  // Screen points count from the game area's corner, window points from the window's. The two
  // differ only in the 800×960 case, by (130, 0).
  Vec2 offset = e.screen().gameRect().Min();
  for (Vec2 p : {Vec2{0, 0}, Vec2{1.5f, -2}, Vec2{-3, 4}}) {
    ExpectNear(cam->WorldToWindowTransform().Apply(p), cam->WorldToScreenPoint(p) + offset);
  }
}

TEST_P(CameraMath, RayStartsUnderThePointAndRunsAlongTheViewAxis) {
  Engine e({.windowWidth = GetParam().windowWidth, .windowHeight = GetParam().windowHeight});
  Camera* cam = Make(e);
  Vec2 screen{100, 300};
  Ray ray = cam->ScreenPointToRay(screen);
  ExpectNear(ray.origin, cam->ScreenToWorldPoint(screen));
  // The view axis is perpendicular to the 2D world, so any distance along the ray gives the same x
  // and y.
  ExpectNear(ray.GetPoint(110.0f), ray.origin);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CameraMath, ::testing::ValuesIn(kCameraCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Each player's camera shows their half; "up" in the world points away from the player holding
// that end of the device: to the top edge for player 1, to the middle of the device for player 2.
struct PlayerHalfCase {
  int player;
  Rect viewport;
  float rotation;
  Vec2 centre;     // screen point of the camera's position
  Vec2 oneUnitUp;  // screen point one world unit above it
};

TEST(Camera, ShowPlayerHalfPicksTheHalfAndTurnsTheFarPlayer) {
  const PlayerHalfCase cases[] = {
      {1, {0, 0.5f, 1, 0.5f}, 0, {270, 720}, {270, 672}},
      {2, {0, 0, 1, 0.5f}, 180, {270, 240}, {270, 288}},
  };
  for (const PlayerHalfCase& c : cases) {
    // Names the player in a failure message, since both cases run through the same lines.
    SCOPED_TRACE(c.player);
    Engine e({.windowWidth = 540, .windowHeight = 960});
    auto* cam = e.CreateObject("Camera")->AddComponent<Camera>();
    cam->transform().localPosition = {3, 7};
    cam->ShowPlayerHalf(c.player);
    EXPECT_EQ(cam->viewport, c.viewport);
    EXPECT_EQ(Camera::PlayerViewport(c.player), c.viewport);
    EXPECT_FLOAT_EQ(cam->transform().rotation(), c.rotation);
    ExpectNear(cam->transform().position(), {3, 7});
    // 480 px high for 10 units: 48 px per unit.
    ExpectNear(cam->WorldToScreenPoint({3, 7}), c.centre);
    // Player 1 sees this point 48 px higher, 720 to 672; for player 2 the half turn puts it 48 px
    // lower, 240 to 288.
    ExpectNear(cam->WorldToScreenPoint({3, 8}), c.oneUnitUp);
    ExpectNear(cam->ScreenPointToRay(c.oneUnitUp).origin, {3, 8});
  }
}

TEST(Camera, ViewportPointsAreFractionsOfTheViewFromItsTopLeft) {
  Engine e({.windowWidth = 540, .windowHeight = 960});
  auto* cam = e.CreateObject("Camera")->AddComponent<Camera>();
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f}), {0, 0});
  // Viewport y runs down while world y runs up, so the corner (0, 0) has the positive world y.
  ExpectNear(cam->ViewportToWorldPoint({0, 0}), {-2.8125f, 5});
  ExpectNear(cam->ViewportToWorldPoint({1, 1}), {2.8125f, -5});
  ExpectNear(cam->halfExtents(), {2.8125f, 5});
}

TEST(Camera, FollowsTheResizedWindow) {
  Engine e({.windowWidth = 540, .windowHeight = 960});
  auto* cam = e.CreateObject("Camera")->AddComponent<Camera>();
  InputEvent resize{.type = InputEvent::Type::kResize, .width = 1080, .height = 1920};
  // The resize arrives as an input event, so a frame has to run before the camera can show it:
  // 1920 px over 10 units is 192 px per unit.
  e.RunFrame(1.0 / 60, {resize});
  ExpectNear(cam->WorldToScreenPoint({0, 5}), {540, 0});
  EXPECT_NEAR(cam->pixelsPerUnit(), 192.0f, 1e-3f);
}

TEST(Camera, MainCameraPrefersTheTagThenDepth) {
  Engine e;
  auto* front = e.CreateObject("Front")->AddComponent<Camera>();
  front->depth = 2;
  auto* back = e.CreateObject("Back")->AddComponent<Camera>();
  back->depth = -1;
  EXPECT_EQ(e.renderer().mainCamera(), back);
  // Asserted, not expected, because front() on an empty list is undefined.
  ASSERT_EQ(e.renderer().cameras().size(), 2u);
  EXPECT_EQ(e.renderer().cameras().front(), back);
  // The lower depth won so far; the tag now outranks it although this camera's depth is the higher
  // one.
  front->gameObject().tag = "MainCamera";
  EXPECT_EQ(e.renderer().mainCamera(), front);
  // An inactive object loses its claim even with the tag, and the choice falls back to the other
  // camera.
  front->gameObject().SetActive(false);
  EXPECT_EQ(e.renderer().mainCamera(), back);
}

class Follow : public ::testing::Test {
 protected:
  Follow() {
    target = e.CreateObject("Target");
    camera = e.CreateObject("Camera");
    camera->AddComponent<Camera>();
    follow = camera->AddComponent<CameraFollow>();
    follow->target = &target->transform();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60, {});
  }
  Engine e;
  GameObject* target;
  GameObject* camera;
  CameraFollow* follow;
};

TEST_F(Follow, SnapsToTheTargetPlusOffsetAfterItMoves) {
  follow->offset = {0, 1};
  Frames(1);
  ExpectNear(camera->transform().position(), {0, 1});
  target->transform().localPosition = {5, -2};
  // No smoothTime is set here, so one frame must carry the camera all the way: (5, -2) plus (0,
  // 1).
  Frames(1);
  ExpectNear(camera->transform().position(), {5, -1});
}

TEST_F(Follow, KeepsTheOffsetItStartedWith) {
  camera->transform().localPosition = {2, 3};
  target->transform().localPosition = {1, 1};
  follow->keepStartOffset = true;
  // This first frame fixes the offset at (2, 3) - (1, 1) = (1, 2), so both positions must be set
  // before it. The target at (4, 4) then puts the camera at (5, 6).
  Frames(1);
  target->transform().localPosition = {4, 4};
  Frames(1);
  ExpectNear(camera->transform().position(), {5, 6});
}

TEST_F(Follow, SmoothingApproachesOverGameTimeAndHoldsWhilePaused) {
  follow->smoothTime = 0.25f;
  Frames(1);  // the first frame has no length
  target->transform().localPosition = {10, 0};
  Frames(1);
  float afterOne = camera->transform().position().x;
  EXPECT_GT(afterOne, 0.0f);
  EXPECT_LT(afterOne, 10.0f);
  e.time().SetTimeScale(0.0f);
  // Half a second of frames at time scale 0 must add no movement, since smoothing runs on scaled
  // time.
  Frames(30);
  EXPECT_FLOAT_EQ(camera->transform().position().x, afterOne);
  e.time().SetTimeScale(1.0f);
  // Two seconds is eight times smoothTime, long enough to close the gap to within 0.01.
  Frames(120);
  EXPECT_NEAR(camera->transform().position().x, 10.0f, 1e-2f);
}

}  // namespace
}  // namespace engine

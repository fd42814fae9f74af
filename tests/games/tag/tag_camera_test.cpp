// Each Tag view follows its runner, but near the fence it stops short of showing more than a
// strip of grass beyond it; at the player's own edge it may go as far past as the controls cover,
// so that a runner at that fence still stands above the stick. On the real scene, both modes.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "tag_fixture.h"

namespace testing_support {
namespace {

// The fence's outer edge, world units, and the grass a view may show beyond it.
constexpr float kFenceX = 15.8f, kFenceY = 21.8f, kPast = 1.2f;

struct View {
  float left, right, bottom, top;  // world units
  float halfH;
  float canvasH;  // canvas units the view fills
  float centreY;  // canvas y of its centre
};

View ViewOf(const engine::Camera& cam) {
  const engine::Vec2 c = cam.transform().position();
  const float canvasH = 1920.0f * cam.viewport.h;
  const float halfH = cam.orthographicSize;
  const float halfW = halfH * 1080.0f * cam.viewport.w / canvasH;
  // Viewport y counts from the top of the screen.
  const float centreY = 1920.0f * (cam.viewport.y + cam.viewport.h * 0.5f);
  return {c.x - halfW, c.x + halfW, c.y - halfH, c.y + halfH, halfH, canvasH, centreY};
}

class TagCameraTest : public TagTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TagCameraTest, TheViewStaysOnThePlaygroundAndTheRunnerAboveItsStick) {
  Start(GetParam());
  const bool two = std::string(GetParam()) == "players2";
  ClearBoots();
  for (int player = 1; player <= (two ? 2 : 1); ++player) {
    SCOPED_TRACE(player);
    engine::Camera* cam = runner(player)->cameraPlayer;
    ASSERT_NE(cam, nullptr);
    // In the middle the view follows at its offset.
    Put(player, {0.0f, 0.0f});
    Frames(2);
    const engine::Vec2 offset = cam->transform().position() - Pos(player);
    for (const engine::Vec2 at :
         {engine::Vec2{-14.5f, -20.5f}, engine::Vec2{14.5f, -20.5f}, engine::Vec2{-14.5f, 20.5f},
          engine::Vec2{14.5f, 20.5f}, engine::Vec2{0.0f, 20.5f}, engine::Vec2{0.0f, -20.5f}}) {
      SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
      Put(player, at);
      Frames(2);
      const View v = ViewOf(*cam);
      const engine::Vec2 r = Pos(player);
      EXPECT_GE(v.left, -kFenceX - kPast - 0.01f);
      EXPECT_LE(v.right, kFenceX + kPast + 0.01f);
      // The far edge, away from the player: the playground's top for both (player 2's view is
      // turned, and they sit at the top of the screen).
      EXPECT_LE(v.top, kFenceY + kPast + 0.01f);
      EXPECT_TRUE(r.x > v.left && r.x < v.right && r.y > v.bottom && r.y < v.top)
          << "the runner left its own view";
      // Where the runner shows on the screen, in canvas units, against the far edge of its stick's
      // region (less the runner's half width of 30 units: its body may touch the region).
      const float dy = (r.y - cam->transform().position().y) / v.halfH * v.canvasH * 0.5f;
      const float y = player == 1 ? v.centreY - dy : v.centreY + dy;
      if (player == 1) {
        EXPECT_LT(y, 1600.0f - 380.0f + 30.0f) << "the runner is under player 1's stick";
      } else {
        EXPECT_GT(y, 320.0f + 380.0f - 30.0f) << "the runner is under player 2's stick";
      }
    }
    Put(player, {2.0f, -3.0f});
    Frames(2);
    const engine::Vec2 back = cam->transform().position() - Pos(player);
    EXPECT_NEAR(back.x, offset.x, 1e-3f);
    EXPECT_NEAR(back.y, offset.y, 1e-3f) << "away from the fence the view follows at its offset";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, TagCameraTest, ::testing::Values("solo", "players2"));

}  // namespace
}  // namespace testing_support

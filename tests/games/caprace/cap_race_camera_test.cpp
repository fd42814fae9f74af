// Two people on one phone each watch their own cap: player 1's view fills the bottom half and
// follows the blue cap, player 2's the top half (turned) and follows the red one, whichever cap
// was shot. On the real scene.
#include <gtest/gtest.h>

#include "cap_race_fixture.h"
#include "engine/render/camera.h"

namespace testing_support {
namespace {

TEST_F(CapRaceTest, EachHalfFollowsItsOwnPlayersCap) {
  Boot("players2");
  PlayThroughCountdown();
  ASSERT_NE(cap(1)->camChapa, nullptr);
  ASSERT_NE(cap(2)->camChapa, nullptr);
  ASSERT_NE(cap(1)->camChapa, cap(2)->camChapa);
  EXPECT_GT(cap(1)->camChapa->viewport.y, 0.4f) << "player 1's view is the bottom half";
  EXPECT_LT(cap(2)->camChapa->viewport.y, 0.1f) << "player 2's view is the top half";
  auto follows = [this](int player) {
    const engine::Vec2 d =
        cap(player)->camChapa->transform().position() - cap(player)->transform().position();
    return (d - cap(player)->vMovCamara).Length() < 1e-3f;
  };
  // Player 1 shoots alone: only the blue cap moves, and each view stays on its own cap.
  const engine::Vec2 red = cap(2)->transform().position();
  Drag(1, {540.0f, 1300.0f}, {540.0f, 1450.0f});
  ASSERT_TRUE(RunUntilReady(1));
  EXPECT_GT((cap(1)->transform().position() - red).Length(), 1.0f) << "the blue cap moved off";
  EXPECT_TRUE(follows(1));
  EXPECT_TRUE(follows(2));
  // Then player 2 (pulling towards themselves, up the screen).
  const engine::Vec2 before = cap(2)->transform().position();
  Drag(2, {540.0f, 600.0f}, {540.0f, 420.0f});
  ASSERT_TRUE(RunUntilReady(2));
  EXPECT_GT((cap(2)->transform().position() - before).Length(), 1.0f) << "the red cap moved";
  EXPECT_TRUE(follows(1));
  EXPECT_TRUE(follows(2));
}

}  // namespace
}  // namespace testing_support

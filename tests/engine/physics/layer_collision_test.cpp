/*
 * Checks that a pair of layers can be told not to touch, and that contacts end or start when a
 * layer or the pair settings change while the bodies stay put. Contacts show up as lines in the
 * fixture's `log` after a few frames; queries go by their own mask and ignore the pair settings.
 */
#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr int kPickUps = 8;

bool Has(const std::vector<std::string>& log, const std::string& line) {
  return std::count(log.begin(), log.end(), line) == 1;
}

TEST_F(PhysicsTest, IgnoredLayersNeverMeetWhileOtherLayersStillDo) {
  // Only the pair (8, 8) is ignored; the zone stays on layer 0, so both balls may still meet it.
  e.physics().IgnoreLayerCollision(kPickUps, kPickUps);
  EXPECT_TRUE(e.physics().GetIgnoreLayerCollision(kPickUps, kPickUps));
  EXPECT_FALSE(e.physics().GetIgnoreLayerCollision(kPickUps, 0));
  // Two trigger balls on one spot, and a plain zone over both.
  for (const char* name : {"a", "b"}) {
    Rigidbody2D* ball = Ball(name, {0, 0});
    ball->gravityScale = 0.0f;
    ball->gameObject().layer = kPickUps;
    ball->GetComponent<CircleCollider2D>()->isTrigger = true;
    Listen(&ball->gameObject());
  }
  Listen(&Wall("zone", {0, 0}, {4, 4}, "Zone", true)->gameObject());
  Frames(3);
  // Two lines from the balls and two from the zone; a contact between the balls would add more.
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(Has(log, "a enter zone/Zone"));
  EXPECT_TRUE(Has(log, "b enter zone/Zone"));
  EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l == "a enter b/Untagged" || l == "b enter a/Untagged";
  }));
  // Queries still see the ignored layer.
  EXPECT_NE(e.physics().OverlapPoint({0, 0}, 1u << kPickUps), nullptr);
}

TEST_F(PhysicsTest, ChangingALayerOrThePairsEndsAndStartsContacts) {
  Rigidbody2D* ball = Ball("ball", {0, 0});
  ball->gravityScale = 0.0f;
  Listen(&ball->gameObject());
  Wall("zone", {0, 0}, {4, 4}, "Zone", true);
  // No effect yet, as the ball is still on layer 0.
  e.physics().IgnoreLayerCollision(kPickUps, 0);
  Frames(2);
  ASSERT_EQ(log, (std::vector<std::string>{"ball enter zone/Zone"}));

  ball->gameObject().layer = kPickUps;  // now it may not meet the zone: the contact ends
  Frames(2);
  EXPECT_EQ(log.back(), "ball exit zone/Zone");
  e.physics().IgnoreLayerCollision(kPickUps, 0, false);  // allowed again: it starts again
  Frames(2);
  EXPECT_EQ(log.back(), "ball enter zone/Zone");
  e.physics().IgnoreLayerCollision(kPickUps, 0);
  Frames(2);
  EXPECT_EQ(log.back(), "ball exit zone/Zone");
  e.physics().ResetLayerCollisions();
  EXPECT_FALSE(e.physics().GetIgnoreLayerCollision(kPickUps, 0));
  Frames(2);
  EXPECT_EQ(log.back(), "ball enter zone/Zone");
  // One line per change: enter, exit, enter, exit, enter, with no repeats in between.
  EXPECT_EQ(log.size(), 5u);
  // Layers outside 0..31 are no pair at all.
  e.physics().IgnoreLayerCollision(-1, 40);
  EXPECT_FALSE(e.physics().GetIgnoreLayerCollision(-1, 40));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace physics_test

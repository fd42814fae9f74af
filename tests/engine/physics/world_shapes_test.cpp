#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

bool HasPoint(const std::vector<Vec2>& polygon, Vec2 p) {
  return std::any_of(polygon.begin(), polygon.end(),
                     [p](Vec2 q) { return Vec2::Distance(p, q) < 1e-4f; });
}

TEST_F(PhysicsTest, WorldShapesFollowPoseScaleAndOffsetAndVanishWhenInactive) {
  // A 2 × 1 box offset by (1, 0), on an object at (3, 4) turned 90° and scaled by 2.
  GameObject* o = Object("box", {3, 4});
  o->transform().localRotation = 90;
  o->transform().localScale = {2, 2};
  auto* box = o->AddComponent<BoxCollider2D>(Vec2{2, 1});
  box->offset = {1, 0};
  auto* circle = Object("ball", {-2, 0})->AddComponent<CircleCollider2D>(0.75f);

  Collider2D::Shapes shapes = box->WorldShapes();
  ASSERT_TRUE(shapes.circles.empty());
  ASSERT_EQ(shapes.polygons.size(), 1u);
  // Local x 0..2 (offset 1 ± 1), y ±0.5, scaled by 2, turned to point up, moved to (3, 4).
  for (Vec2 corner : {Vec2{4, 4}, Vec2{2, 4}, Vec2{4, 8}, Vec2{2, 8}})
    EXPECT_TRUE(HasPoint(shapes.polygons[0], corner)) << corner.x << ", " << corner.y;

  // Moved by code and not stepped yet: the shapes already follow.
  circle->transform().SetPosition({-2, 5});
  Collider2D::Shapes round = circle->WorldShapes();
  ASSERT_EQ(round.circles.size(), 1u);
  EXPECT_EQ(round.circles[0].center, (Vec2{-2, 5}));
  EXPECT_FLOAT_EQ(round.circles[0].radius, 0.75f);

  o->SetActive(false);
  EXPECT_TRUE(box->WorldShapes().polygons.empty());
}

}  // namespace
}  // namespace physics_test

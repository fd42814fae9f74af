/*
 * Checks raycasts and overlap tests against known boxes, and how colliders build their shapes from
 * scale, outline and size. The query tests share a row of four boxes on the x axis, so expected
 * distances are differences between face positions. Many checks run no frame after an edit,
 * because queries must see changes made by code since the last step. The last tests use the plain
 * fixture and its `errors` list for scaled, concave and unusable shapes.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

/// Unit boxes along the x axis: A (x 2, ignore-raycast layer), B (x 4, default layer),
/// C (x 6, layer 8, in the default mask too) and the trigger T (x 8, default layer).
class Queries : public PhysicsTest {
 protected:
  // Layers are assigned after the colliders exist and no frame follows, so the queries have to
  // pick up the change themselves. The faces lie at 1.5 and 2.5 for A, 3.5 and 4.5 for B, 5.5 and
  // 6.5 for C, 7.5 and 8.5 for T.
  Queries() {
    a = Wall("A", {2, 0}, {1, 1});
    a->gameObject().layer = layers::kIgnoreRaycast;
    b = Wall("B", {4, 0}, {1, 1});
    c = Wall("C", {6, 0}, {1, 1});
    c->gameObject().layer = 8;
    t = Wall("T", {8, 0}, {1, 1}, "Untagged", true);
  }
  BoxCollider2D* a;
  BoxCollider2D* b;
  BoxCollider2D* c;
  BoxCollider2D* t;
};

// One ray and its nearest hit; expectedDistance is not read when a miss is expected.
struct RayCase {
  const char* name;
  Vec2 origin;
  Vec2 direction;
  float distance;
  unsigned mask;
  bool hitTriggers;
  const char* expected;  // object name, "" for no hit
  float expectedDistance;
};

class Rays : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, NearestHit) {
  const RayCase& rc = GetParam();
  auto hit = e.physics().Raycast(rc.origin, rc.direction, rc.distance, rc.mask, rc.hitTriggers);
  if (std::string(rc.expected).empty()) {
    // The message is evaluated only when the check fails, which is when there is a hit to
    // dereference.
    EXPECT_FALSE(hit.has_value()) << hit->collider->gameObject().name;
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, rc.expected);
  EXPECT_NEAR(hit->distance, rc.expectedDistance, 1e-4f);
  // Distances are in world units along the unit direction, so a direction of (10, 0) with distance
  // 5 still meets B at 3.5.
  Vec2 dir = rc.direction.Normalized();
  Vec2 expectedPoint = rc.origin + dir * rc.expectedDistance;
  EXPECT_NEAR(hit->point.x, expectedPoint.x, 1e-4f);
  EXPECT_NEAR(hit->point.y, expectedPoint.y, 1e-4f);
  if (rc.expectedDistance == 0.0f) {
    EXPECT_EQ(hit->normal, -dir) << "started inside: the normal faces back along the ray";
  } else {
    EXPECT_NEAR(Vec2::Dot(hit->normal, dir), -1.0f, 1e-4f);
  }
  // The fraction is hit distance over ray length, for example 3.5 / 5 = 0.7; an unlimited ray
  // reports 0.
  float fraction = std::isinf(rc.distance) ? 0.0f : rc.expectedDistance / rc.distance;
  EXPECT_NEAR(hit->fraction, fraction, 1e-4f);
}

const unsigned kDefault = layers::kDefaultRaycastMask;

// Rays that start inside a box expect distance 0 unless the mask or trigger flag excludes that
// box; then they go on to the next one. From (4, 0) with only layer 8 asked for, B is passed over
// and C is hit at 5.5 - 4 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, Rays,
    ::testing::Values(
        RayCase{
            "default_mask_skips_ignore_raycast", {0, 0}, {1, 0}, kInf, kDefault, true, "B", 3.5f},
        RayCase{"ignore_raycast_layer_when_asked",
                {0, 0},
                {1, 0},
                kInf,
                1u << layers::kIgnoreRaycast,
                true,
                "A",
                1.5f},
        RayCase{"all_layers", {0, 0}, {1, 0}, kInf, layers::kAllMask, true, "A", 1.5f},
        RayCase{"one_layer", {0, 0}, {1, 0}, kInf, 1u << 8, true, "C", 5.5f},
        RayCase{"empty_mask", {0, 0}, {1, 0}, kInf, 0u, true, "", 0},
        RayCase{"too_short", {0, 0}, {1, 0}, 3.4f, kDefault, true, "", 0},
        RayCase{"just_long_enough", {0, 0}, {1, 0}, 3.6f, kDefault, true, "B", 3.5f},
        RayCase{"direction_is_normalised", {0, 0}, {10, 0}, 5.0f, kDefault, true, "B", 3.5f},
        RayCase{"start_inside", {4, 0}, {1, 0}, kInf, kDefault, true, "B", 0},
        RayCase{"start_inside_zero_direction", {4.2f, 0.2f}, {0, 0}, kInf, kDefault, true, "B", 0},
        RayCase{"zero_direction_outside", {3, 0}, {0, 0}, kInf, kDefault, true, "", 0},
        RayCase{"start_inside_masked_out", {4, 0}, {1, 0}, kInf, 1u << 8, true, "C", 1.5f},
        RayCase{"start_inside_ignore_layer", {2, 0}, {1, 0}, kInf, kDefault, true, "B", 1.5f},
        RayCase{"trigger_hit", {7, 0}, {1, 0}, kInf, kDefault, true, "T", 0.5f},
        RayCase{"trigger_skipped", {7, 0}, {1, 0}, kInf, kDefault, false, "", 0},
        RayCase{"start_inside_trigger_skipped", {8, 0}, {-1, 0}, kInf, kDefault, false, "C", 1.5f},
        RayCase{"layer_8_left_out", {8, 0}, {-1, 0}, kInf, kDefault & ~(1u << 8), false, "B", 3.5f},
        RayCase{"backwards", {10, 0}, {-1, 0}, kInf, kDefault, true, "T", 1.5f},
        RayCase{"miss_above", {0, 1}, {1, 0}, kInf, layers::kAllMask, true, "", 0}),
    RowName());

TEST_F(Queries, RaycastAllNearestFirstWithStartInsideAtZero) {
  // Rounding to hundredths allows the pairs to be compared exactly despite float error.
  auto names = [](const std::vector<RaycastHit2D>& hits) {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& h : hits)
      out.emplace_back(h.collider->gameObject().name, std::round(h.distance * 100) / 100);
    return out;
  };
  using Hits = std::vector<std::pair<std::string, float>>;
  EXPECT_EQ(names(e.physics().RaycastAll({0, 0}, {1, 0}, kInf, layers::kAllMask)),
            (Hits{{"A", 1.5f}, {"B", 3.5f}, {"C", 5.5f}, {"T", 7.5f}}));
  EXPECT_EQ(names(e.physics().RaycastAll({4, 0}, {1, 0})),
            (Hits{{"B", 0}, {"C", 1.5f}, {"T", 3.5f}}));
  EXPECT_EQ(names(e.physics().RaycastAll({4, 0}, {1, 0}, kInf, 1u << 8)), (Hits{{"C", 1.5f}}));
  // The ray ends at 5, short of C's face at 5.5, and the default mask leaves out A.
  EXPECT_EQ(names(e.physics().RaycastAll({0, 0}, {1, 0}, 5.0f)), (Hits{{"B", 3.5f}}));
  EXPECT_EQ(names(e.physics().RaycastAll({4, 0}, {0, 0})), (Hits{{"B", 0}}));
}

TEST_F(Queries, OverlapPointAndCircle) {
  EXPECT_EQ(e.physics().OverlapPoint({4.4f, 0.4f}), b);
  EXPECT_EQ(e.physics().OverlapPoint({4.6f, 0}), nullptr);
  EXPECT_EQ(e.physics().OverlapPoint({2, 0}), nullptr) << "ignore-raycast layer";
  EXPECT_EQ(e.physics().OverlapPoint({2, 0}, layers::kAllMask), a);
  EXPECT_EQ(e.physics().OverlapPoint({8, 0}, layers::kAllMask, false), nullptr);
  // The gap between B and C runs from 4.5 to 5.5: radius 0.4 fits inside it, 0.6 reaches both.
  EXPECT_EQ(e.physics().OverlapCircle({5, 0}, 0.4f), nullptr);
  EXPECT_EQ(e.physics().OverlapCircle({5, 0}, 0.6f, 1u << 8), c);
  auto both = e.physics().OverlapCircleAll({5, 0}, 0.6f, layers::kAllMask);
  EXPECT_EQ(both.size(), 2u);
  EXPECT_NE(std::find(both.begin(), both.end(), b), both.end());
  EXPECT_NE(std::find(both.begin(), both.end(), c), both.end());
}

// No frame runs in this test, so each query must take over the edits first, and an object marked
// for destruction must already be hidden from it.
TEST_F(Queries, SeeCodeMovesEditsAndDestroysWithoutAStep) {
  b->transform().localPosition = {4, 3};
  EXPECT_EQ(e.physics().OverlapPoint({4, 3}), b);
  EXPECT_EQ(e.physics().Raycast({0, 0}, {1, 0})->collider, c) << "B moved away";

  auto* ring = Object("ring", {10, 5})->AddComponent<CircleCollider2D>();
  ring->radius = 2;  // edited after AddComponent
  EXPECT_NEAR(e.physics().Raycast({0, 5}, {1, 0})->distance, 8.0f, 1e-4f);

  e.Destroy(&c->gameObject());
  EXPECT_EQ(e.physics().Raycast({0, 0}, {1, 0})->collider, t) << "C is destroyed this frame";
}

TEST_F(PhysicsTest, CollidersTakeTheWorldScale) {
  GameObject* parent = Object("parent", {0, 0});
  parent->transform().localScale = {3, 1};
  GameObject* boxObject = e.CreateObject("box", parent);
  boxObject->AddComponent<BoxCollider2D>(Vec2{1, 1});
  GameObject* ballObject = Object("ball", {10, 0});
  ballObject->transform().localScale = {2, 0.5f};
  ballObject->AddComponent<CircleCollider2D>(0.5f)->offset = {0.5f, 0};

  // The parent's scale stretches the box to -1.5..1.5 in x and leaves it at -0.5..0.5 in y.
  EXPECT_NE(e.physics().OverlapPoint({1.4f, 0}), nullptr);
  EXPECT_EQ(e.physics().OverlapPoint({0, 0.6f}), nullptr);
  // Circle: centre at the scaled offset (11, 0), radius 0.5 × the larger axis (2).
  EXPECT_NEAR(e.physics().Raycast({20, 0}, {-1, 0})->distance, 8.0f, 1e-4f);

  ballObject->transform().localScale = {1, 1};  // the shape follows a scale change
  // Now the centre is at 10.5 and the radius 0.5, so the near edge is at 11 and the ray travels 20
  // - 11 = 9.
  EXPECT_NEAR(e.physics().Raycast({20, 0}, {-1, 0})->distance, 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, ConcavePolygonKeepsItsNotchAndBadShapesAreReported) {
  auto* u = Object("u", {0, 0})
                ->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-1, -1},
                                                                    {1, -1},
                                                                    {1, 1},
                                                                    {0.5f, 1},
                                                                    {0.5f, -0.5f},
                                                                    {-0.5f, -0.5f},
                                                                    {-0.5f, 1},
                                                                    {-1, 1}});
  EXPECT_GT(u->shapeCount(), 1);
  EXPECT_EQ(e.physics().OverlapPoint({0, 0.5f}), nullptr) << "inside the notch";
  EXPECT_EQ(e.physics().OverlapPoint({0.75f, 0.9f}), u);
  EXPECT_EQ(e.physics().OverlapPoint({-0.75f, 0.9f}), u);
  EXPECT_EQ(e.physics().OverlapPoint({0, -0.75f}), u);
  EXPECT_TRUE(errors.empty());

  // `what` also names the object, and the reported error must contain that name.
  struct Bad {
    const char* what;
    std::function<void(GameObject*)> add;
  };
  const Bad bad[] = {
      {"bowtie",
       [](GameObject* o) {
         o->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 1}, {1, 0}, {0, 1}});
       }},
      {"flat",
       [](GameObject* o) {
         o->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}});
       }},
      {"zero_radius", [](GameObject* o) { o->AddComponent<CircleCollider2D>(0.0f); }},
      {"zero_box",
       [](GameObject* o) {
         o->AddComponent<BoxCollider2D>(Vec2{0, 1});
       }},
      {"tiny_box",
       [](GameObject* o) {
         o->AddComponent<BoxCollider2D>(Vec2{0.001f, 0.001f});
       }},
  };
  for (const Bad& row : bad) {
    errors.clear();
    GameObject* o = Object(row.what, {20, 20});
    row.add(o);
    EXPECT_EQ(errors.size(), 1u) << row.what;
    // A failed size check above does not stop the test, so the list may be empty here.
    if (!errors.empty()) {
      EXPECT_NE(errors[0].find(row.what), std::string::npos) << errors[0];
    }
    EXPECT_EQ(o->GetComponent<Collider2D>()->shapeCount(), 0) << row.what;
    Frames(2);
    EXPECT_EQ(errors.size(), 1u) << row.what << ": reported once, not every step";
    e.Destroy(o);
  }
  Frames(1);
  auto* empty = Object("empty", {0, 0})->AddComponent<PolygonCollider2D>();
  EXPECT_EQ(empty->shapeCount(), 0);
  empty->points = {{0, 0}, {1, 0}, {0, 1}};
  Frames(1);
  EXPECT_EQ(empty->shapeCount(), 1) << "points filled in after AddComponent";
  // The one error is left over from the last bad row, since `errors` was not cleared after it.
  EXPECT_EQ(errors.size(), 1u) << "an empty outline is no error";
}

}  // namespace
}  // namespace physics_test

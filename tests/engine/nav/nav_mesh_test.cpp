/*
 * Checks navigation meshes end to end: obstacles and settings go into a build, and the resulting
 * paths, nearest points, polygons and error texts are compared with distances worked out by hand.
 * The table-driven suites build a mesh per row on a 20 × 20 arena, and path clearance is measured
 * against the original obstacle shapes rather than against the mesh itself. Two further tests go
 * through an engine, where colliders are turned into obstacles and a surface component builds the
 * mesh. The last test compares repeated builds from equal and from changed input.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "nav_geometry.h"

namespace nav_test {
namespace {

// A 20 × 20 playground centred on the origin, agent radius 0.5.
const NavMeshSettings kArena{.min = {-10, -10}, .max = {10, 10}, .agentRadius = 0.5f};

// A square pen of four walls around (5, 5): outer side 6, walls 0.5 thick, closed all round.
std::vector<NavObstacle> Pen() {
  // The walls overlap at the corners, so no gap is left there. The hollow inside runs from 2.5 to
  // 7.5 on both axes and the outer faces lie at 2 and 8.
  return {NavObstacle::Box({5, 7.75f}, {6, 0.5f}), NavObstacle::Box({5, 2.25f}, {6, 0.5f}),
          NavObstacle::Box({2.25f, 5}, {0.5f, 6}), NavObstacle::Box({7.75f, 5}, {0.5f, 6})};
}

struct PathCase {
  // Becomes part of the test's name through RowName, so it must be unique in its table and hold
  // only letters, digits and underscores.
  const char* name;
  std::vector<NavObstacle> obstacles;
  Vec2 from;
  Vec2 to;
  NavPath::Status status;
  /// Expected distance from the path's start to `from` (0 unless it starts off the floor).
  float startGap;
  /// Expected distance from the path's end to `to` (0 for a complete path).
  float endGap;
  /// The path must be at least this long (it has to go round something).
  float minLength;
};

class Paths : public ::testing::TestWithParam<PathCase> {};

// One body serves complete and partial paths: the two gaps say how far each end may lie from the
// point asked for. With no obstacles the clearance is infinite, so that check then passes by
// itself and the length and bounds checks carry the row.
TEST_P(Paths, GoRoundObstaclesAndEndAtTheNearestReachablePoint) {
  const PathCase& c = GetParam();
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(kArena, c.obstacles)) << mesh.lastError();
  NavPath path = mesh.FindPath(c.from, c.to);
  ASSERT_EQ(path.status, c.status);
  // Stops the test here if there is no first and last corner to read below.
  ASSERT_GE(path.corners.size(), 2u);
  EXPECT_NEAR(Vec2::Distance(path.corners.front(), c.from), c.startGap, 0.15f);
  EXPECT_NEAR(Vec2::Distance(path.corners.back(), c.to), c.endGap, 0.15f);
  EXPECT_GE(path.Length(), c.minLength);
  // Never through an obstacle, and with the agent's radius to spare (a few cm of rounding).
  EXPECT_GE(Clearance(path.corners, c.obstacles), kArena.agentRadius - 0.05f);
  for (Vec2 p : path.corners) {
    // 9.5 is the arena's half side of 10 less the agent radius of 0.5. No tolerance is needed
    // because the floor's edge is expected further in, at about 9.4.
    EXPECT_TRUE(p.x >= -9.5f && p.x <= 9.5f && p.y >= -9.5f && p.y <= 9.5f)
        << "keeps the radius from the playground's walls: " << p.x << ", " << p.y;
  }
}

// Gaps count from the grown obstacle edge, which lies 0.6 outside the real one. The target at the
// centre of a 2 × 2 box is 1 + 0.6 = 1.6 from the floor; the pen's outer face is 3 from its
// centre, giving 3.6; and a target at x = 15 is 15 - 9.4 = 5.6 away. The start at y = 0.5 leaves
// its box at y = 1.6, a gap of 1.1, and then has 3.4 to go, just above the minimum of 3.3. Minimum
// lengths for detours exceed the straight distance, such as 13 against 12 for the circle.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, Paths,
    ::testing::Values(
        PathCase{"open_floor_is_straight",
                 {},
                 {-5, -5},
                 {5, 5},
                 NavPath::Status::kComplete,
                 0,
                 0,
                 14.14f},
        PathCase{"round_a_wall",
                 {NavObstacle::Box({0, 0}, {2, 12})},
                 {-5, 0},
                 {5, 0},
                 NavPath::Status::kComplete,
                 0,
                 0,
                 15.0f},
        PathCase{"round_a_turned_wall",
                 {NavObstacle::Box({0, 0}, {2, 12}, 45)},
                 {-5, -5},
                 {5, 5},
                 NavPath::Status::kComplete,
                 0,
                 0,
                 16.0f},
        PathCase{"round_a_circle",
                 {NavObstacle::Circle({0, 0}, 3)},
                 {-6, 0},
                 {6, 0},
                 NavPath::Status::kComplete,
                 0,
                 0,
                 13.0f},
        PathCase{"out_of_a_cup",
                 {NavObstacle::Polygon(
                     {{-4, -4}, {4, -4}, {4, 4}, {2, 4}, {2, -2}, {-2, -2}, {-2, 4}, {-4, 4}})},
                 {0, 0},
                 {0, -7},
                 NavPath::Status::kComplete,
                 0,
                 0,
                 15.0f},
        PathCase{"target_inside_an_obstacle",
                 {NavObstacle::Box({5, 0}, {2, 2})},
                 {-5, 0},
                 {5, 0},
                 NavPath::Status::kPartial,
                 0,
                 1.6f,
                 8.0f},
        PathCase{"target_in_a_closed_pen",
                 Pen(),
                 {-5, -5},
                 {5, 5},
                 NavPath::Status::kPartial,
                 0,
                 3.6f,
                 10.0f},
        PathCase{"target_off_the_playground",
                 {},
                 {0, 0},
                 {15, 0},
                 NavPath::Status::kPartial,
                 0,
                 5.6f,
                 9.4f},
        PathCase{"start_inside_an_obstacle_leaves_it",
                 {NavObstacle::Box({0, 0}, {2, 2})},
                 {0, 0.5f},
                 {0, 5},
                 NavPath::Status::kComplete,
                 1.1f,
                 0,
                 3.3f}),
    RowName());

// The reverse of the closed pen row: the start is walled in, so the nearest reachable point to the
// target must be sought on the start's side of the walls. The bounds are the pen's inner faces,
// 2.5 and 7.5.
TEST(NavMesh, PathFromInsideTheClosedPenStaysInIt) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(kArena, Pen())) << mesh.lastError();
  NavPath path = mesh.FindPath({4, 4}, {-5, -5});
  ASSERT_EQ(path.status, NavPath::Status::kPartial);
  Vec2 end = path.corners.back();
  EXPECT_TRUE(end.x > 2.5f && end.x < 7.5f && end.y > 2.5f && end.y < 7.5f)
      << "ends inside the pen: " << end.x << ", " << end.y;
}

struct NearestCase {
  const char* name;
  Vec2 point;
  // The furthest the point may be moved; 1e9 stands for no practical limit on this arena.
  float maxDistance;
  bool found;
  // Read only when `found` is true, so the row without a result leaves it empty.
  Vec2 expected;
};

class Nearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(Nearest, SnapsToTheGrownFloor) {
  const NearestCase& c = GetParam();
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(kArena, {NavObstacle::Circle({0, 0}, 2)})) << mesh.lastError();
  std::optional<Vec2> p = mesh.NearestPoint(c.point, c.maxDistance);
  ASSERT_EQ(p.has_value(), c.found);
  // Without a result there is nothing to dereference below.
  if (!c.found) return;
  // The grown circle is a polygon, so its edge lies up to a few cells off the true circle.
  EXPECT_LE(Vec2::Distance(*p, c.expected), 0.25f) << p->x << ", " << p->y;
  // A snapped point lies on the floor's very edge, and that edge has to count as walkable.
  EXPECT_TRUE(mesh.IsWalkable(*p));
}

// The circle's radius of 2 grows by 0.6 to 2.6, and the arena's wall at 10 moves in to 9.4. From x
// = 12 the floor is therefore 2.6 away, so a limit of 2.0 finds nothing while 2.7 does.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, Nearest,
    ::testing::Values(
        NearestCase{"on_the_floor_stays", {5, 5}, 1e9f, true, {5, 5}},
        NearestCase{"inside_the_circle_to_its_grown_edge", {1, 0}, 1e9f, true, {2.6f, 0}},
        NearestCase{"outside_the_walls_to_the_wall", {12, -3}, 1e9f, true, {9.4f, -3}},
        NearestCase{"too_far_for_the_limit", {12, -3}, 2.0f, false, {}},
        NearestCase{"just_within_the_limit", {12, -3}, 2.7f, true, {9.4f, -3}}),
    RowName());

struct BadBuild {
  const char* name;
  NavMeshSettings settings;
  std::vector<NavObstacle> obstacles;
  // A fragment that the error text must contain, not the whole sentence.
  const char* says;
};

class BadBuilds : public ::testing::TestWithParam<BadBuild> {};

TEST_P(BadBuilds, FailWithASentenceAndAnEmptyMesh) {
  const BadBuild& c = GetParam();
  NavMesh mesh;
  // A good build comes first so that the mesh holds something: the failed build after it must also
  // drop the old floor, which the empty queries below prove.
  ASSERT_TRUE(mesh.Build(kArena, {}));
  EXPECT_FALSE(mesh.Build(c.settings, c.obstacles));
  EXPECT_NE(mesh.lastError().find(c.says), std::string::npos) << mesh.lastError();
  EXPECT_FALSE(mesh.built());
  EXPECT_FALSE(mesh.NearestPoint({0, 0}).has_value());
  EXPECT_FALSE(mesh.FindPath({0, 0}, {1, 1}).found());
  EXPECT_TRUE(mesh.Polygons().empty());
}

// Rows that set only some settings keep the defaults for the rest, so each one breaks a single
// rule. The crossed polygon's edges meet at (1, 1), and a valid circle stands before it to show
// that the message counts obstacles from 0 and names the faulty one.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, BadBuilds,
    ::testing::Values(
        BadBuild{"flat_rectangle", {.min = {0, 0}, .max = {5, 0}}, {}, "rectangle"},
        BadBuild{"zero_cell", {.cellSize = 0}, {}, "cell size"},
        BadBuild{"negative_radius", {.agentRadius = -1}, {}, "radius"},
        BadBuild{"too_many_cells", {.min = {0, 0}, .max = {1000, 10}}, {}, "4000 cells"},
        BadBuild{"agent_wider_than_the_floor", {.min = {0, 0}, .max = {1, 1}}, {}, "no walkable"},
        BadBuild{"floor_all_covered", kArena, {NavObstacle::Box({0, 0}, {30, 30})}, "no walkable"},
        BadBuild{"flat_box", kArena, {NavObstacle::Box({0, 0}, {2, 0})}, "obstacle 0"},
        BadBuild{"zero_circle", kArena, {NavObstacle::Circle({0, 0}, 0)}, "radius above 0"},
        BadBuild{"crossed_polygon",
                 kArena,
                 {NavObstacle::Circle({5, 5}, 1),
                  NavObstacle::Polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}})},
                 "obstacle 1"}),
    RowName());

TEST(NavMesh, PolygonsCoverTheFloorAndLeaveTheObstacleOut) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(kArena, {NavObstacle::Box({0, 0}, {4, 4})}));
  float area = 0;
  for (const auto& poly : mesh.Polygons()) {
    ASSERT_GE(poly.size(), 3u);
    // Summing the cross products of neighbouring corners, with the last wrapping to the first,
    // gives twice the signed area. It is positive only for counter-clockwise order, so one sum
    // checks both winding and size. The total should come to about 353.4 - 27.0 = 326.4.
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i)
      twice += Vec2::Cross(poly[i], poly[(i + 1) % poly.size()]);
    EXPECT_GT(twice, 0.0f) << "counter-clockwise";
    area += twice / 2;
  }
  // Walls and box grow by the radius rounded up to cells plus one cell, 0.6: an 18.8 square of
  // floor less a 5.2 square.
  EXPECT_NEAR(area, 18.8f * 18.8f - 5.2f * 5.2f, 2.0f);
}

// Four objects differ in one respect each: a plain wall, a trigger, a circle with a rigidbody, and
// a box on layer 8. Without a mask the wall and the layer 8 box are gathered; with the default
// layer's mask only the wall remains.
TEST(NavMesh, StaticCollidersAreObstaclesButTriggersAndMoversAreNot) {
  Engine e;
  e.events().echoErrors = false;
  GameObject* wall = e.CreateObject("wall");
  wall->transform().localPosition = {0, 0};
  wall->AddComponent<BoxCollider2D>(Vec2{2, 12});
  GameObject* mud = e.CreateObject("mud");
  mud->transform().localPosition = {-5, 0};
  mud->AddComponent<CircleCollider2D>(3.0f)->isTrigger = true;
  GameObject* runner = e.CreateObject("runner");
  runner->transform().localPosition = {5, 0};
  runner->AddComponent<CircleCollider2D>(3.0f);
  runner->AddComponent<Rigidbody2D>();
  GameObject* ignored = e.CreateObject("ignored");
  ignored->layer = 8;
  ignored->transform().localPosition = {0, 8};
  ignored->AddComponent<BoxCollider2D>(Vec2{3, 3});

  std::vector<NavObstacle> all = GatherStaticObstacles(e);
  ASSERT_EQ(all.size(), 2u);
  // Relies on the wall, created first, also being gathered first. Its half size is (1, 6), so (0,
  // 5.9) is just inside and (1.1, 0) just outside, which would fail if width and height were
  // swapped.
  EXPECT_LT(SignedDistance(all[0], {0, 5.9f}), 0.0f);
  EXPECT_GT(SignedDistance(all[0], {1.1f, 0}), 0.0f);
  std::vector<NavObstacle> defaults = GatherStaticObstacles(e, 1u << layers::kDefault);
  ASSERT_EQ(defaults.size(), 1u);

  GameObject* ground = e.CreateObject("ground");
  auto* surface = ground->AddComponent<NavSurface>();
  surface->settings = kArena;
  surface->colliderLayerMask = 1u << layers::kDefault;
  ASSERT_TRUE(surface->EnsureBuilt());
  // Both ends are the centres of the trigger and the moving circle, so either one taken as an
  // obstacle would keep the path from being complete.
  NavPath path = surface->navMesh().FindPath({-5, 0}, {5, 0});
  ASSERT_EQ(path.status, NavPath::Status::kComplete) << "the trigger and the mover do not block";
  EXPECT_GT(path.Length(), 15.0f) << "the wall does";
  EXPECT_GT(Clearance(path.corners, defaults), 0.45f);
}

TEST(NavMesh, SurfaceReportsAFailedBuildOnce) {
  Engine e;
  e.events().echoErrors = false;
  std::vector<std::string> errors;
  e.events().AddObserver([&](const Json& ev) {
    if (ev.value("kind", std::string()) == "error")
      errors.push_back(ev.value("text", std::string()));
  });
  auto* surface = e.CreateObject("ground")->AddComponent<NavSurface>();
  // A negative cell size makes the build fail. The second call must return false again without
  // sending another error event, so a surface asked repeatedly does not flood the log.
  surface->settings.cellSize = -1;
  EXPECT_FALSE(surface->EnsureBuilt());
  EXPECT_FALSE(surface->EnsureBuilt());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NavSurface on 'ground'"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace nav_test

// A mesh built again from the same settings and obstacles comes from the process's cache; it
// must be the same mesh, and a change anywhere in the input must give a mesh of its own.
TEST(NavMeshCache, ARebuildIsTheSameMeshAndAChangedObstacleIsNot) {
  engine::NavMeshSettings s;
  s.min = {-5.0f, -5.0f};
  s.max = {5.0f, 5.0f};
  s.agentRadius = 0.3f;
  const std::vector<engine::NavObstacle> wall = {
      engine::NavObstacle::Box({0.0f, 1.0f}, {8.0f, 0.5f})};
  std::vector<engine::NavObstacle> moved = wall;
  // Shifts the wall from x = -4..4 to x = -2.5..5.5 and leaves its size alone, so a cache that
  // overlooked the centre would return the wrong mesh.
  moved[0].center.x = 1.5f;
  engine::NavMesh first, again, other;
  ASSERT_TRUE(first.Build(s, wall));
  ASSERT_TRUE(again.Build(s, wall));
  ASSERT_TRUE(other.Build(s, moved));
  EXPECT_EQ(first.Polygons(), again.Polygons());
  EXPECT_NE(first.Polygons(), other.Polygons());
  // The straight line at x = -4 runs into the wall's grown left end, so the path has to bend and
  // the comparison covers more than its two end points.
  const engine::NavPath a = first.FindPath({-4.0f, -4.0f}, {-4.0f, 4.0f});
  const engine::NavPath b = again.FindPath({-4.0f, -4.0f}, {-4.0f, 4.0f});
  EXPECT_EQ(a.corners, b.corners);
  // The cached copy outlives the mesh it came from.
  first.Clear();
  EXPECT_EQ(again.FindPath({-4.0f, -4.0f}, {-4.0f, 4.0f}).corners, b.corners);
}

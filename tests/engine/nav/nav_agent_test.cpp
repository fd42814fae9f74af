#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "nav_geometry.h"

namespace nav_test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

/// A 20 × 20 playground with a wall across the middle (x −1..1, y −6..6) and one agent.
class NavAgentTest : public ::testing::Test {
 protected:
  NavAgentTest() {
    e.events().echoErrors = false;
    e.events().AddObserver([this](const Json& ev) {
      if (ev.value("kind", std::string()) == "error")
        errors.push_back(ev.value("text", std::string()));
    });
    surface = e.CreateObject("ground")->AddComponent<NavSurface>();
    surface->settings = {.min = {-10, -10}, .max = {10, 10}, .agentRadius = 0.5f};
    surface->obstacles = {wall};
    e.RunFrame(kDt, {});  // the first frame has no length
  }

  NavAgent* Agent(Vec2 at) {
    GameObject* o = e.CreateObject("runner");
    o->transform().localPosition = at;
    return o->AddComponent<NavAgent>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(kDt, {});
  }

  /// Runs frames until the agent stops moving (or `limit` frames), checking on every frame that
  /// it keeps clear of the wall and under its top speed. Returns the frames run.
  int RunUntilStill(NavAgent* agent, int limit) {
    int frames = 0;
    float lastSpeed = agent->velocity().Length();
    while (frames < limit) {
      e.RunFrame(kDt, {});
      ++frames;
      Vec2 at = agent->transform().position();
      EXPECT_GE(SignedDistance(wall, at), 0.45f) << "frame " << frames;
      float v = agent->velocity().Length();
      EXPECT_LE(v, agent->speed + 1e-3f) << "frame " << frames;
      EXPECT_LE(v - lastSpeed, agent->acceleration * kDt + 1e-3f) << "frame " << frames;
      lastSpeed = v;
      if (v == 0 && frames > 1) break;
    }
    return frames;
  }

  Engine e;
  std::vector<std::string> errors;
  NavSurface* surface = nullptr;
  NavObstacle wall = NavObstacle::Box({0, 0}, {2, 12});
};

struct ReachCase {
  const char* name;
  float speed;
  float acceleration;
  float stoppingDistance;
  bool autoBraking;
  Vec2 from;
  Vec2 to;
  /// Where it comes to rest, and how far along its path that is from the requested point.
  Vec2 rest;
  bool partial;
  int maxFrames;
};

class Reach : public NavAgentTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, ArrivesAndStops) {
  const ReachCase& c = GetParam();
  NavAgent* agent = Agent(c.from);
  agent->speed = c.speed;
  agent->acceleration = c.acceleration;
  agent->stoppingDistance = c.stoppingDistance;
  agent->autoBraking = c.autoBraking;
  ASSERT_TRUE(agent->SetDestination(c.to));
  EXPECT_EQ(agent->pathPartial(), c.partial);
  EXPECT_GT(agent->remainingDistance(), 0.0f);
  int frames = RunUntilStill(agent, 2000);
  EXPECT_LE(frames, c.maxFrames);
  Vec2 at = agent->transform().position();
  EXPECT_LE(Vec2::Distance(at, c.rest), 0.15f) << at.x << ", " << at.y;
  EXPECT_NEAR(agent->remainingDistance(), c.stoppingDistance, 0.01f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->nextPosition(), at);
  Frames(30);
  EXPECT_EQ(agent->transform().position(), at) << "stays at rest";
}

INSTANTIATE_TEST_SUITE_P(
    NavAgent, Reach,
    ::testing::Values(
        // 10 units at 5/s, 1 s speeding up and braking included: about 2.5 s.
        ReachCase{"straight", 5, 10, 0, true, {-5, -5}, {-5, 5}, {-5, 5}, false, 160},
        ReachCase{"round_the_wall", 5, 10, 0, true, {-5, 0}, {5, 0}, {5, 0}, false, 260},
        ReachCase{"stopping_distance", 5, 10, 2, true, {-5, -5}, {-5, 5}, {-5, 3}, false, 160},
        ReachCase{"without_braking", 5, 10, 0, false, {-5, -5}, {-5, 5}, {-5, 5}, false, 140},
        // Never near top speed: 2 units at 1/s² take about 2 × √2 s.
        ReachCase{"slow_acceleration", 5, 1, 0, true, {-5, -5}, {-5, -3}, {-5, -3}, false, 190},
        ReachCase{
            "unreachable_inside_the_wall", 5, 10, 0, true, {-5, 0}, {0, 0}, {-1.6f, 0}, true, 120}),
    RowName());

TEST_F(NavAgentTest, PlansAgainWhenTheDestinationMoves) {
  NavAgent* agent = Agent({-5, 0});
  agent->speed = 5;
  ASSERT_TRUE(agent->SetDestination({5, 0}));
  Frames(40);
  std::vector<Vec2> corners = agent->corners();
  // A move within the threshold keeps the path as it is.
  ASSERT_TRUE(agent->SetDestination({5, 0.01f}));
  EXPECT_EQ(agent->corners(), corners);
  // A real move gets a new path, and the agent goes there instead.
  ASSERT_TRUE(agent->SetDestination({-5, 8}));
  EXPECT_LE(Vec2::Distance(agent->destination(), {-5, 8}), 1e-3f);
  RunUntilStill(agent, 600);
  EXPECT_LE(Vec2::Distance(agent->transform().position(), {-5, 8}), 0.05f);
}

TEST_F(NavAgentTest, ChasesATargetThatKeepsMoving) {
  NavAgent* agent = Agent({-5, 0});
  agent->speed = 6;
  // The target runs up the far side of the wall at 2 units/s for 6.5 s; the chaser re-aims
  // every frame and catches up once it stops.
  Vec2 target{5, -5};
  for (int i = 0; i < 480; ++i) {
    target.y = std::min(8.0f, target.y + 2.0f * kDt);
    ASSERT_TRUE(agent->SetDestination(target));
    e.RunFrame(kDt, {});
    EXPECT_GE(SignedDistance(wall, agent->transform().position()), 0.45f) << "frame " << i;
  }
  EXPECT_LE(Vec2::Distance(agent->transform().position(), target), 0.05f);
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesTheAgent) {
  NavAgent* agent = Agent({-5, -5});
  ASSERT_TRUE(agent->SetDestination({-5, 5}));
  Frames(20);
  Vec2 at = agent->transform().position();
  float remaining = agent->remainingDistance();
  ASSERT_GT(remaining, 1.0f);

  e.time().SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(agent->transform().position(), at);
  EXPECT_EQ(agent->remainingDistance(), remaining);
  EXPECT_EQ(agent->velocity(), Vec2{});
  // A new destination during the pause is planned but not walked.
  ASSERT_TRUE(agent->SetDestination({5, 0}));
  Frames(10);
  EXPECT_EQ(agent->transform().position(), at);

  e.time().SetTimeScale(1);
  Frames(1);
  EXPECT_GT(Vec2::Distance(agent->transform().position(), at), 0.0f);
}

TEST_F(NavAgentTest, StopKeepsThePathAndResetPathDropsIt) {
  NavAgent* agent = Agent({-5, -5});
  ASSERT_TRUE(agent->SetDestination({-5, 5}));
  Frames(10);
  agent->Stop();
  Vec2 at = agent->transform().position();
  Frames(30);
  EXPECT_EQ(agent->transform().position(), at);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), Vec2{});

  agent->Resume();
  Frames(10);
  EXPECT_GT(agent->transform().position().y, at.y);

  agent->ResetPath();
  at = agent->transform().position();
  Frames(10);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_EQ(agent->transform().position(), at);
}

TEST_F(NavAgentTest, SpeedZeroHoldsItAndRestoringItGoesOn) {
  NavAgent* agent = Agent({-5, -5});
  ASSERT_TRUE(agent->SetDestination({-5, 5}));
  Frames(10);
  agent->speed = 0;
  Vec2 at = agent->transform().position();
  Frames(30);
  EXPECT_EQ(agent->transform().position(), at);
  agent->speed = 5;
  RunUntilStill(agent, 600);
  EXPECT_LE(Vec2::Distance(agent->transform().position(), {-5, 5}), 0.05f);
}

TEST_F(NavAgentTest, MovedByOthersItPlansFromWhereItIs) {
  NavAgent* agent = Agent({-5, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0}));
  Frames(20);
  // Carried to the far side of the wall: the old corners would lead back round it.
  agent->transform().SetPosition({5, -5});
  Frames(1);
  EXPECT_LT(agent->remainingDistance(), 5.5f);
  RunUntilStill(agent, 600);
  EXPECT_LE(Vec2::Distance(agent->transform().position(), {5, 0}), 0.05f);
}

TEST_F(NavAgentTest, FacesItsMotionUnlessTurnedOff) {
  NavAgent* turning = Agent({-5, -5});
  NavAgent* fixed = Agent({-7, -5});
  fixed->updateRotation = false;
  ASSERT_TRUE(turning->SetDestination({-3, -5}));
  ASSERT_TRUE(fixed->SetDestination({-7, 5}));
  Frames(10);
  EXPECT_NEAR(turning->transform().rotation(), -90.0f, 1e-3f) << "local y axis along +x";
  EXPECT_EQ(fixed->transform().rotation(), 0.0f);
}

TEST_F(NavAgentTest, WithoutUpdatePositionOnlyTheSimulatedPositionMoves) {
  NavAgent* agent = Agent({-5, -5});
  agent->updatePosition = false;
  ASSERT_TRUE(agent->SetDestination({-5, 5}));
  Frames(30);
  EXPECT_EQ(agent->transform().position(), (Vec2{-5, -5}));
  EXPECT_GT(agent->nextPosition().y, -4.0f);
}

TEST_F(NavAgentTest, RigidbodyOnTheAgentFollowsIt) {
  NavAgent* agent = Agent({-5, 0});
  agent->gameObject().AddComponent<CircleCollider2D>(0.5f);
  auto* body = agent->gameObject().AddComponent<Rigidbody2D>();
  body->gravityScale = 0;
  ASSERT_TRUE(agent->SetDestination({5, 0}));
  RunUntilStill(agent, 600);
  Frames(2);
  EXPECT_LE(Vec2::Distance(body->position(), {5, 0}), 0.05f);
}

TEST_F(NavAgentTest, WithoutAMeshItStandsStillAndSaysSoOnce) {
  e.Destroy(&surface->gameObject());
  Frames(1);
  NavAgent* agent = Agent({0, 0});
  EXPECT_FALSE(agent->SetDestination({3, 3}));
  EXPECT_FALSE(agent->SetDestination({4, 4}));
  EXPECT_FALSE(agent->SetDestination({NAN, 0}));
  Frames(10);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->transform().position(), (Vec2{0, 0}));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no navigation mesh"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("not a number"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace nav_test

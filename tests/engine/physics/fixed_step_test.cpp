/*
 * Checks how frame time, multiplied by the time scale, turns into physics steps of 1/60 s, with at
 * most eight steps per frame. A table counts steps over a run of frames; the other tests check
 * that time beyond the limit is dropped and that a paused world keeps its state and pending
 * forces.
 */
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct StepCase {
  const char* name;
  double frameSeconds;
  float timeScale;
  int frames;
  int64_t expectedSteps;
  int expectedLastFrameSteps;
};

class FixedSteps : public PhysicsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, CountPerFrame) {
  const StepCase& c = GetParam();
  e.time().SetTimeScale(c.timeScale);
  // The fixture has already run a frame, so only the difference is counted.
  int64_t before = e.physics().totalStepCount();
  for (int i = 0; i < c.frames; ++i) e.RunFrame(c.frameSeconds, {});
  EXPECT_EQ(e.physics().totalStepCount() - before, c.expectedSteps);
  EXPECT_EQ(e.physics().lastStepCount(), c.expectedLastFrameSteps);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, FixedSteps,
    ::testing::Values(StepCase{"one_per_sixtieth", 1.0 / 60, 1, 10, 10, 1},
                      StepCase{"tenth_of_a_second", 0.1, 1, 1, 6, 6},
                      // The engine cuts a frame at 0.25 s (15 steps); physics at 8 steps.
                      StepCase{"stall_clamped", 1.0, 1, 1, 8, 8},
                      StepCase{"fast_stalls_clamped", 0.25, 4, 3, 24, 8},
                      StepCase{"double_speed", 1.0 / 60, 2, 10, 20, 2},
                      StepCase{"half_speed_every_other_frame", 1.0 / 60, 0.5f, 10, 5, 1},
                      StepCase{"paused", 1.0 / 60, 0, 10, 0, 0}),
    RowName());

TEST_F(PhysicsTest, AStallDoesNotCarryOverIntoLaterFrames) {
  // One second would be 60 steps; if the surplus were kept, the next frame would run eight again
  // instead of one.
  e.RunFrame(1.0, {});
  EXPECT_EQ(e.physics().lastStepCount(), 8);
  e.RunFrame(1.0 / 60, {});
  EXPECT_EQ(e.physics().lastStepCount(), 1);
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodiesAndContacts) {
  BoxCollider2D* zone = Wall("zone", {2, 0}, {1, 1}, "Zone", true);
  Listen(&zone->gameObject());
  Rigidbody2D* ball = Ball("ball", {0, 0});
  ball->SetVelocity({3, 0});
  Frames(10);
  Vec2 at = ball->transform().position();
  EXPECT_NEAR(at.x, 0.5f, 1e-4f);

  e.time().SetTimeScale(0);
  ball->AddForce({100, 0});
  Frames(30);
  EXPECT_EQ(ball->transform().position(), at);
  EXPECT_EQ(ball->velocity().x, 3.0f);
  EXPECT_TRUE(log.empty()) << "nothing steps, so nothing is touched";

  e.time().SetTimeScale(1);
  Frames(10);
  // The force waited through the pause. At the old speed ten frames cover just 0.5; on 1 kg, one
  // step of the force adds 100 / 60, about 1.67, to the speed, so the ball gets further and
  // reaches the zone.
  EXPECT_GT(ball->transform().position().x, at.x + 0.5f);
  EXPECT_FALSE(log.empty());
}

}  // namespace
}  // namespace physics_test

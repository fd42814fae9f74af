/*
 * Checks ParticleBurst by counting and reading its particles after a known number of engine
 * frames. Make puts one burst on an object placed away from the origin, and a zero-length frame
 * starts the scene before anything is emitted. Lifetimes are drawn from a range, so tests pick
 * times before, inside and after that range rather than exact counts in between. Most turn
 * playOnEnable off, so that only their own Emit or Play calls create particles.
 */
#include "engine/anim/particle_burst.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleBurst* Make(ParticleSettings s) {
    obj = e.CreateObject("Sparks");
    obj->transform().localPosition = {3, 4};
    return obj->AddComponent<ParticleBurst>(std::move(s));
  }
  void Run(int frames, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) e.RunFrame(seconds, {});
  }
  Engine e;
  GameObject* obj = nullptr;
};

TEST_F(ParticleTest, EmitSpawnsTheCountUpToTheCap) {
  auto* p = Make({.maxParticles = 50, .playOnEnable = false});
  e.RunFrame(0.0, {});
  struct {
    int emit;
    int alive;
  } rows[] = {{0, 0}, {20, 20}, {25, 45}, {30, 50}, {1, 50}};
  // The rows add up on the same burst: 45 + 30 would be 75 but stops at the cap of 50, and one
  // more then adds nothing.
  for (auto r : rows) {
    p->Emit(r.emit);
    EXPECT_EQ(p->aliveCount(), r.alive) << "after emitting " << r.emit;
  }
  for (const auto& q : p->particles()) {
    EXPECT_EQ(q.position, (Vec2{3, 4}));
    EXPECT_EQ(q.age, 0.0f);
  }
}

TEST_F(ParticleTest, AllExpireByTheLongestLifetime) {
  auto* p = Make({.lifetime = {0.2f, 0.5f}, .playOnEnable = false});
  e.RunFrame(0.0, {});
  p->Emit(100);
  Run(11);  // 0.183 s: younger than the shortest life
  EXPECT_EQ(p->aliveCount(), 100);
  Run(10);  // 0.35 s: some gone
  EXPECT_GT(p->aliveCount(), 0);
  EXPECT_LT(p->aliveCount(), 100);
  Run(10);  // 0.517 s
  EXPECT_EQ(p->aliveCount(), 0);
}

TEST_F(ParticleTest, PlayOnEnableRestartsTheBurstWhenShownAgain) {
  auto* p = Make({.burstCount = 12, .lifetime = {5, 5}});
  e.RunFrame(0.0, {});
  EXPECT_EQ(p->aliveCount(), 12);
  // Brings the count to 17, so the 12 expected at the end means a fresh burst and not leftovers.
  // With 5 s lives none of them expires by itself.
  p->Emit(5);
  obj->SetActive(false);
  // Hiding clears the particles at once, without waiting for a frame.
  EXPECT_EQ(p->aliveCount(), 0);
  obj->SetActive(true);  // hide, then show: a fresh burst on the next update
  Run(1);
  EXPECT_EQ(p->aliveCount(), 12);
}

TEST_F(ParticleTest, SimulatedInWorldSpaceUnderGravityAndDrag) {
  auto* p = Make({.lifetime = {10, 10},
                  .speed = {0, 0},
                  .gravity = {0, -10},
                  .drag = 0.5f,
                  .playOnEnable = false});
  e.RunFrame(0.0, {});
  p->Emit(3);
  obj->transform().localPosition = {100, 100};  // the particles stay where they were born
  Run(60);
  for (const auto& q : p->particles()) {
    // Initial speed is 0 and gravity has no x part, so x stays exactly where the particles were
    // born.
    EXPECT_FLOAT_EQ(q.position.x, 3.0f);
    // Free fall would drop 5 units in 1 s; drag keeps it slower, and it still falls.
    EXPECT_LT(q.position.y, 4.0f - 3.0f);
    EXPECT_GT(q.position.y, 4.0f - 5.0f);
    // Free fall would reach -10 after 1 s; drag keeps the speed below that.
    EXPECT_LT(q.velocity.y, -5.0f);
    EXPECT_GT(q.velocity.y, -10.0f);
  }
}

TEST_F(ParticleTest, GameTimeStandsStillAndRealTimeRunsAtTimeScaleZero) {
  auto* frozen = Make({.lifetime = {0.3f, 0.3f}, .playOnEnable = false});
  ParticleSettings real{.lifetime = {0.3f, 0.3f}, .playOnEnable = false, .realTime = true};
  auto* moving = e.CreateObject("Confetti")->AddComponent<ParticleBurst>(real);
  e.RunFrame(0.0, {});
  frozen->Emit(10);
  moving->Emit(10);
  e.time().SetTimeScale(0.0f);
  // 0.5 s of real time is longer than the 0.3 s lives, so the real-time burst is empty while the
  // other has not aged.
  Run(30);
  EXPECT_EQ(frozen->aliveCount(), 10);
  EXPECT_EQ(moving->aliveCount(), 0);
}

TEST_F(ParticleTest, StorageIsReservedOnceAndReused) {
  auto* p = Make({.burstCount = 40,
                  .maxParticles = 64,
                  .lifetime = {0.1f, 0.3f},
                  .shape = ParticleShape::kConfetti,
                  .playOnEnable = false});
  e.RunFrame(0.0, {});
  const auto* data = p->particles().data();
  size_t capacity = p->particles().capacity();
  EXPECT_GE(capacity, 64u);
  // Ten bursts of 40 ask for far more than 64 particles in total, so slots must be used again.
  for (int burst = 0; burst < 10; ++burst) {
    p->Play();
    Run(7);
  }
  // The same address and capacity together show that the storage was never reallocated.
  EXPECT_EQ(p->particles().data(), data);
  EXPECT_EQ(p->particles().capacity(), capacity);
}

}  // namespace
}  // namespace engine

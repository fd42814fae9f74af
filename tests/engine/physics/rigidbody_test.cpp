/*
 * Pushes, drags, teleports and reparents small bodies and compares their motion with hand-computed
 * Box2D results. The tests build objects through the fixture, set fields on Rigidbody2D, advance
 * with Frames, then read velocity or transform back. The expected numbers take a step of 1/60 s,
 * so 60 frames are one second, and no gravity except where a test sets it. Field edits made before
 * a push or a step must already count in it, so the order of those lines is part of what is
 * checked.
 */
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

struct PushCase {
  const char* name;
  float mass;
  bool withShape;
  ForceMode2D mode;
  int pushes;  // frames, from the first, that push once with (1, 0)
  // Forces give pushes × (1/60 s) / mass: 60 pushes on 2 kg make 0.5. Impulses skip the time
  // factor: one push on 4 kg makes 0.25.
  float expectedVelocity;
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ForceModes, VelocityAfterOneSecond) {
  const PushCase& c = GetParam();
  GameObject* o = Object("body", {0, 0});
  // Rows without a shape check that the mass field counts even when no collider is there to carry
  // mass.
  if (c.withShape) o->AddComponent<CircleCollider2D>(0.5f);
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->mass = c.mass;  // edited after creation: must reach Box2D before the push
  for (int i = 0; i < 60; ++i) {
    // The push precedes the step because a force lasts for one step; a single force push therefore
    // yields just 1/60 m/s.
    if (i < c.pushes) rb->AddForce({1, 0}, c.mode);
    Frames(1);
  }
  EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Rigidbody2D, ForceModes,
    ::testing::Values(
        PushCase{"force_every_step_1kg_point", 1, false, ForceMode2D::kForce, 60, 1.0f},
        PushCase{"force_every_step_1kg_circle", 1, true, ForceMode2D::kForce, 60, 1.0f},
        PushCase{"force_every_step_2kg_circle", 2, true, ForceMode2D::kForce, 60, 0.5f},
        PushCase{"force_once_acts_one_step", 1, true, ForceMode2D::kForce, 1, 1.0f / 60},
        PushCase{"impulse_once_1kg", 1, true, ForceMode2D::kImpulse, 1, 1.0f},
        PushCase{"impulse_once_4kg", 4, true, ForceMode2D::kImpulse, 1, 0.25f}),
    RowName());

TEST_F(PhysicsTest, ImpulseChangesVelocityAtOnce) {
  Rigidbody2D* rb = Ball("ball", {0, 0});
  // No frame runs in this test, so whatever the velocity shows was applied inside AddForce itself.
  rb->AddForce({3, 0}, ForceMode2D::kImpulse);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
  rb->AddForce({3, 0}, ForceMode2D::kForce);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f) << "a force waits for the step";
}

struct DragCase {
  const char* name;
  float linearDrag;
  float angularDrag;
};

class Drag : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, SlowsTheBodyAsBox2DDampingDoes) {
  const DragCase& c = GetParam();
  Rigidbody2D* rb = Ball("ball", {0, 0});
  rb->linearDrag = c.linearDrag;
  rb->angularDrag = c.angularDrag;
  rb->SetVelocity({5, 0});
  rb->SetAngularVelocity(90);
  Frames(60);
  // Box2D damps each step by 1 / (1 + h·c).
  float linear = 5.0f * std::pow(1.0f / (1.0f + c.linearDrag / 60.0f), 60.0f);
  // With angular drag 2, 90 shrinks by 60/62 sixty times, to about 12.6.
  float angular = 90.0f * std::pow(1.0f / (1.0f + c.angularDrag / 60.0f), 60.0f);
  EXPECT_NEAR(rb->velocity().x, linear, 1e-3f);
  EXPECT_NEAR(rb->angularVelocity(), angular, 1e-2f);
  if (c.linearDrag > 0) {
    // A bound that does not lean on the formula above: drag 1 leaves about 1.85 m/s, under the 2.5
    // limit, so drag without effect cannot pass.
    EXPECT_LT(rb->velocity().x, 5.0f * 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Rigidbody2D, Drag,
                         ::testing::Values(DragCase{"none", 0, 0}, DragCase{"linear", 1, 0},
                                           DragCase{"angular", 0, 2}, DragCase{"both", 3, 3}),
                         RowName());

TEST_F(PhysicsTest, AutoMassComesFromDensitiesAndTriggersWeighNothing) {
  GameObject* o = Object("body", {0, 0});
  o->AddComponent<BoxCollider2D>(Vec2{1, 2})->density = 3;  // 6 kg
  // If this trigger counted, its area of about 78.5 times density 100 would add some 7850 kg and
  // the impulse below would hardly move the body.
  auto* sensor = o->AddComponent<CircleCollider2D>(5.0f);
  sensor->isTrigger = true;
  sensor->density = 100;
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->useAutoMass = true;
  // No frame runs after useAutoMass is set, so the push has to bring the mass up to date itself: 6
  // N·s over 6 kg gives 1 m/s.
  rb->AddForce({6, 0}, ForceMode2D::kImpulse);
  EXPECT_NEAR(rb->mass, 6.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);

  rb->useAutoMass = false;
  rb->mass = 2;
  rb->AddForce({6, 0}, ForceMode2D::kImpulse);
  EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-4f) << "1 m/s + 6 N·s over 2 kg";
}

TEST_F(PhysicsTest, BodyTypesAnswerPushesAndVelocities) {
  struct Row {
    RigidbodyType2D type;
    bool impulseMoves;
    bool velocityMoves;
  };
  const Row rows[] = {{RigidbodyType2D::kDynamic, true, true},
                      {RigidbodyType2D::kKinematic, false, true},
                      {RigidbodyType2D::kStatic, false, false}};
  for (const Row& row : rows) {
    Rigidbody2D* a = Ball("impulsed", {0, 0});
    // Ten units from the first ball, so the two cannot touch and disturb each other's result.
    Rigidbody2D* b = Ball("driven", {0, 10});
    a->bodyType = b->bodyType = row.type;
    a->AddForce({1, 0}, ForceMode2D::kImpulse);
    b->SetVelocity({1, 0});
    Frames(60);
    // A body that answers moves at 1 m/s for one second and ends near x = 1; one that does not
    // stays at 0. The 0.5 limit splits the two.
    EXPECT_EQ(a->transform().position().x > 0.5f, row.impulseMoves) << static_cast<int>(row.type);
    EXPECT_EQ(b->transform().position().x > 0.5f, row.velocityMoves) << static_cast<int>(row.type);
    e.Destroy(&a->gameObject());
    e.Destroy(&b->gameObject());
    // The next row puts new balls at the same places, so the destroyed ones get a frame to leave
    // the world first.
    Frames(1);
  }
}

TEST_F(PhysicsTest, TransformsFollowBodiesAndCodeMovesTeleport) {
  Rigidbody2D* rb = Ball("ball", {0, 0});
  rb->SetVelocity({6, 0});
  Frames(30);
  EXPECT_NEAR(rb->transform().position().x, 3.0f, 1e-4f);
  rb->transform().localPosition = {-10, 2};  // code moves the object: the body follows
  Frames(1);
  // The step after the teleport still moves the body: -10 + 6/60 = -9.9.
  EXPECT_NEAR(rb->position().x, -10.0f + 6.0f / 60, 1e-4f);
  EXPECT_NEAR(rb->position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 6.0f, 1e-5f) << "a teleport keeps the velocity";
}

TEST_F(PhysicsTest, ChildBodyWritesItsWorldPoseThroughTheParent) {
  GameObject* parent = Object("parent", {5, 0});
  // The turned parent tells world and local poses apart. The body ends at world (5, 3), which is
  // local (3, 0); writing (5, 3) as the local position would show up at world (2, 5).
  parent->transform().localRotation = 90;
  GameObject* child = e.CreateObject("child", parent);
  child->AddComponent<CircleCollider2D>(0.5f);
  auto* rb = child->AddComponent<Rigidbody2D>();
  rb->SetVelocity({0, 3});
  Frames(60);
  EXPECT_NEAR(child->transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(child->transform().position().y, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, GravityScaleAndFreezeRotation) {
  e.physics().SetGravity({0, -10});
  Rigidbody2D* falling = Ball("falling", {0, 0});
  Rigidbody2D* floating = Ball("floating", {5, 0});
  floating->gravityScale = 0;
  Rigidbody2D* frozen = Ball("frozen", {10, 0});
  frozen->gravityScale = 0;
  frozen->freezeRotation = true;
  frozen->AddTorque(5, ForceMode2D::kImpulse);
  // Same torque as the frozen body gets, which proves that the torque does spin a body left free.
  floating->AddTorque(5, ForceMode2D::kImpulse);
  Frames(60);
  EXPECT_NEAR(falling->velocity().y, -10.0f, 1e-3f);
  EXPECT_EQ(floating->velocity().y, 0.0f);
  EXPECT_GT(floating->angularVelocity(), 1.0f);
  EXPECT_EQ(frozen->angularVelocity(), 0.0f);
  EXPECT_EQ(frozen->transform().rotation(), 0.0f);
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyAndRestoresItsVelocity) {
  Rigidbody2D* paddle = Ball("paddle", {0, 0});
  paddle->bodyType = RigidbodyType2D::kKinematic;
  Rigidbody2D* ball = Ball("ball", {1.2f, 0});
  paddle->MovePosition({1.0f, 0});
  Frames(1);
  // Covering 1 m in one step takes 60 m/s. That speed must be gone after the step, or the paddle
  // would fly on.
  EXPECT_NEAR(paddle->transform().position().x, 1.0f, 1e-4f);
  EXPECT_EQ(paddle->velocity().x, 0.0f);
  Frames(2);
  EXPECT_GT(ball->velocity().x, 0.0f) << "the swept paddle pushed the ball it ran into";
}

TEST_F(PhysicsTest, ColliderAddedBeforeTheRigidbodyMovesOntoIt) {
  GameObject* o = Object("late", {0, 0});
  auto* shape = o->AddComponent<CircleCollider2D>(0.5f);
  GameObject* child = e.CreateObject("arm", o);
  child->transform().localPosition = {2, 0};
  auto* arm = child->AddComponent<BoxCollider2D>(Vec2{1, 1});
  // Both colliders exist before there is a body, so adding it has to adopt the object's own shape
  // and the child's as well.
  auto* rb = o->AddComponent<Rigidbody2D>();
  EXPECT_EQ(shape->attachedRigidbody(), rb);
  EXPECT_EQ(arm->attachedRigidbody(), rb);
  rb->SetVelocity({0, 6});
  Frames(60);
  // 6 m/s for one second lifts the arm from (2, 0) to (2, 6).
  EXPECT_EQ(e.physics().OverlapPoint({2, 6}), arm)
      << "the child's shape rides on the parent's body";
  EXPECT_EQ(e.physics().OverlapPoint({2, 0}), nullptr);
  // Destroys the component, not the object: the shapes must outlive the body and stay where it
  // carried them.
  e.Destroy(rb);
  Frames(1);
  EXPECT_EQ(arm->attachedRigidbody(), nullptr) << "without the rigidbody the shape is static again";
  EXPECT_EQ(e.physics().OverlapPoint({2, 6}), arm);
}

}  // namespace
}  // namespace physics_test

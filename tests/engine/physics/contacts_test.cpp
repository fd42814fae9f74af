/*
 * Checks which objects hear collision and trigger callbacks, and how often, as bodies meet, part,
 * are destroyed or are switched off. Tests build bodies with the fixture's helpers, attach a
 * CallbackLog through Listen where callbacks matter, run whole frames and compare the shared
 * `log`, which holds lines from listened objects only. A frame lasts 1/60 s, so a speed of 6 moves
 * a ball 0.1 per frame and contact times follow from the distance between edges.
 */
#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Exactly one match is required, so a callback reported twice fails just like a missing one.
bool Has(const std::vector<std::string>& log, const std::string& line) {
  return std::count(log.begin(), log.end(), line) == 1;
}

TEST_F(PhysicsTest, TriggerEnterThenExitOncePerSideWithTheOtherTag) {
  BoxCollider2D* zone = Wall("zone", {5, 0}, {2, 2}, "Zone", true);
  Listen(&zone->gameObject());
  Rigidbody2D* ball = Ball("ball", {0, 0}, 0.5f, "Player");
  Listen(&ball->gameObject());
  ball->SetVelocity({6, 0});

  Frames(30);  // front edge at x = 3.5: not there yet
  EXPECT_TRUE(log.empty());
  Frames(10);  // reaches the zone at 35 frames
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(Has(log, "zone enter ball/Player"));
  EXPECT_TRUE(Has(log, "ball enter zone/Zone"));
  Frames(20);  // inside until the back edge passes x = 6 at 65 frames
  EXPECT_EQ(log.size(), 2u);
  Frames(20);
  // The size is asserted before indexing below; both new lines must be exits, in either order.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_TRUE(Has(log, "zone exit ball/Player"));
  EXPECT_TRUE(Has(log, "ball exit zone/Zone"));
  EXPECT_EQ(log[2].find("exit") != std::string::npos && log[3].find("exit") != std::string::npos,
            true);
  EXPECT_NEAR(ball->velocity().x, 6.0f, 1e-5f) << "a trigger does not push";
}

TEST_F(PhysicsTest, ConvexPiecesOfOneColliderReportOneEnterAndOneExit) {
  BoxCollider2D* zone = Wall("zone", {5, 0}, {1, 4}, "Zone", true);
  Listen(&zone->gameObject());
  GameObject* u = Object("u", {0, 0}, "Cart");
  // A "U" outline: concave, split into several convex pieces that touch the zone one by one.
  u->AddComponent<PolygonCollider2D>(std::vector<Vec2>{
      {-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}});
  auto* rb = u->AddComponent<Rigidbody2D>();
  ASSERT_GT(u->GetComponent<PolygonCollider2D>()->shapeCount(), 1);
  rb->SetVelocity({6, 0});
  // The front edge meets the zone at x = 4.5 after 35 frames and the back edge leaves x = 5.5
  // after 65. The base of the U joins its arms, so the contact does not lapse in between.
  Frames(120);
  EXPECT_EQ(log, (std::vector<std::string>{"zone enter u/Cart", "zone exit u/Cart"}));
}

TEST_F(PhysicsTest, ContactBeginReportsBothSidesOnce) {
  BoxCollider2D* wall = Wall("wall", {3, 0}, {1, 4}, "Wall");
  CallbackLog* wallLog = Listen(&wall->gameObject());
  Rigidbody2D* ball = Ball("ball", {0, 0}, 0.5f, "Player");
  CallbackLog* ballLog = Listen(&ball->gameObject());
  ball->SetVelocity({6, 0});
  Frames(60);  // hits at x = 2 after 20 frames, then rests against the wall

  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(Has(log, "ball hit wall/Wall"));
  EXPECT_TRUE(Has(log, "wall hit ball/Player"));

  // Each side gets its own view: `collider` is the other object's and `otherCollider` the
  // receiver's. `rigidbody` belongs to the other side and is null here because the wall has none.
  // Relative velocity is the other's minus the receiver's: 0 - 6 = -6 for the ball, 6 - 0 = 6 for
  // the wall.
  const Collision2D& b = ballLog->lastCollision;
  EXPECT_EQ(b.collider, wall);
  EXPECT_EQ(b.otherCollider, ball->gameObject().GetComponent<Collider2D>());
  EXPECT_EQ(b.rigidbody, nullptr);
  EXPECT_NEAR(b.normal.x, -1.0f, 1e-4f) << "from the wall towards the ball";
  EXPECT_NEAR(b.relativeVelocity.x, -6.0f, 1e-3f);
  EXPECT_NEAR(b.point.x, 2.5f, 0.05f);

  const Collision2D& w = wallLog->lastCollision;
  EXPECT_EQ(w.gameObject, &ball->gameObject());
  EXPECT_EQ(w.rigidbody, ball);
  EXPECT_NEAR(w.normal.x, 1.0f, 1e-4f);
  EXPECT_NEAR(w.relativeVelocity.x, 6.0f, 1e-3f);
}

// The root has a rigidbody but no collider, so the hand's circle acts for it. The circle's front
// edge starts at 1.25 and needs 25 frames of 0.05 to reach the wall face at 2.5. That one touch
// yields three lines: two receivers on the moving side, one on the wall.
TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheRigidbodysObject) {
  GameObject* root = Object("root", {0, 0}, "Player");
  auto* rb = root->AddComponent<Rigidbody2D>();
  GameObject* hand = e.CreateObject("hand", root);
  hand->tag = "Hand";
  hand->transform().localPosition = {1, 0};
  hand->AddComponent<CircleCollider2D>(0.25f);
  Listen(root);
  Listen(hand);
  BoxCollider2D* wall = Wall("wall", {3, 0}, {1, 4}, "Wall");
  CallbackLog* wallLog = Listen(&wall->gameObject());
  rb->SetVelocity({3, 0});
  Frames(60);
  EXPECT_TRUE(Has(log, "root hit wall/Wall"));
  EXPECT_TRUE(Has(log, "hand hit wall/Wall"));
  EXPECT_TRUE(Has(log, "wall hit root/Player")) << "the other object is the rigidbody's";
  EXPECT_EQ(log.size(), 3u);
  // The callback names the rigidbody's object, but `collider` still identifies the child shape
  // that touched.
  EXPECT_EQ(&wallLog->lastCollision.collider->gameObject(), hand);
}

/// On its first contact: destroys the other object, spawns a body where it stands, deactivates
/// `victim` and runs a query — all of which Box2D forbids inside its own callbacks.
class Havoc : public Component {
 public:
  GameObject* victim = nullptr;
  GameObject* spawn = nullptr;
  Vec2 spawnedAt;
  bool poseWasWrittenBack = false;
  int calls = 0;
  void OnCollisionEnter2D(const Collision2D& c) override {
    // The body spawned below overlaps this one and causes a second contact; without this return
    // that contact would destroy the spawned object too.
    if (++calls > 1) return;
    auto* rb = GetComponent<Rigidbody2D>();
    poseWasWrittenBack = rb->position() == transform().position();
    engine().Destroy(c.gameObject);
    spawn = engine().CreateObject("spawn");
    spawnedAt = transform().position();
    spawn->transform().localPosition = spawnedAt;
    spawn->AddComponent<CircleCollider2D>(0.5f);
    spawn->AddComponent<Rigidbody2D>();
    victim->SetActive(false);
    engine().physics().Raycast(transform().position(), {1, 0});
  }
};

TEST_F(PhysicsTest, CallbacksRunAfterTheStepAndMayChangeTheWorld) {
  BoxCollider2D* zone = Wall("zone", {-5, 0}, {2, 2}, "Zone", true);
  Listen(&zone->gameObject());
  Rigidbody2D* victim = Ball("victim", {-5, 0});
  Rigidbody2D* a = Ball("a", {0, 0});
  Ball("b", {3, 0}, 0.5f, "Target");
  auto* havoc = a->gameObject().AddComponent<Havoc>();
  havoc->victim = &victim->gameObject();
  a->SetVelocity({6, 0});
  // Two frames let the zone report the victim's enter, which is then cleared so that only later
  // events count.
  Frames(2);
  log.clear();

  Frames(60);
  EXPECT_EQ(havoc->calls, 2) << "the first contact, then the body it spawned on itself";
  EXPECT_TRUE(havoc->poseWasWrittenBack);
  EXPECT_TRUE(Has(log, "zone exit victim/Untagged")) << "deactivation ends the trigger contact";
  EXPECT_EQ(e.Find("b"), nullptr);
  ASSERT_NE(havoc->spawn, nullptr);
  EXPECT_GT(Vec2::Distance(havoc->spawn->transform().position(), havoc->spawnedAt), 0.1f)
      << "the spawned body takes part: it was pushed out of the overlap";
}

TEST_F(PhysicsTest, DestroyingAnObjectInsideATriggerNeverNamesIt) {
  BoxCollider2D* zone = Wall("zone", {0, 0}, {4, 4}, "Zone", true);
  Listen(&zone->gameObject());
  Rigidbody2D* first = Ball("first", {0, 0});
  Frames(2);
  ASSERT_EQ(log, std::vector<std::string>{"zone enter first/Untagged"});

  e.Destroy(&first->gameObject());
  Frames(5);
  EXPECT_EQ(log.size(), 1u) << "no exit names a destroyed collider";

  Rigidbody2D* second = Ball("second", {-6, 0});
  // The front edge goes from -5.5 to the zone's edge at -2 in 35 frames; after 60 the ball is at
  // the centre, still inside.
  second->SetVelocity({6, 0});
  Frames(60);
  EXPECT_EQ(log.back(), "zone enter second/Untagged") << "the zone still works";

  // Listening starts only now, so the ball's own enter was not logged, but an exit caused by the
  // zone's removal would be.
  Listen(&second->gameObject());
  e.Destroy(&zone->gameObject());  // the other way round: the trigger goes away
  Frames(5);
  EXPECT_EQ(log.back(), "zone enter second/Untagged");
}

/// Destroys whatever enters its trigger, from inside the callback.
class Shredder : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override { engine().Destroy(&other.gameObject()); }
};

TEST_F(PhysicsTest, DestroyingFromATriggerCallbackDropsTheRemainingCallbacks) {
  BoxCollider2D* zone = Wall("zone", {0, 0}, {4, 4}, "Zone", true);
  zone->gameObject().AddComponent<Shredder>();
  Listen(&zone->gameObject());  // after the shredder: the other collider is gone when it is called
  Ball("ball", {0, 0});
  Frames(5);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
  EXPECT_EQ(e.Find("ball"), nullptr);
}

TEST_F(PhysicsTest, DeactivationDisablesTheBodyAndEndsItsContacts) {
  BoxCollider2D* zone = Wall("zone", {0, 0}, {4, 4}, "Zone", true);
  Listen(&zone->gameObject());
  Rigidbody2D* ball = Ball("ball", {0, 0});
  Listen(&ball->gameObject());
  // At 0.01 per frame the ball stays well inside the zone, so the exit can only come from
  // deactivation.
  ball->SetVelocity({0.6f, 0});
  Frames(2);
  log.clear();

  ball->gameObject().SetActive(false);
  Vec2 frozenAt = ball->transform().position();
  Frames(30);
  EXPECT_EQ(log, std::vector<std::string>{"zone exit ball/Untagged"})
      << "the zone hears the exit; the inactive ball does not";
  EXPECT_EQ(ball->transform().position(), frozenAt);
  // Triggers are excluded because the zone covers this point and would otherwise be found.
  EXPECT_EQ(e.physics().OverlapPoint(frozenAt, layers::kAllMask, false), nullptr);

  ball->gameObject().SetActive(true);
  Frames(30);
  // Thirty frames at the old speed cover 0.3, so passing 0.2 shows that the velocity survived
  // deactivation.
  EXPECT_GT(ball->transform().position().x, frozenAt.x + 0.2f);
  EXPECT_EQ(e.physics().OverlapPoint(ball->transform().position(), layers::kAllMask, false),
            ball->gameObject().GetComponent<Collider2D>());
  EXPECT_TRUE(Has(log, "ball enter zone/Zone"));
}

TEST_F(PhysicsTest, ParentDeactivationDisablesAChildsBody) {
  GameObject* parent = Object("parent", {0, 0});
  GameObject* child = e.CreateObject("child", parent);
  child->AddComponent<CircleCollider2D>(0.5f);
  auto* rb = child->AddComponent<Rigidbody2D>();
  // Set before the parent goes inactive and must be kept: 30 frames of 0.05 give the expected 1.5
  // once it is active again.
  rb->SetVelocity({3, 0});
  parent->SetActive(false);
  Frames(30);
  EXPECT_EQ(child->transform().position().x, 0.0f);
  parent->SetActive(true);
  Frames(30);
  EXPECT_NEAR(child->transform().position().x, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, SimulatedFalseLeavesTheWorldUntilSetBack) {
  Rigidbody2D* ball = Ball("ball", {0, 0});
  ball->SetVelocity({3, 0});
  // The assignment alone is enough: later frames and queries honour it, and the velocity is kept
  // for the 1.5 covered afterwards.
  ball->simulated = false;
  Frames(30);
  EXPECT_EQ(ball->transform().position().x, 0.0f);
  EXPECT_EQ(e.physics().OverlapPoint({0, 0}), nullptr);
  ball->simulated = true;
  Frames(30);
  EXPECT_NEAR(ball->transform().position().x, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test

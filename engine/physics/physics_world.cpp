// Sections: construction · the step · contact recording · callback delivery · queries.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 ToVec(b2Vec2 v) {
  return {v.x, v.y};
}

// The fixture's user data is read back as a collider pointer with no type check, so it must hold a
// Collider2D or null. A null result means a fixture without a collider, which the callers that
// dereference the result test for first.
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

/// Which fixtures a query may report.
struct QueryFilter {
  unsigned layerMask;
  bool hitTriggers;

  // Rejects a fixture with no collider before reading anything else from it. With layerMask 5
  // (binary 101), layers 0 and 2 pass and layer 1 does not.
  bool Accepts(b2Fixture* f) const {
    const Collider2D* c = ColliderOf(f);
    if (!c || c->destroyed() || !c->isActiveAndEnabled()) return false;
    if (f->IsSensor() && !hitTriggers) return false;
    int layer = c->gameObject().layer;
    // The range test comes first because shifting a 32-bit mask by a negative amount or by 32 or
    // more is undefined. Objects on layers outside 0..31 are therefore left out of query results,
    // although LayersMeet lets them collide.
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
  }
};

/// Records accepted colliders: the first one, and every one (without repeats) when `all`.
class FoundColliders {
 public:
  explicit FoundColliders(bool all) : all_(all) {}
  /// Returns whether the query should go on.
  bool Add(Collider2D* c) {
    if (!first) first = c;
    // Returning false makes Box2D end the query at the first accepted collider, and `every` stays
    // empty in this mode.
    if (!all_) return false;
    // Box2D reports fixtures, so a collider built from several pieces can arrive several times;
    // the search keeps one entry for it.
    if (std::find(every.begin(), every.end(), c) == every.end()) every.push_back(c);
    return true;
  }
  Collider2D* first = nullptr;
  std::vector<Collider2D*> every;

 private:
  bool all_;
};

/// Colliders containing a point.
class PointQuery : public b2QueryCallback {
 public:
  PointQuery(Vec2 point, QueryFilter filter, bool all)
      : found(all), point_(ToB2(point)), filter_(filter) {}
  bool ReportFixture(b2Fixture* f) override {
    // QueryAABB offers fixtures whose broad-phase boxes overlap the query box, which is only a
    // rough match, so the exact shape is tested here. Returning true skips this fixture and goes
    // on.
    if (!filter_.Accepts(f) || !f->TestPoint(point_)) return true;
    return found.Add(ColliderOf(f));
  }
  // A tiny box around the point, used only to gather candidates; TestPoint decides, so its size
  // does not widen the result.
  static b2AABB Box(Vec2 p) {
    b2AABB box;
    box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
    box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
    return box;
  }
  FoundColliders found;

 private:
  b2Vec2 point_;
  QueryFilter filter_;
};

// Finds colliders overlapping a circle in two stages: Box gives the square that gathers
// candidates, then b2TestOverlap rejects those that only touch its corners.
class CircleQuery : public b2QueryCallback {
 public:
  CircleQuery(Vec2 center, float radius, QueryFilter filter, bool all)
      : found(all), filter_(filter) {
    circle_.m_radius = radius;
    // The circle shape keeps its local centre at zero, so the transform alone places it in the
    // world.
    xf_.Set(ToB2(center), 0.0f);
  }
  bool ReportFixture(b2Fixture* f) override {
    if (!filter_.Accepts(f)) return true;
    if (!b2TestOverlap(&circle_, 0, f->GetShape(), 0, xf_, f->GetBody()->GetTransform()))
      return true;
    return found.Add(ColliderOf(f));
  }
  static b2AABB Box(Vec2 c, float r) {
    b2AABB box;
    box.lowerBound.Set(c.x - r, c.y - r);
    box.upperBound.Set(c.x + r, c.y + r);
    return box;
  }
  FoundColliders found;

 private:
  b2CircleShape circle_;
  b2Transform xf_;
  QueryFilter filter_;
};

struct RayHit {
  Collider2D* collider;
  Vec2 point;
  Vec2 normal;
  float fraction;
};

/// Closest hit (clips the ray to each hit), or every hit (`all`).
class RayQuery : public b2RayCastCallback {
 public:
  RayQuery(QueryFilter filter, bool all) : filter_(filter), all_(all) {}
  // The return value steers Box2D's cast: -1 ignores the fixture, 1 goes on with the full ray, and
  // a fraction cuts the ray there. After a hit at 0.6 in closest mode, only the part up to 0.6 is
  // still searched, so a later hit at 0.3 can replace it but one at 0.8 cannot.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    if (!filter_.Accepts(f)) return -1.0f;
    RayHit hit{ColliderOf(f), ToVec(point), ToVec(normal), fraction};
    if (all_) {
      every.push_back(hit);
      return 1.0f;
    }
    // Box2D reports fixtures in no set order, so the first hit is not necessarily the nearest.
    if (!closest || fraction < closest->fraction) closest = hit;
    return fraction;
  }
  std::optional<RayHit> closest;
  std::vector<RayHit> every;

 private:
  QueryFilter filter_;
  bool all_;
};

// Wakes each dynamic body whose broad-phase box meets the queried box. No exact shape test is
// made, so near neighbours may be woken too. Returning true keeps the query going through all
// candidates.
class WakeQuery : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* f) override {
    if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
    return true;
  }
};

}  // namespace

class PhysicsWorld::ContactListener : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsWorld& world) : world_(world) {}
  void BeginContact(b2Contact* contact) override { world_.OnBeginContact(contact); }
  void EndContact(b2Contact* contact) override { world_.OnEndContact(contact); }

 private:
  PhysicsWorld& world_;
};

class PhysicsWorld::ContactFilter : public b2ContactFilter {
 public:
  explicit ContactFilter(PhysicsWorld& world) : world_(world) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    // Box2D's own category, mask and group rules come first; the layer table can only forbid
    // further pairs. A fixture without a collider has no layer and is left to Box2D's rules.
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    return !ca || !cb || world_.LayersMeet(ca->gameObject().layer, cb->gameObject().layer);
  }

 private:
  PhysicsWorld& world_;
};

// ---- construction
// ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings)
    : engine_(engine),
      settings_(settings),
      listener_(std::make_unique<ContactListener>(*this)),
      filter_(std::make_unique<ContactFilter>(*this)),
      world_(std::make_unique<b2World>(ToB2(settings.gravity))) {
  // Box2D keeps raw pointers to both objects, so they must outlive its use of them. Their members
  // are declared before world_, which makes world_ the first of the three to be destroyed.
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  // Reserved once so that steps with a usual amount of contacts never allocate.
  pending_.reserve(128);
  // DeliverEvents swaps this buffer with pending_, so both need the reserved capacity.
  delivering_.reserve(128);
  pairs_.reserve(256);
  bodies_.reserve(128);
  colliders_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
}

bool PhysicsWorld::LayersMeet(int a, int b) const {
  // Guards both the array index and the shift below; a layer outside the table cannot be ignored.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
  return ((ignoredLayers_[a] >> b) & 1u) == 0;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return !LayersMeet(a, b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // An unchanged setting returns early, which avoids refiltering the whole world for nothing.
  if (a < 0 || a >= 32 || b < 0 || b >= 32 || GetIgnoreLayerCollision(a, b) == ignore) return;
  // The table is kept symmetric so that LayersMeet can look at one entry whatever the argument
  // order. Ignoring layers 3 and 5 sets bit 5 of entry 3 and bit 3 of entry 5.
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    ignoredLayers_[a] |= bitB;
    ignoredLayers_[b] |= bitA;
  } else {
    ignoredLayers_[a] &= ~bitB;
    ignoredLayers_[b] &= ~bitA;
  }
  RefilterAll();
}

void PhysicsWorld::ResetLayerCollisions() {
  bool any = false;
  for (uint32_t& mask : ignoredLayers_) {
    any = any || mask != 0;
    mask = 0;
  }
  if (any) RefilterAll();
}

// Refilter only marks existing contacts and touches the broad-phase proxies; Box2D asks
// ShouldCollide again during the next step. Contacts that are now forbidden end then, and newly
// allowed pairs can begin.
void PhysicsWorld::RefilterAll() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  }
}

Vec2 PhysicsWorld::gravity() const {
  return ToVec(world_->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 g) {
  settings_.gravity = g;
  world_->SetGravity(ToB2(g));
  // Sleeping bodies are not integrated, so without waking them they would ignore the new gravity.
  for (Rigidbody2D* rb : bodies_) {
    if (rb->body_) rb->body_->SetAwake(true);
  }
}

void PhysicsWorld::Register(Rigidbody2D* body) {
  bodies_.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody2D* body) {
  // std::erase keeps the remaining entries in order, so the list stays in registration order.
  std::erase(bodies_, body);
}

void PhysicsWorld::Register(Collider2D* collider) {
  colliders_.push_back(collider);
}

void PhysicsWorld::Unregister(Collider2D* collider) {
  std::erase(colliders_, collider);
  // Events are blanked instead of erased because this can run from a callback while DeliverEvents
  // is indexing delivering_ and holds a reference to one of its entries. EventAlive then drops the
  // blanked event.
  auto forget = [collider](ContactEvent& e) {
    if (e.a == collider || e.b == collider) e.a = e.b = nullptr;
  };
  std::for_each(pending_.begin(), pending_.end(), forget);
  std::for_each(delivering_.begin(), delivering_.end(), forget);
  // With its pairs gone, a later OnEndContact for this collider finds nothing and records no exit.
  std::erase_if(pairs_,
                [collider](const TouchingPair& p) { return p.a == collider || p.b == collider; });
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld::Simulate(float scaledDeltaTime) {
  lastStepCount_ = 0;
  DeliverEvents();  // exits caused since the last step (deactivations, disabled colliders)
  // Written as a negated comparison so that NaN is refused along with zero and negative times. The
  // accumulator keeps its remainder.
  if (!(scaledDeltaTime > 0.0f)) return;
  const double fixed = Time::kFixedDeltaTime;
  // The cap covers carried-over time as well as the new frame. With steps of 1/60 s and a limit of
  // 8, a 0.5 s frame is cut to about 0.133 s, giving 8 steps instead of 30.
  accumulator_ = std::min(accumulator_ + scaledDeltaTime, fixed * settings_.maxStepsPerFrame);
  // A little slack so that frames of exactly one step never lose one to rounding.
  while (accumulator_ >= fixed * (1.0 - 1e-4)) {
    Step();
    // Because of the slack above, this can leave a very small negative remainder, which the next
    // frame's time absorbs.
    accumulator_ -= fixed;
  }
}

// The push is repeated for each step because callbacks delivered after the previous one may have
// moved objects or edited fields. Events go out last, when Box2D is unlocked and Transforms hold
// the new poses.
void PhysicsWorld::Step() {
  PushToWorld();
  world_->Step(Time::kFixedDeltaTime, settings_.velocityIterations, settings_.positionIterations);
  ++lastStepCount_;
  ++totalStepCount_;
  PullFromWorld();
  DeliverEvents();
}

// Queries call this as well as Step, so it can run several times with no step in between, and
// everything it calls must tolerate that.
void PhysicsWorld::PushToWorld() {
  // Colliders first: a rebuilt collider may create its rigidbody's body. By index, since building
  // may register bodies.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    if (!c->built_) continue;
    c->SyncFields();
    c->PushTransform();
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i];
    rb->ApplyFields();
    rb->PushTransform();
    rb->StartMove();
  }
}

// Iterates bodies_ directly, so nothing called here may register or unregister a body.
void PhysicsWorld::PullFromWorld() {
  for (Rigidbody2D* rb : bodies_) {
    rb->PullTransform();
    rb->EndMove();
  }
}

// Queries the world with the box of each of the body's fixtures at its current transform, so the
// body must already be at its new place.
void PhysicsWorld::WakeBodiesTouching(b2Body* body) {
  WakeQuery wake;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
    world_->QueryAABB(&wake, box);
  }
}

// ---- contact recording (inside Box2D's step, or inside a destroy/disable) -----------------------

PhysicsWorld::TouchingPair* PhysicsWorld::FindPair(Collider2D* a, Collider2D* b) {
  for (TouchingPair& p : pairs_) {
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
  }
  return nullptr;
}

void PhysicsWorld::OnBeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  // Only the first touching fixture pair raises an event. If two pieces of one collider touch
  // another collider, the count goes to 1 with an enter, then to 2 silently; the ends take it to 1
  // silently, then to 0.
  if (TouchingPair* p = FindPair(a, b)) {
    ++p->fixtures;
    return;
  }
  pairs_.push_back({a, b, 1});
  ContactEvent e{};
  e.a = a;
  e.b = b;
  // Sensor contacts carry no manifold, so the event leaves point, normal and velocities at zero.
  if (fa->IsSensor() || fb->IsSensor()) {
    e.kind = EventKind::kTriggerEnter;
    pending_.push_back(e);
    return;
  }
  e.kind = EventKind::kCollisionEnter;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  int count = contact->GetManifold()->pointCount;
  // The contact point is the average of the manifold's points: a flat landing touching at x = 1
  // and x = 3 reports x = 2. With no points, the midpoint between the two centres of mass stands
  // in and avoids a division by zero.
  if (count > 0) {
    b2Vec2 sum(0.0f, 0.0f);
    for (int i = 0; i < count; ++i) sum += wm.points[i];
    e.point = ToVec(sum) / static_cast<float>(count);
  } else {
    e.point =
        (ToVec(fa->GetBody()->GetWorldCenter()) + ToVec(fb->GetBody()->GetWorldCenter())) * 0.5f;
  }
  e.normal = ToVec(wm.normal);
  // Read now because the solver goes on to change these velocities, and by delivery time the
  // impact speed would be lost.
  e.velocityA = ToVec(fa->GetBody()->GetLinearVelocityFromWorldPoint(ToB2(e.point)));
  e.velocityB = ToVec(fb->GetBody()->GetLinearVelocityFromWorldPoint(ToB2(e.point)));
  pending_.push_back(e);
}

void PhysicsWorld::OnEndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  TouchingPair* p = a && b ? FindPair(a, b) : nullptr;
  // Goes on only when the last touching fixture pair separates. The entry is then overwritten by
  // the last one and the vector shortened, so pairs_ has no stable order.
  if (!p || --p->fixtures > 0) return;
  *p = pairs_.back();
  pairs_.pop_back();
  // Solid contacts end without an event, as there is no collision exit kind; their pair is still
  // removed, so touching again raises a new enter.
  if (fa->IsSensor() || fb->IsSensor()) {
    ContactEvent e{};
    e.kind = EventKind::kTriggerExit;
    e.a = a;
    e.b = b;
    pending_.push_back(e);
  }
}

// ---- callback delivery (outside the step: components may change the world) ----------------------

bool PhysicsWorld::EventAlive(const ContactEvent& e) const {
  // The null checks must come first: a blanked event belongs to a freed collider that can no
  // longer be read.
  return e.a && e.b && !e.a->destroyed() && !e.b->destroyed() && !e.a->gameObject().destroyed() &&
         !e.b->gameObject().destroyed();
}

void PhysicsWorld::DeliverEvents() {
  if (pending_.empty()) return;
  // Events raised by the callbacks themselves (exits of objects they deactivate) wait in
  // pending_ for the next delivery.
  delivering_.swap(pending_);
  for (size_t i = 0; i < delivering_.size(); ++i) {
    Deliver(delivering_[i], true);
    Deliver(delivering_[i], false);
  }
  // Clearing keeps the capacity, so the next swap hands pending_ an empty buffer that is already
  // allocated.
  delivering_.clear();
}

void PhysicsWorld::Deliver(ContactEvent& e, bool toA) {
  if (!EventAlive(e)) return;
  Collider2D* self = toA ? e.a : e.b;
  GameObject& object = self->gameObject();
  Rigidbody2D* rb = self->attachedRigidbody();
  // Looked up before the first delivery, because a callback there may free the collider.
  GameObject* rbObject = rb ? &rb->gameObject() : nullptr;
  DeliverToObject(object, e, toA);
  // The rigidbody's object is told separately only when it differs from the collider's, so that
  // one object does not get the same event twice.
  if (rbObject && rbObject != &object && EventAlive(e)) DeliverToObject(*rbObject, e, toA);
}

void PhysicsWorld::DeliverToObject(GameObject& object, ContactEvent& e, bool toA) {
  Collider2D* self = toA ? e.a : e.b;
  Collider2D* other = toA ? e.b : e.a;
  Collision2D collision;
  if (e.kind == EventKind::kCollisionEnter) {
    Rigidbody2D* otherBody = other->attachedRigidbody();
    if (otherBody && otherBody->destroyed()) otherBody = nullptr;
    collision.gameObject = otherBody ? &otherBody->gameObject() : &other->gameObject();
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = otherBody;
    collision.point = e.point;
    // The stored normal points from a towards b; flipping it for a means each side receives a
    // normal pointing from the other collider towards itself.
    collision.normal = toA ? -e.normal : e.normal;
    // The other side's velocity minus this side's. If a moves right at 3 and b stands still, a is
    // given -3 and b is given +3 along x.
    collision.relativeVelocity = toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  }
  // By index and re-checked before each call: a callback may add components, destroy either
  // collider or (loading a scene at once) free both.
  size_t count = object.components().size();
  for (size_t i = 0; i < count; ++i) {
    if (!EventAlive(e) || i >= object.components().size()) return;
    Component* c = object.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::kTriggerEnter:
        c->OnTriggerEnter2D(*other);
        break;
      case EventKind::kTriggerExit:
        c->OnTriggerExit2D(*other);
        break;
      case EventKind::kCollisionEnter:
        c->OnCollisionEnter2D(collision);
        break;
    }
  }
}

// ---- queries ------------------------------------------------------------------------------------

float PhysicsWorld::RayReach(Vec2 origin) const {
  float farthest = -1.0f;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
      float dx =
          std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
      float dy =
          std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
      farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
    }
  }
  return farthest < 0.0f ? 0.0f : farthest + 1.0f;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                  unsigned layerMask, bool hitTriggers) {
  PushToWorld();
  QueryFilter filter{layerMask, hitTriggers};
  Vec2 dir = direction.Normalized();
  // Box2D's ray cast does not report a shape that contains the ray's start, so that case is a
  // separate point query. It comes before the direction and length checks, so it also works for a
  // zero direction or distance.
  PointQuery inside(origin, filter, false);
  world_->QueryAABB(&inside, PointQuery::Box(origin));
  if (inside.found.first) return RaycastHit2D{inside.found.first, origin, -dir, 0.0f, 0.0f};
  bool infinite = std::isinf(distance);
  float length = infinite ? RayReach(origin) : distance;
  // Box2D must not be given a ray of zero length. The negated test also stops NaN and negative
  // distances, and a reach of 0 from a world without enabled fixtures.
  if (dir == Vec2{} || !(length > 0.0f)) return std::nullopt;
  RayQuery ray(filter, false);
  world_->RayCast(&ray, ToB2(origin), ToB2(origin + dir * length));
  if (!ray.closest) return std::nullopt;
  const RayHit& h = *ray.closest;
  // The hit fraction refers to the length actually cast: 0.25 of a distance of 10 is 2.5 units.
  // For an infinite ray that length is just RayReach's figure, so the fraction would mean nothing
  // and 0 is returned.
  return RaycastHit2D{h.collider, h.point, h.normal, h.fraction * length,
                      infinite ? 0.0f : h.fraction};
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   unsigned layerMask, bool hitTriggers) {
  PushToWorld();
  QueryFilter filter{layerMask, hitTriggers};
  Vec2 dir = direction.Normalized();
  std::vector<RaycastHit2D> out;
  PointQuery inside(origin, filter, true);
  world_->QueryAABB(&inside, PointQuery::Box(origin));
  // Added first, so the duplicate check below keeps these hits at distance 0 over any ray hit on
  // another piece of the same collider.
  for (Collider2D* c : inside.found.every) out.push_back({c, origin, -dir, 0.0f, 0.0f});
  bool infinite = std::isinf(distance);
  float length = infinite ? RayReach(origin) : distance;
  if (dir == Vec2{} || !(length > 0.0f)) return out;
  RayQuery ray(filter, true);
  world_->RayCast(&ray, ToB2(origin), ToB2(origin + dir * length));
  // Hits arrive in no set order. Sorting puts the nearest piece of each collider first: pieces hit
  // at 0.5 and 0.2 leave only the one at 0.2.
  std::stable_sort(ray.every.begin(), ray.every.end(),
                   [](const RayHit& x, const RayHit& y) { return x.fraction < y.fraction; });
  for (const RayHit& h : ray.every) {
    // One hit per collider: the nearest of its pieces (or the start-inside hit).
    bool seen = std::any_of(out.begin(), out.end(),
                            [&h](const RaycastHit2D& o) { return o.collider == h.collider; });
    if (!seen) {
      out.push_back(
          {h.collider, h.point, h.normal, h.fraction * length, infinite ? 0.0f : h.fraction});
    }
  }
  return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, unsigned layerMask, bool hitTriggers) {
  PushToWorld();
  PointQuery query(point, {layerMask, hitTriggers}, false);
  world_->QueryAABB(&query, PointQuery::Box(point));
  return query.found.first;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, unsigned layerMask,
                                        bool hitTriggers) {
  // Zero, negative and NaN radii become a point query. This precedes PushToWorld because
  // OverlapPoint does its own push.
  if (!(radius > 0.0f)) return OverlapPoint(center, layerMask, hitTriggers);
  PushToWorld();
  CircleQuery query(center, radius, {layerMask, hitTriggers}, false);
  world_->QueryAABB(&query, CircleQuery::Box(center, radius));
  return query.found.first;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius,
                                                        unsigned layerMask, bool hitTriggers) {
  PushToWorld();
  QueryFilter filter{layerMask, hitTriggers};
  // Handled here instead of through OverlapPoint, which would return only one collider.
  if (!(radius > 0.0f)) {
    PointQuery query(center, filter, true);
    world_->QueryAABB(&query, PointQuery::Box(center));
    return query.found.every;
  }
  CircleQuery query(center, radius, filter, true);
  world_->QueryAABB(&query, CircleQuery::Box(center, radius));
  return query.found.every;
}

}  // namespace engine

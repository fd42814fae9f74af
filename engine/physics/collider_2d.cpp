/*
 * Keeps one component's fixtures in the Box2D world in line with its fields. Build takes
 * world-space shapes from MakeShapes, converts them to the carrying body's frame and creates
 * fixtures on the nearest rigidbody's body or on a static body of its own. Unbuild removes them
 * again, and Release does so for good. Before a step or query the world calls SyncFields and then
 * PushTransform, which compare the current values with those stored by the last build or push and
 * act only on a difference.
 */
#include "engine/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/engine.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

PhysicsWorld& Collider2D::world() const {
  return engine().physics();
}

Collider2D::Applied Collider2D::Current() const {
  return {isTrigger,         offset, friction, bounciness, density, transform().lossyScale(),
          gameObject().layer};
}

// Searches from this object upwards, so the nearest rigidbody wins. Released or destroyed ones are
// passed over, which lets a collider built meanwhile attach further up or get its own static body.
Rigidbody2D* Collider2D::FindRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
      if (rb && !rb->released_ && !rb->destroyed()) return rb;
    }
  }
  return nullptr;
}

// Once built, this is the body that really carries the fixtures, even if the hierarchy has changed
// since.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  return built_ ? rigidbody_ : FindRigidbody();
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  for (const b2Fixture* f : fixtures_) {
    if (f->GetBody()->IsEnabled() && f->TestPoint({point.x, point.y})) return true;
  }
  return false;
}

Vec2 Collider2D::ToWorld(Vec2 local) const {
  return transform().TransformPoint(local + offset);
}

Collider2D::Shapes Collider2D::WorldShapes() const {
  // Only a built collider with pieces has fields known to be valid, so this never repeats the
  // shape error Build already reported.
  Shapes out;
  if (!built_ || fixtures_.empty() || !isActiveAndEnabled()) return out;
  if (!MakeShapes(out)) return {};
  // Build refuses the same pieces, so callers see only the shape that is simulated.
  std::erase_if(out.polygons, [](const std::vector<Vec2>& polygon) {
    return !IsUsableConvex(polygon, b2_maxPolygonVertices);
  });
  return out;
}

// A mirrored object still gets a positive radius: scale (-2, 1) gives 2.
float Collider2D::RadiusScale() const {
  Vec2 s = transform().lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.y));
}

void Collider2D::ReportShapeError(const std::string& why) const {
  engine().ReportError(std::string(typeName()) + " on '" + gameObject().name + "': " + why);
}

void Collider2D::OnEnable() {
  Build();
}

void Collider2D::OnDisable() {
  Unbuild();
}

void Collider2D::OnDestroy() {
  Release();
}

// The fixtures and the world's list hold raw pointers to this object, so they must go even if
// OnDestroy did not run.
Collider2D::~Collider2D() {
  if (built_ || registered_) Release();
}

void Collider2D::Build() {
  if (built_ || released_ || !isActiveAndEnabled()) return;
  if (!registered_) {
    world().Register(this);
    registered_ = true;
  }
  rigidbody_ = FindRigidbody();
  // Creating the rigidbody's body adopts colliders that are already built, so this one is marked
  // built only afterwards.
  b2Body* body = rigidbody_ ? rigidbody_->EnsureBody() : nullptr;
  if (!body) rigidbody_ = nullptr;
  const Transform& frame = rigidbody_ ? rigidbody_->transform() : transform();
  framePosition_ = frame.position();
  frameRotation_ = frame.rotation();
  if (!body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(framePosition_.x, framePosition_.y);
    def.angle = frameRotation_ * kDegToRad;
    ownBody_ = world().world().CreateBody(&def);
    body = ownBody_;
    syncedPosition_ = framePosition_;
    syncedRotation_ = frameRotation_;
  }
  // Set before the shapes are made, so fields that give no valid shape are reported once and tried
  // again only after a change.
  built_ = true;
  applied_ = Current();
  RememberShapeFields();

  Shapes shapes;
  if (!MakeShapes(shapes)) return;
  // Shapes come in world space; the body carries them relative to its own pose.
  auto toBody = [this](Vec2 world) { return (world - framePosition_).Rotated(-frameRotation_); };
  // With the frame at (10, 0) turned 90 degrees, the world point (10, 2) becomes (0, 2) and then
  // (2, 0).
  for (Circle& c : shapes.circles) c.center = toBody(c.center);
  for (std::vector<Vec2>& polygon : shapes.polygons) {
    for (Vec2& p : polygon) p = toBody(p);
  }
  b2FixtureDef def;
  def.friction = friction;
  def.restitution = bounciness;
  def.isSensor = isTrigger;
  def.density = isTrigger ? 0.0f : density;
  // Contact callbacks and queries find their way back from fixture to collider through this
  // pointer.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  for (const Circle& c : shapes.circles) {
    b2CircleShape shape;
    shape.m_p.Set(c.center.x, c.center.y);
    shape.m_radius = c.radius;
    def.shape = &shape;
    fixtures_.push_back(body->CreateFixture(&def));
  }
  bool refused = false;
  for (const std::vector<Vec2>& polygon : shapes.polygons) {
    if (!IsUsableConvex(polygon, b2_maxPolygonVertices)) {
      refused = true;
      continue;
    }
    b2Vec2 points[b2_maxPolygonVertices];
    for (size_t i = 0; i < polygon.size(); ++i) points[i].Set(polygon[i].x, polygon[i].y);
    b2PolygonShape shape;
    shape.Set(points, static_cast<int32>(polygon.size()));
    def.shape = &shape;
    fixtures_.push_back(body->CreateFixture(&def));
  }
  if (refused) ReportShapeError("a part of the shape is too small or too thin to simulate");
  if (rigidbody_) rigidbody_->Attach(this);
}

void Collider2D::Unbuild() {
  if (!built_) return;
  built_ = false;
  // Destroying fixtures ends their contacts at once; the world queues the exits.
  if (rigidbody_) {
    // Other colliders may share the rigidbody's body, so only our own fixtures are removed from
    // it.
    for (b2Fixture* f : fixtures_) rigidbody_->body_->DestroyFixture(f);
    rigidbody_->Detach(this);
  } else if (ownBody_) {
    world().world().DestroyBody(ownBody_);
  }
  fixtures_.clear();
  ownBody_ = nullptr;
  rigidbody_ = nullptr;
}

void Collider2D::Rebuild() {
  Unbuild();
  Build();
}

// Only drops the pointers, as destroying the fixtures again would touch freed memory. The
// registration stays, so a later Build does not register twice.
void Collider2D::ForgetFixtures() {
  fixtures_.clear();
  rigidbody_ = nullptr;
  built_ = false;
}

void Collider2D::SyncFields() {
  Applied now = Current();
  // Geometry and the sensor role need new fixtures; the remaining fields can be set on live ones
  // below.
  if (now.isTrigger != applied_.isTrigger || now.offset != applied_.offset ||
      now.scale != applied_.scale || ShapeFieldsChanged()) {
    Rebuild();
    return;
  }
  if (now == applied_) return;
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(friction);
    f->SetRestitution(bounciness);
    f->SetDensity(isTrigger ? 0.0f : density);
    // Refilter makes Box2D ask the contact filter again, which is where layers are compared.
    if (now.layer != applied_.layer) f->Refilter();
  }
  // SetDensity alone leaves the body's mass as it was.
  if (rigidbody_ && now.density != applied_.density) rigidbody_->massDirty_ = true;
  applied_ = now;
}

void Collider2D::PushTransform() {
  if (!ownBody_) return;
  const Transform& t = transform();
  Vec2 p = t.position();
  float r = t.rotation();
  if (p == syncedPosition_ && r == syncedRotation_) return;
  ownBody_->SetTransform({p.x, p.y}, r * kDegToRad);
  syncedPosition_ = p;
  syncedRotation_ = r;
  // Moving a static body does not wake sleeping neighbours. This comes after SetTransform because
  // it looks around the new pose.
  world().WakeBodiesTouching(ownBody_);
}

void Collider2D::Release() {
  if (released_) return;
  released_ = true;
  // Must come before Unregister: removing fixtures can queue exit events that name this collider,
  // and Unregister blanks them.
  Unbuild();
  if (registered_) {
    world().Unregister(this);
    registered_ = false;
  }
}

}  // namespace engine

/*
 * Ties a component to one Box2D body and keeps fields, mass, position and velocity in step between
 * the two. Game-side setters go through SyncedBody, which creates the body if needed and applies
 * edited fields before acting. Around a step, PushTransform carries code's edits into Box2D and
 * PullTransform writes motion back; both compare against remembered values, so neither mistakes
 * the other's write for a new change. StartMove and EndMove bracket a step to turn a requested
 * position into a temporary velocity. Release ends the cycle for good and hands the colliders on.
 */
#include "engine/physics/rigidbody_2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Floor for a hand-set mass, so zero or negative input still gives a positive density or point
// mass.
constexpr float kMinMass = 1e-4f;

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::kDynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::kKinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::kStatic:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

Vec2 ToVec(b2Vec2 v) {
  return {v.x, v.y};
}

}  // namespace

PhysicsWorld& Rigidbody2D::world() const {
  return engine().physics();
}

Rigidbody2D::Applied Rigidbody2D::Current() const {
  return {bodyType,    mass,         useAutoMass,    linearDrag,
          angularDrag, gravityScale, freezeRotation, simulated};
}

bool Rigidbody2D::ShouldBeEnabled() const {
  return active_ && simulated;
}

void Rigidbody2D::Awake() {
  EnsureBody();
}

void Rigidbody2D::OnEnable() {
  active_ = true;
  EnsureBody();
  ApplyFields();
}

// The body is disabled rather than destroyed, so its velocity is still there when OnEnable turns
// it back on.
void Rigidbody2D::OnDisable() {
  active_ = false;
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
  Release();
}

Rigidbody2D::~Rigidbody2D() {
  if (body_) Release();
}

// Returns the existing body, or null once released, so a late call cannot bring a body back. The
// synced and body-side copies are taken here so the first push or pull sees no false change.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_ || released_) return body_;
  const Transform& t = transform();
  syncedPosition_ = t.position();
  syncedRotation_ = t.rotation();
  b2BodyDef def;
  def.type = ToBox2D(bodyType);
  def.position.Set(syncedPosition_.x, syncedPosition_.y);
  def.angle = syncedRotation_ * kDegToRad;
  def.linearDamping = std::max(0.0f, linearDrag);
  def.angularDamping = std::max(0.0f, angularDrag);
  def.gravityScale = gravityScale;
  def.fixedRotation = freezeRotation;
  def.enabled = ShouldBeEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world().world().CreateBody(&def);
  bodyPosition_ = ToVec(body_->GetPosition());
  bodyAngle_ = body_->GetAngle();
  applied_ = Current();
  // With applied_ already equal to the fields, ApplyFields would find nothing to do; this flag is
  // what gets the mass computed.
  massDirty_ = true;
  world().Register(this);
  // Colliders built before this body existed move onto it.
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true)) {
    if (c->built_ && c->rigidbody_ != this && c->FindRigidbody() == this) c->Rebuild();
  }
  return body_;
}

b2Body* Rigidbody2D::SyncedBody() {
  if (!EnsureBody()) return nullptr;
  ApplyFields();
  return body_;
}

// The enabled state is checked outside the field comparison because active_ is not part of
// Applied.
void Rigidbody2D::ApplyFields() {
  if (!body_) return;
  Applied now = Current();
  if (now != applied_) {
    if (now.bodyType != applied_.bodyType) body_->SetType(ToBox2D(bodyType));
    body_->SetLinearDamping(std::max(0.0f, linearDrag));
    body_->SetAngularDamping(std::max(0.0f, angularDrag));
    body_->SetGravityScale(gravityScale);
    body_->SetFixedRotation(freezeRotation);
    // Changing the type or fixed rotation makes Box2D recompute mass from the fixtures, which
    // would lose a point mass set by ApplyMass.
    massDirty_ = true;
    applied_ = now;
  }
  bool enable = ShouldBeEnabled();
  if (body_->IsEnabled() != enable) body_->SetEnabled(enable);
  if (massDirty_) ApplyMass();
}

void Rigidbody2D::ApplyMass() {
  massDirty_ = false;
  // Only dynamic bodies have mass in Box2D. A later switch to dynamic changes the fields and sets
  // the flag again.
  if (body_->GetType() != b2_dynamicBody) return;
  // Triggers carry no mass; the rest share it by area.
  float area = 0.0f;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) {
      f->SetDensity(0.0f);
      continue;
    }
    b2MassData unit;
    // At density 1 the computed mass equals the shape's area.
    f->GetShape()->ComputeMass(&unit, 1.0f);
    area += unit.mass;
  }
  if (useAutoMass) {
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
      auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      if (!f->IsSensor() && c) f->SetDensity(std::max(0.0f, c->density));
    }
    body_->ResetMassData();
    mass = body_->GetMass();
    // Recording the computed mass keeps the next ApplyFields from taking it for an edit.
    applied_.mass = mass;
    return;
  }
  float kg = std::max(kMinMass, mass);
  if (area > 0.0f) {
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
      // One shared density splits the mass by area: 6 kg over areas 1 and 2 gives density 2, so 2
      // kg and 4 kg.
      if (!f->IsSensor()) f->SetDensity(kg / area);
    }
    body_->ResetMassData();
  } else {
    b2MassData point;
    point.mass = kg;
    point.center.SetZero();
    // With zero inertia and no solid shape, torque does not turn the body.
    point.I = 0.0f;
    body_->SetMassData(&point);
  }
}

void Rigidbody2D::PushTransform() {
  if (!body_ || !body_->IsEnabled()) return;
  const Transform& t = transform();
  Vec2 p = t.position();
  float r = t.rotation();
  // A disabled body returns above without updating the synced values, so a move made meanwhile is
  // pushed once it is enabled.
  if (p == syncedPosition_ && r == syncedRotation_) return;
  body_->SetTransform({p.x, p.y}, r * kDegToRad);
  syncedPosition_ = p;
  syncedRotation_ = r;
  bodyPosition_ = ToVec(body_->GetPosition());
  bodyAngle_ = body_->GetAngle();
  if (body_->GetType() == b2_dynamicBody) {
    body_->SetAwake(true);
  } else {
    world().WakeBodiesTouching(body_);
  }
}

void Rigidbody2D::PullTransform() {
  if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return;
  Vec2 p = ToVec(body_->GetPosition());
  float angle = body_->GetAngle();
  if (p == bodyPosition_ && angle == bodyAngle_) return;
  bodyPosition_ = p;
  bodyAngle_ = angle;
  Transform& t = transform();
  if (!t.parent()) {
    t.localPosition = p;
    t.localRotation = angle * kRadToDeg;
    // Must equal what the Transform now holds, or the next PushTransform would treat this write as
    // a move by code.
    syncedPosition_ = p;
    syncedRotation_ = t.localRotation;
    return;
  }
  t.SetPosition(p);
  t.SetRotation(angle * kRadToDeg);
  // Read back: going through the parent's inverse is not exact.
  syncedPosition_ = t.position();
  syncedRotation_ = t.rotation();
}

void Rigidbody2D::StartMove() {
  if (!pendingMove_) return;
  Vec2 target = *pendingMove_;
  pendingMove_.reset();
  if (!body_ || !body_->IsEnabled()) return;
  velocityBeforeMove_ = ToVec(body_->GetLinearVelocity());
  // Speed that covers the gap in one fixed step: 0.5 units at 1/60 s gives 30 units/s.
  Vec2 v = (target - ToVec(body_->GetPosition())) / Time::kFixedDeltaTime;
  body_->SetLinearVelocity({v.x, v.y});
  body_->SetAwake(true);
  moving_ = true;
}

// Puts back the velocity held before the move, so the temporary speed does not carry into later
// steps.
void Rigidbody2D::EndMove() {
  if (!moving_) return;
  moving_ = false;
  if (body_) body_->SetLinearVelocity({velocityBeforeMove_.x, velocityBeforeMove_.y});
}

void Rigidbody2D::Release() {
  if (released_) return;
  released_ = true;
  pendingMove_.reset();
  if (!body_) return;
  world().Unregister(this);
  // The list is moved out first, since rebuilding colliders may change colliders_. They forget
  // their fixtures before DestroyBody, which frees them, and rebuild only after body_ is null.
  auto carried = std::move(colliders_);
  colliders_.clear();
  for (Collider2D* c : carried) c->ForgetFixtures();
  world().world().DestroyBody(body_);
  body_ = nullptr;
  // Colliders that live on find another rigidbody above them or take a static body of their own.
  for (Collider2D* c : carried) c->Build();
}

void Rigidbody2D::Attach(Collider2D* collider) {
  colliders_.push_back(collider);
  // The solid area may have changed; mass is redone at the next ApplyFields.
  massDirty_ = true;
}

void Rigidbody2D::Detach(Collider2D* collider) {
  std::erase(colliders_, collider);
  massDirty_ = true;
}

// ---- the game's side
// ------------------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const {
  return body_ ? ToVec(body_->GetLinearVelocity()) : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (b2Body* b = SyncedBody()) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (b2Body* b = SyncedBody()) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// An impulse changes velocity at once by impulse / mass, so 3 on 2 kg adds 1.5 units/s; a force
// acts over the next step.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  b2Body* b = SyncedBody();
  if (!b) return;
  if (mode == ForceMode2D::kImpulse) {
    b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  } else {
    b->ApplyForceToCenter({force.x, force.y}, true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  b2Body* b = SyncedBody();
  if (!b) return;
  if (mode == ForceMode2D::kImpulse) {
    b->ApplyAngularImpulse(torque, true);
  } else {
    b->ApplyTorque(torque, true);
  }
}

// Velocity cannot move a static body, so its Transform is set directly and PushTransform carries
// it over. Otherwise the target waits for StartMove, and a later call replaces it.
void Rigidbody2D::MovePosition(Vec2 target) {
  b2Body* b = SyncedBody();
  if (b && b->GetType() == b2_staticBody) {
    transform().SetPosition(target);
    return;
  }
  pendingMove_ = target;
}

Vec2 Rigidbody2D::position() const {
  return body_ ? ToVec(body_->GetPosition()) : transform().position();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation();
}

bool Rigidbody2D::IsSleeping() const {
  return !body_ || !body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (b2Body* b = SyncedBody()) b->SetAwake(true);
}

}  // namespace engine

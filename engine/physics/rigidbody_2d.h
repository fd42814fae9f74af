// A body that the physics world moves: dynamic (forces, gravity, collisions), kinematic (moved by
// its velocity or MovePosition, pushes dynamic bodies, is not pushed) or static. The Box2D body is
// created when the component is added (or on first activation of an inactive object), enabled
// and disabled with the object's active state and destroyed in OnDestroy. Colliders on this
// object and on children without a nearer Rigidbody2D become its shapes.
//
// The public fields may be edited at any time; they reach Box2D before the next step (or at once
// when a method below needs them). Moving the object's Transform from code teleports the body.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { kDynamic, kKinematic, kStatic };

enum class ForceMode2D {
  /// Newtons (N·m for torque), acting during the next step only: Box2D clears forces after every
  /// step, so a steady push is applied every frame.
  kForce,
  /// N·s (N·m·s for torque), changing the velocity at once.
  kImpulse,
};

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::kDynamic;
  /// Kilograms (> 0; smaller values are raised to 0.0001). Spread over the attached non-trigger
  /// shapes by area; unused by kinematic and static bodies.
  float mass = 1.0f;
  /// Take the mass from the colliders' densities instead; `mass` then reports the result.
  bool useAutoMass = false;
  /// Linear damping, 1/s (0 = none).
  float linearDrag = 0.0f;
  /// Angular damping, 1/s.
  float angularDrag = 0.05f;
  /// Multiplier of the world's gravity.
  float gravityScale = 1.0f;
  /// Keeps the rotation where it is: contacts and torques no longer turn the body.
  bool freezeRotation = false;
  /// False takes the body and its shapes out of the simulation (no contacts, no queries).
  bool simulated = true;

  /// World units / s.
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees / s, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Pushes the body's centre of mass (see ForceMode2D for units). Wakes the body; dynamic only.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::kForce);
  /// Turns the body counter-clockwise (see ForceMode2D for units). Dynamic only.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::kForce);
  /// Moves the body to the world point `position` during the next step, sweeping through what
  /// lies between (unlike setting the Transform, which teleports); its velocity is restored after.
  /// Static bodies teleport.
  void MovePosition(Vec2 position);
  /// World position of the body, world units.
  Vec2 position() const;
  /// World rotation of the body, degrees counter-clockwise.
  float rotation() const;
  /// True when Box2D has put the body to sleep (at rest); static bodies always sleep.
  bool IsSleeping() const;
  void WakeUp();

  /// The colliders whose shapes this body carries; valid until the next change of colliders.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Rigidbody2D() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  /// The fields as last applied to Box2D.
  struct Applied {
    RigidbodyType2D bodyType;
    float mass;
    bool useAutoMass;
    float linearDrag;
    float angularDrag;
    float gravityScale;
    bool freezeRotation;
    bool simulated;
    bool operator==(const Applied&) const = default;
  };
  Applied Current() const;
  PhysicsWorld& world() const;
  /// Creates the Box2D body if it does not exist yet (and adopts colliders already built below
  /// this object); null once the component is destroyed.
  b2Body* EnsureBody();
  /// The body with every edited field applied; null once destroyed.
  b2Body* SyncedBody();
  void ApplyFields();
  void ApplyMass();
  bool ShouldBeEnabled() const;
  /// Teleports the body to its Transform when code moved the Transform since the last sync.
  void PushTransform();
  void PullTransform();
  void StartMove();
  void EndMove();
  void Release();
  void Attach(Collider2D* collider);
  void Detach(Collider2D* collider);

  b2Body* body_ = nullptr;
  bool active_ = false;  // between OnEnable and OnDisable
  bool released_ = false;
  bool massDirty_ = true;
  Applied applied_{};
  // The pose as last exchanged with Box2D, on each side: the Transform's (world position,
  // degrees) and the body's (as Box2D stores it).
  Vec2 syncedPosition_;
  float syncedRotation_ = 0.0f;
  Vec2 bodyPosition_;
  float bodyAngle_ = 0.0f;
  std::optional<Vec2> pendingMove_;
  Vec2 velocityBeforeMove_;
  bool moving_ = false;
  std::vector<Collider2D*> colliders_;
};

}  // namespace engine

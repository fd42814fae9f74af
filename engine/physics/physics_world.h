// The 2D physics world on Box2D 2.4. Once per frame the engine hands it the scaled frame time; it
// runs as many fixed 1/60 s steps as fit (none while the time scale is 0, at most
// `maxStepsPerFrame`), and around each step:
//   before: pushes what code changed into Box2D — transforms moved by code (any body type, and
//           colliders' own static bodies), rigidbody and collider fields edited since the last
//           sync;
//   step:   Box2D steps; contact begin/end is only recorded (Box2D forbids changing the world from
//           inside its callbacks);
//   after:  writes moving bodies' positions and rotations back to their objects' Transforms, then
//           delivers OnTriggerEnter2D / OnTriggerExit2D (either collider a trigger) and
//           OnCollisionEnter2D (neither) to every live component on both objects, and on the
//           rigidbody's object when a collider sits on a child.
// A callback never names a collider or object already destroyed: such events are dropped. Exits
// caused outside a step (an object deactivated, a collider disabled) are delivered at the start of
// the next Simulate. A contact or a trigger needs at least one dynamic body (Box2D's rule): give
// top-down movers a dynamic Rigidbody2D with gravityScale 0 or keep the world's gravity at zero.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"

class b2Body;
class b2Contact;
class b2World;

namespace engine {

class Engine;
class Collider2D;
class Rigidbody2D;

struct PhysicsSettings {
  /// World units / s²; (0, 0) because the games are seen from above.
  Vec2 gravity{0.0f, 0.0f};
  /// Fixed steps per frame at most; the rest of a long frame is dropped so a stall cannot spiral.
  int maxStepsPerFrame = 8;
  int velocityIterations = 8;
  int positionIterations = 3;
};

/// What a ray met. `collider` is valid until that collider is destroyed.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  /// World point where the ray entered the collider (the origin when it started inside).
  Vec2 point;
  /// Unit surface normal at `point`, facing the ray; the reversed ray direction when it started
  /// inside (zero for a zero direction).
  Vec2 normal;
  /// World units from the origin to `point`.
  float distance = 0.0f;
  /// `distance` over the ray's length; 0 for a ray of infinite length.
  float fraction = 0.0f;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine, PhysicsSettings settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Advances the world by `scaledDeltaTime` seconds of game time in fixed steps (see the top of
  /// this file). Called once per frame by the engine.
  void Simulate(float scaledDeltaTime);

  /// Game time carried over to the next Simulate (less than one step); kept and put back to play
  /// a match again exactly.
  double accumulator() const { return accumulator_; }
  void SetAccumulator(double seconds) { accumulator_ = seconds; }

  /// World gravity, units / s² (each body scales it by its gravityScale).
  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  const PhysicsSettings& settings() const { return settings_; }

  /// Keeps colliders on objects of layer `a` from meeting those of layer `b` (both 0..31): no
  /// contact, no trigger or collision callback between them. Queries still see both. A setting of
  /// the scene: loading a scene clears every pair. Out-of-range layers are ignored.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// Forgets every pair set by IgnoreLayerCollision.
  void ResetLayerCollisions();

  /// Fixed steps the last Simulate ran, and since the engine started.
  int lastStepCount() const { return lastStepCount_; }
  int64_t totalStepCount() const { return totalStepCount_; }

  // ---- queries ----------------------------------------------------------------------------------
  // Queries see transforms moved by code since the last step. `layerMask` holds one bit per object
  // layer (0..31); the default leaves out layers::kIgnoreRaycast. `hitTriggers` false skips
  // trigger colliders. Destroyed and inactive colliders are never reported.

  /// The nearest collider along the ray from `origin` in `direction` (normalised here) within
  /// `distance` world units. A collider containing `origin` is the hit, at distance 0 — so a zero
  /// direction works as a point query.
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction,
                                      float distance = std::numeric_limits<float>::infinity(),
                                      unsigned layerMask = layers::kDefaultRaycastMask,
                                      bool hitTriggers = true);
  /// Every collider along the ray, nearest first, one hit per collider (colliders containing the
  /// origin first, at distance 0).
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                       float distance = std::numeric_limits<float>::infinity(),
                                       unsigned layerMask = layers::kDefaultRaycastMask,
                                       bool hitTriggers = true);
  /// A collider containing the world point `point`, or null.
  Collider2D* OverlapPoint(Vec2 point, unsigned layerMask = layers::kDefaultRaycastMask,
                           bool hitTriggers = true);
  /// A collider overlapping the circle (world centre, radius in world units), or null.
  Collider2D* OverlapCircle(Vec2 center, float radius,
                            unsigned layerMask = layers::kDefaultRaycastMask,
                            bool hitTriggers = true);
  /// Every collider overlapping the circle, in no particular order.
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                            unsigned layerMask = layers::kDefaultRaycastMask,
                                            bool hitTriggers = true);

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  class ContactListener;
  class ContactFilter;

  enum class EventKind : uint8_t { kTriggerEnter, kTriggerExit, kCollisionEnter };
  /// A contact change recorded during a step (or by a destroy/disable outside one). Null colliders
  /// mark an event whose collider has been freed.
  struct ContactEvent {
    EventKind kind;
    Collider2D* a;
    Collider2D* b;
    Vec2 point;      // world contact point (collisions)
    Vec2 normal;     // unit, from a towards b (collisions)
    Vec2 velocityA;  // at the contact point, just before the solver (collisions)
    Vec2 velocityB;
  };
  /// Touching fixture pairs per collider pair: a collider built from several convex pieces reports
  /// one enter and one exit.
  struct TouchingPair {
    Collider2D* a;
    Collider2D* b;
    int fixtures;
  };

  b2World& world() { return *world_; }
  Engine& engine() { return engine_; }
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(Collider2D* collider);
  /// Forgets `collider` for good: its pending events are dropped. Called when it is destroyed.
  void Unregister(Collider2D* collider);

  void Step();
  /// Brings Box2D in line with the objects (see the top of this file).
  void PushToWorld();
  /// Writes moving bodies back to their Transforms.
  void PullFromWorld();
  void DeliverEvents();
  void Deliver(ContactEvent& event, bool toA);
  void DeliverToObject(GameObject& object, ContactEvent& event, bool toA);
  bool EventAlive(const ContactEvent& event) const;
  void OnBeginContact(b2Contact* contact);
  void OnEndContact(b2Contact* contact);
  TouchingPair* FindPair(Collider2D* a, Collider2D* b);
  /// Length of a ray from `origin` that reaches past every fixture in the world (0: none).
  float RayReach(Vec2 origin) const;
  /// Wakes the dynamic bodies whose shapes overlap `body`'s (after code moved it).
  void WakeBodiesTouching(b2Body* body);
  /// Whether colliders of layers `a` and `b` may meet (layers outside 0..31 always may).
  bool LayersMeet(int a, int b) const;
  /// Makes Box2D look at every fixture's pairs again (after the layer pairs changed).
  void RefilterAll();

  Engine& engine_;
  PhysicsSettings settings_;
  std::unique_ptr<ContactListener> listener_;
  std::unique_ptr<ContactFilter> filter_;
  uint32_t ignoredLayers_[32] = {};  // bit b of entry a: layers a and b never meet
  std::unique_ptr<b2World> world_;
  std::vector<Rigidbody2D*> bodies_;      // creation order; bodies that exist in Box2D
  std::vector<Collider2D*> colliders_;    // creation order; colliders not yet destroyed
  std::vector<ContactEvent> pending_;     // filled during a step or by out-of-step exits
  std::vector<ContactEvent> delivering_;  // being delivered; new events go to pending_
  std::vector<TouchingPair> pairs_;
  double accumulator_ = 0.0;
  int lastStepCount_ = 0;
  int64_t totalStepCount_ = 0;
};

}  // namespace engine

// Base of the 2D colliders: the shape an object occupies in the physics world. A collider becomes
// a shape of the nearest Rigidbody2D on its object or an ancestor; without one it gets a static
// body of its own that follows its Transform when code moves it. The shape is built when the
// component becomes active and removed when it is disabled or its object deactivated. The object's
// world scale (and, on a child, its pose relative to the rigidbody) is taken when the shape is
// built; the shape is rebuilt before the next step when its fields or its object's scale change.
// Moving a child collider relative to its rigidbody's object after that, or re-parenting it under
// another rigidbody, is not followed until the shape is rebuilt (disable and enable it).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  /// A trigger reports OnTriggerEnter2D/OnTriggerExit2D and pushes nothing.
  bool isTrigger = false;
  /// Centre of the shape in the object's local space (scaled with the object).
  Vec2 offset;
  /// Coulomb friction, usually 0..1 (contacts use the geometric mean of both colliders).
  float friction = 0.4f;
  /// Restitution 0..1 (contacts use the larger of both colliders).
  float bounciness = 0.0f;
  /// kg per square world unit; used only when the rigidbody's useAutoMass is on.
  float density = 1.0f;

  /// The rigidbody carrying this collider's shape, or null for a collider on its own static body.
  Rigidbody2D* attachedRigidbody() const;
  /// True when the world point `point` lies inside this collider's shape, as of the last step or
  /// query (PhysicsWorld's queries also see moves made since).
  bool OverlapPoint(Vec2 point) const;
  /// Convex pieces currently in the world (0 while inactive or refused).
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Collider2D() override;

  struct Circle {
    Vec2 center;
    float radius;
  };
  /// A collider's geometry: circles and convex polygons, world units.
  struct Shapes {
    std::vector<Circle> circles;
    /// Convex polygons of 3..8 points, any winding.
    std::vector<std::vector<Vec2>> polygons;
  };
  /// The shape at the Transform's current pose, in world space (what a navigation mesh treats as
  /// an obstacle). Empty while the collider is inactive or its fields make no valid shape.
  Shapes WorldShapes() const;

 protected:
  /// Maps a point of the object's local space, `offset` added, into world space.
  Vec2 ToWorld(Vec2 local) const;
  /// Factor from local lengths to world lengths for round shapes: the larger world scale axis.
  float RadiusScale() const;
  /// Writes one `error` event naming this collider's type and object.
  void ReportShapeError(const std::string& why) const;

  /// Fills `out` in world space; returns false (after ReportShapeError) when the fields make no
  /// valid shape. Leaving `out` empty without an error is allowed (an empty polygon).
  virtual bool MakeShapes(Shapes& out) const = 0;
  virtual bool ShapeFieldsChanged() const = 0;
  virtual void RememberShapeFields() = 0;
  virtual const char* typeName() const = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  /// The common fields as last applied to Box2D.
  struct Applied {
    bool isTrigger;
    Vec2 offset;
    float friction;
    float bounciness;
    float density;
    Vec2 scale;
    int layer;  // the object's, which decides what the fixtures may meet
    bool operator==(const Applied&) const = default;
  };
  Applied Current() const;
  PhysicsWorld& world() const;
  Rigidbody2D* FindRigidbody() const;
  /// Creates the fixtures (and the own static body) when active and not built yet.
  void Build();
  /// Removes the fixtures and the own body; contacts end (exits are queued).
  void Unbuild();
  void Rebuild();
  /// Applies edited fields: a shape change rebuilds, material changes update in place.
  void SyncFields();
  /// Own static body only: teleports it to the Transform when code moved the Transform.
  void PushTransform();
  /// The carrying rigidbody lost its body: the fixtures are gone already.
  void ForgetFixtures();
  void Release();

  std::vector<b2Fixture*> fixtures_;
  b2Body* ownBody_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  bool built_ = false;
  bool registered_ = false;
  bool released_ = false;
  Applied applied_{};
  // Pose of the carrying body's object while shapes are made.
  Vec2 framePosition_;
  float frameRotation_ = 0.0f;
  Vec2 syncedPosition_;  // own body: Transform pose as last pushed
  float syncedRotation_ = 0.0f;
};

}  // namespace engine

// Position, rotation and scale of an object, relative to its parent.
// World objects use y up and counter-clockwise degrees; UI objects use reference-canvas units
// (1080×1920, y down) and clockwise degrees on screen — the same arithmetic in each space.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  /// Position relative to the parent (world units, or canvas units for UI).
  Vec2 localPosition;
  /// Depth used by cameras offset along the view axis; kept for scene data, not drawn.
  float localZ = 0.0f;
  /// Rotation relative to the parent, degrees.
  float localRotation = 0.0f;
  Vec2 localScale{1.0f, 1.0f};

  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 lossyScale() const;
  /// Turns the object by `degrees` relative to its current rotation.
  void Rotate(float degrees) { localRotation += degrees; }
  void Translate(Vec2 delta) { localPosition += delta; }

  /// Local point of this transform → world (or canvas) point.
  Vec2 TransformPoint(Vec2 local) const;
  /// World point → local point of this transform.
  Vec2 InverseTransformPoint(Vec2 world) const;
  /// Local direction → world direction (rotation only).
  Vec2 TransformDirection(Vec2 local) const { return local.Rotated(rotation()); }
  /// The object's local x axis in the world.
  Vec2 right() const { return TransformDirection({1, 0}); }
  /// The object's local y axis in the world.
  Vec2 up() const { return TransformDirection({0, 1}); }

  Transform* parent() const { return parent_; }
  /// Re-parents; with `keepWorld` the world position and rotation stay the same.
  void SetParent(Transform* parent, bool keepWorld = false);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  /// Direct child by name, or a path "a/b/c"; null when absent.
  Transform* Find(std::string_view path) const;
  Transform* root();
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  /// A number that changes whenever this object or any object below it gains, loses or
  /// reorders a child (a child freed is a child lost): something that remembers a path resolved
  /// below this object (an animator's targets) stays valid while this and the names along the
  /// path stay the same. Changes elsewhere leave it alone.
  uint64_t subtreeVersion() const { return subtreeVersion_; }

 private:
  friend class GameObject;
  friend class Engine;
  /// `changed`'s children changed: it and everything above it get a new subtree version.
  static void ChildrenChanged(Transform* changed) {
    const uint64_t stamp = ++versions_;
    for (Transform* t = changed; t; t = t->parent_) t->subtreeVersion_ = stamp;
  }
  inline static uint64_t versions_ = 0;
  uint64_t subtreeVersion_ = 0;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine

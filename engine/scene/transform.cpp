/*
 * Converts between local and world space by walking the parent chain on each call, with no cached
 * world values. Changes to the hierarchy update the child lists and then stamp the changed parent
 * and its ancestors with a new version; SetParent finally tells the owner, whose active state may
 * differ under the new parent.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/game_object.h"

namespace engine {

Vec2 Transform::TransformPoint(Vec2 local) const {
  // Scale, then rotate, then move: local (1,0) with scale 2, rotation 180 and position (5,0)
  // becomes (2,0), (-2,0) and finally (3,0).
  Vec2 p = (local * localScale).Rotated(localRotation) + localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = (p - localPosition).Rotated(-localRotation);
  // An axis scaled to zero has no inverse; it yields 0 instead of a division by zero.
  return {localScale.x != 0.0f ? p.x / localScale.x : 0.0f,
          localScale.y != 0.0f ? p.y / localScale.y : 0.0f};
}

Vec2 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec2 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  return localRotation + (parent_ ? parent_->rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
  localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vec2 Transform::lossyScale() const {
  // Multiplies per axis and ignores rotation, so it is inexact for a rotated child of an unevenly
  // scaled parent.
  return parent_ ? localScale * parent_->lossyScale() : localScale;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  assert(parent != this && "An object cannot be its own parent.");
  if (parent == parent_) return;
  // Read before the parent changes, as both depend on the old chain. Scale is not preserved, even
  // with keepWorld.
  Vec2 worldPos = position();
  float worldRot = rotation();
  if (parent_) {
    std::erase(parent_->children_, this);
    ChildrenChanged(parent_);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    ChildrenChanged(parent_);
  }
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  // Comes last because the owner works out its active state from the new parent.
  owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->name != head) continue;
    if (slash == std::string_view::npos) return c;
    // When the rest of the path fails here, the loop goes on to later siblings of the same name.
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
  ChildrenChanged(parent_);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.insert(parent_->children_.begin(), this);
  ChildrenChanged(parent_);
}

}  // namespace engine

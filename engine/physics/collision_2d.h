// What a component learns about a contact that began (OnCollisionEnter2D). Every pointer is valid
// during the callback only; keep the object, not the struct.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
  /// The other object: the one with the other collider's rigidbody, else the collider's own.
  GameObject* gameObject = nullptr;
  /// The other collider.
  Collider2D* collider = nullptr;
  /// Ours: the collider on the receiving side of this callback.
  Collider2D* otherCollider = nullptr;
  /// The other collider's rigidbody; null for a collider on its own static body.
  Rigidbody2D* rigidbody = nullptr;
  /// World point of the contact (the middle of the contact when it is an edge).
  Vec2 point;
  /// Unit normal pointing from the other collider towards ours (the way we are pushed).
  Vec2 normal;
  /// The other's velocity minus ours at `point`, world units / s, just before the impact.
  Vec2 relativeVelocity;
};

}  // namespace engine

// The concrete 2D colliders: circle, box and polygon. Sizes are in the object's local units and
// scale with the object (see Collider2D).
#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float r) : radius(r) {}

  /// Local units (> 0), scaled by the larger axis of the object's world scale.
  float radius = 0.5f;

 protected:
  bool MakeShapes(Shapes& out) const override;
  bool ShapeFieldsChanged() const override { return radius != appliedRadius_; }
  void RememberShapeFields() override { appliedRadius_ = radius; }
  const char* typeName() const override { return "CircleCollider2D"; }

 private:
  float appliedRadius_ = 0.0f;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 s) : size(s) {}

  /// Full width and height, local units (both > 0).
  Vec2 size{1.0f, 1.0f};

 protected:
  bool MakeShapes(Shapes& out) const override;
  bool ShapeFieldsChanged() const override { return size != appliedSize_; }
  void RememberShapeFields() override { appliedSize_ = size; }
  const char* typeName() const override { return "BoxCollider2D"; }

 private:
  Vec2 appliedSize_;
};

/// An outline of local points in order around it (either direction). Up to 8 points of a convex
/// outline make one shape; more points or a concave outline are split into convex pieces of at
/// most 8 points. A self-crossing or flat outline is refused with an `error` event (no shape).
/// An empty outline has no shape and no error, so points may be filled in after AddComponent.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vec2> outline) : points(std::move(outline)) {}

  std::vector<Vec2> points;

 protected:
  bool MakeShapes(Shapes& out) const override;
  bool ShapeFieldsChanged() const override { return points != appliedPoints_; }
  void RememberShapeFields() override { appliedPoints_ = points; }
  const char* typeName() const override { return "PolygonCollider2D"; }

 private:
  std::vector<Vec2> appliedPoints_;
};

}  // namespace engine

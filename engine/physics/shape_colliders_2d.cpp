/*
 * Turns each collider's local fields into world-space circles or convex polygons added to `out`,
 * or reports the problem and returns false.
 */
#include "engine/physics/shape_colliders_2d.h"

#include <box2d/b2_settings.h>

#include "engine/physics/convex_decomposition.h"

namespace engine {

bool CircleCollider2D::MakeShapes(Shapes& out) const {
  float r = radius * RadiusScale();
  // Written as a negation so that a NaN radius is refused too.
  if (!(r > 0.0f)) {
    ReportShapeError("the radius must be above 0 (world scale included)");
    return false;
  }
  out.circles.push_back({ToWorld({0.0f, 0.0f}), r});
  return true;
}

bool BoxCollider2D::MakeShapes(Shapes& out) const {
  if (!(size.x > 0.0f && size.y > 0.0f)) {
    ReportShapeError("both sides of the size must be above 0");
    return false;
  }
  Vec2 h = size * 0.5f;
  // Each corner goes through ToWorld on its own; a size of 2 by 1 starts from local corners 1 and
  // 0.5 away from the centre.
  out.polygons.push_back(
      {ToWorld({-h.x, -h.y}), ToWorld({h.x, -h.y}), ToWorld({h.x, h.y}), ToWorld({-h.x, h.y})});
  return true;
}

bool PolygonCollider2D::MakeShapes(Shapes& out) const {
  if (points.empty()) return true;
  std::vector<Vec2> outline;
  outline.reserve(points.size());
  for (Vec2 p : points) outline.push_back(ToWorld(p));
  if (!DecomposeConvex(outline, b2_maxPolygonVertices, out.polygons)) {
    ReportShapeError(
        "the outline needs 3 or more corners around some area, without crossing itself");
    return false;
  }
  return true;
}

}  // namespace engine

/*
 * Draws one shape per object in local units, with the object's matrix appended to the camera's
 * transform. Since the painter centres strokes on an edge, each outline is drawn on a path moved
 * half its width inwards, which keeps it within the shape.
 */
#include "engine/render/shape_renderer.h"

#include <algorithm>

#include "engine/render/painter.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// The convex polygon with every edge moved `inset` inwards, so that an outline of twice that
// width stays inside the original edge.
std::vector<Vec2> Inset(const std::vector<Vec2>& points, float inset) {
  size_t n = points.size();
  // Fewer than three points have no inside, so they come back unchanged.
  if (n < 3 || inset <= 0.0f) return points;
  float area = 0.0f;
  for (size_t i = 0; i < n; ++i) area += Vec2::Cross(points[i], points[(i + 1) % n]);
  float side = area >= 0.0f ? 1.0f : -1.0f;  // inward normals lie left of counter-clockwise edges
  std::vector<Vec2> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
    Vec2 d0 = (cur - prev).Normalized(), d1 = (next - cur).Normalized();
    Vec2 n0 = Vec2{-d0.y, d0.x} * side, n1 = Vec2{-d1.y, d1.x} * side;
    Vec2 m = (n0 + n1).Normalized();
    // Moving a corner along its bisector by inset / along shifts both edges by exactly inset: at a
    // right angle along is 0.707 and the corner moves 1.414 times inset. Very sharp corners would
    // shoot far past, so they step along one edge's normal instead.
    float along = Vec2::Dot(m, n0);
    out.push_back(along > 0.2f ? cur + m * (inset / along) : cur + n0 * inset);
  }
  return out;
}

}  // namespace

void ShapeRenderer::Draw(Painter& painter) {
  painter.SetTransform(painter.transform() * LocalToWorldMatrix(transform()));
  Color fill = fillColor.WithAlpha(fillColor.a * opacity);
  Color line = outlineColor.WithAlpha(outlineColor.a * opacity);
  float w = outlineWidth;
  bool outlined = w > 0.0f && line.a > 0.0f;
  Rect box{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
  // With size 1 and outline 0.1 the path starts at -0.45, so the stroke reaches -0.5.
  Rect inner{box.x + 0.5f * w, box.y + 0.5f * w, std::max(0.0f, box.w - w),
             std::max(0.0f, box.h - w)};

  switch (shape) {
    case ShapeKind::kCircle:
      painter.FillCircle({}, radius, fill);
      if (outlined) painter.StrokeCircle({}, std::max(0.0f, radius - 0.5f * w), w, line);
      break;
    case ShapeKind::kRectangle:
      painter.FillRect(box, fill);
      if (outlined) painter.StrokeRect(inner, w, line);
      break;
    case ShapeKind::kRoundedRectangle:
      painter.FillRoundedRect(box, cornerRadius, fill);
      if (outlined)
        painter.StrokeRoundedRect(inner, std::max(0.0f, cornerRadius - 0.5f * w), w, line);
      break;
    case ShapeKind::kRing:
      painter.StrokeCircle({}, radius, thickness, fill);
      if (outlined) {
        // For radius 0.5, thickness 0.1 and outline 0.02 the paths lie at 0.54 and 0.46, flush
        // with the band's edges at 0.55 and 0.45.
        painter.StrokeCircle({}, radius + 0.5f * (thickness - w), w, line);
        painter.StrokeCircle({}, std::max(0.0f, radius - 0.5f * (thickness - w)), w, line);
      }
      break;
    case ShapeKind::kPolygon:
      painter.FillConvex(points, fill);
      if (outlined) painter.StrokePolyline(Inset(points, 0.5f * w), w, line, true);
      break;
    case ShapeKind::kLineStrip:
      painter.StrokePolyline(points, thickness, fill, closed);
      break;
  }
}

}  // namespace engine

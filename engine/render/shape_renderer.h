// Draws a flat shape in its object's world transform (position, rotation, scale): circles,
// rectangles, rounded rectangles, rings, convex polygons and line strips, filled and/or outlined.
#pragma once

#include <vector>

#include "engine/core/alpha_control.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace engine {

enum class ShapeKind { kCircle, kRectangle, kRoundedRectangle, kRing, kPolygon, kLineStrip };

class ShapeRenderer : public Drawable, public AlphaControl {
 public:
  ShapeKind shape = ShapeKind::kCircle;
  /// Fill of circles, rectangles and polygons; the band of a ring; the line of a line strip.
  Color fillColor = colors::kWhite;
  /// Drawn when `outlineWidth` > 0 and its alpha > 0, inside the shape's edge.
  Color outlineColor = colors::kBlack;
  /// Local units (world units at scale 1).
  float outlineWidth = 0.0f;
  /// Circle and ring radius (a ring's centre line), local units.
  float radius = 0.5f;
  /// Width and height of rectangles, centred on the object, local units.
  Vec2 size{1.0f, 1.0f};
  /// Corner radius of rounded rectangles, local units.
  float cornerRadius = 0.2f;
  /// Width of a ring's band and of a line strip's line, local units.
  float thickness = 0.1f;
  /// Polygon corners (convex, in order) or line strip points, local units.
  std::vector<Vec2> points;
  /// A line strip joins its last point back to its first.
  bool closed = false;
  /// Multiplies the alpha of both colours (what fades animate).
  float opacity = 1.0f;

  float alpha() const override { return opacity; }
  void SetAlpha(float a) override { opacity = a; }
  void Draw(Painter& painter) override;
};

}  // namespace engine

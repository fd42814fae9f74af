// A picture or a plain coloured shape filling its rect.
#pragma once

#include "engine/render/painter.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  /// The picture; null draws a rectangle of `color` instead (rounded when cornerRadius > 0).
  Sprite sprite;
  /// Tint of the picture, or the shape's colour. Its alpha is this widget's opacity.
  Color color = colors::kWhite;
  /// Corner radius of the plain shape, canvas units (capped at half the shorter side).
  float cornerRadius = 0.0f;
  /// Fit the picture inside the rect at its own proportions instead of stretching it.
  bool preserveAspect = false;
  /// Width ÷ height of the picture, used by preserveAspect (0 = unknown: stretch).
  float aspectRatio = 0.0f;

  void Paint(Painter& painter, const Rect& rect) override;
  const char* kind() const override { return "image"; }
  float alpha() const override { return color.a; }
  void SetAlpha(float value) override { color.a = Clamp01(value); }

  /// The largest rect of `aspect` (width ÷ height) centred in `box`.
  static Rect FitAspect(const Rect& box, float aspect);
};

}  // namespace engine

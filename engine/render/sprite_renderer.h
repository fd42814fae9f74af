// Draws a vector sprite in its object's world transform (position, rotation, scale).
#pragma once

#include "engine/core/alpha_control.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/painter.h"

namespace engine {

class SpriteRenderer : public Drawable, public AlphaControl {
 public:
  /// The picture; null draws nothing (a missing file draws the placeholder instead).
  Sprite sprite;
  /// Multiplies the picture's colours; its alpha is the renderer's opacity.
  Color color = colors::kWhite;
  /// Width and height in the object's local units (world units at scale 1).
  Vec2 size{1.0f, 1.0f};
  /// The point of the picture at the object's position, as fractions of `size` from its
  /// bottom-left corner: (0.5, 0.5) is the centre, (0.5, 0) the middle of the bottom edge.
  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;
  bool flipY = false;

  /// Sets `size` to `height` units high and as wide as the picture's own aspect asks.
  void FitHeight(float height);

  float alpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }
  void Draw(Painter& painter) override;
};

}  // namespace engine

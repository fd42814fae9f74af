/*
 * Places a sprite's rectangle around its pivot and draws it through the object's transform.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/sprites.h"
#include "engine/scene/transform.h"

namespace engine {

void SpriteRenderer::FitHeight(float height) {
  size = {height * (sprite ? sprite->aspect() : 1.0f), height};
}

void SpriteRenderer::Draw(Painter& painter) {
  if (!sprite) return;
  painter.SetTransform(painter.transform() * LocalToWorldMatrix(transform()));
  // Pivot (0.5, 0) with size 2 by 4 spans x from -1 to 1 and y from 0 to 4.
  Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  painter.DrawSprite(sprite, r, color, flipX, flipY);
}

}  // namespace engine

/*
 * Paint draws nothing at zero alpha, the sprite if there is one, and otherwise a plain shape in
 * the same colour.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

Rect Image::FitAspect(const Rect& box, float aspect) {
  if (aspect <= 0.0f || box.w <= 0.0f || box.h <= 0.0f) return box;
  // Tries full width first: a 200×100 box at aspect 1 gives 200×200, too tall, so it becomes
  // 100×100, moved 50 right.
  float w = box.w, h = box.w / aspect;
  if (h > box.h) {
    h = box.h;
    w = box.h * aspect;
  }
  return {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
}

void Image::Paint(Painter& painter, const Rect& rect) {
  if (color.a <= 0.0f) return;
  if (sprite) {
    painter.DrawSprite(sprite, preserveAspect ? FitAspect(rect, aspectRatio) : rect, color);
    return;
  }
  float radius = std::min(cornerRadius, 0.5f * std::min(rect.w, rect.h));
  if (radius > 0.0f) {
    painter.FillRoundedRect(rect, radius, color);
  } else {
    painter.FillRect(rect, color);
  }
}

}  // namespace engine

/*
 * Hands the label's string and style to the painter, skipping empty text.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::Paint(Painter& painter, const Rect& rect) {
  if (text.empty()) return;
  painter.DrawText(text, rect, style);
}

}  // namespace engine

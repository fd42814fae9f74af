// A plain text label laid out inside its rect by the painter (wrapping, alignment and
// shrink-to-fit come from the style).
#pragma once

#include <string>

#include "engine/render/painter.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  /// Labels let taps through by default, so a label over a button never steals its taps.
  Text() { raycastTarget = false; }

  /// UTF-8 text.
  std::string text;
  /// Size in canvas units, colour (its alpha is this widget's opacity), alignment, wrapping.
  TextStyle style;

  void Paint(Painter& painter, const Rect& rect) override;
  const char* kind() const override { return "text"; }
  std::string DumpText() const override { return text; }
  float alpha() const override { return style.color.a; }
  void SetAlpha(float value) override { style.color.a = Clamp01(value); }
};

}  // namespace engine

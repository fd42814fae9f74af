// A label with inline markup (see rich_text_markup.h): bold and coloured runs, line breaks and
// tappable link regions. The markup is parsed once per change of `text`; the layout — word by
// word with Painter::MeasureText, wrapping at the rect's width — is cached until the text, the
// rect's size or the style's size, weight, alignment, wrapping or line spacing change.
// A tap that starts and ends on the same link calls onLink with the link's id. The style's
// minSize (shrink to fit) does not apply to rich text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_markup.h"

namespace engine {

/// One laid-out piece of rich text: text of a single style on a single line.
struct RichRun {
  std::string text;
  /// Box relative to the label rect's top-left corner, canvas units.
  Rect box;
  bool bold = false;
  bool hasColor = false;
  Color color;
  int link = -1;
};

class RichText : public Graphic {
 public:
  /// UTF-8 text with markup.
  std::string text;
  /// Base size, colour (its alpha fades every run), weight, alignment, wrapping and spacing.
  TextStyle style;
  /// Called with a link's id when one is tapped. Runs on the main thread during input handling.
  std::function<void(const std::string& id)> onLink;
  /// How far around a link's text a tap still counts, canvas units (links are small targets).
  float linkPadding = 12.0f;

  /// The parsed markup of the current text.
  const RichMarkup& markup() const;
  /// The runs of the current text laid out in a box of `boxSize` canvas units.
  const std::vector<RichRun>& Layout(const Painter& measurer, Vec2 boxSize) const;
  /// Index of the link (into markup().links) at `local`, a point in the same space as `rect`
  /// (the label's rect); -1 when there is none.
  int LinkAt(const Painter& measurer, const Rect& rect, Vec2 local) const;

  void Paint(Painter& painter, const Rect& rect) override;
  const char* kind() const override { return "richtext"; }
  std::string DumpText() const override { return markup().plainText; }
  float alpha() const override { return style.color.a; }
  void SetAlpha(float value) override { style.color.a = Clamp01(value); }

 private:
  struct LayoutKey {
    Vec2 box;
    float size = 0.0f;
    bool bold = false;
    TextAlign align = TextAlign::kLeft;
    TextVAlign valign = TextVAlign::kTop;
    bool wrap = false;
    float lineSpacing = 0.0f;
    bool operator==(const LayoutKey&) const = default;
  };
  TextStyle RunStyle(bool bold) const;
  void Relayout(const Painter& measurer, Vec2 boxSize) const;

  mutable bool parsed_ = false;
  mutable std::string parsedText_;
  mutable RichMarkup markup_;
  mutable bool laidOut_ = false;
  mutable LayoutKey layoutKey_;
  mutable std::vector<RichRun> runs_;
};

}  // namespace engine

// The markup of rich-text labels, parsed into styled spans:
//   <b>…</b>                   bold
//   <color=#RRGGBB>…</color>   a colour (also #RRGGBBAA, a quoted value, or one of the names
//                              black, blue, green, orange, purple, red, white, yellow)
//   <link=ID>…</link>          a tappable region reporting ID (the value may be quoted)
//   <br>                       a line break (so is a '\n' in the text)
// Tags nest; an unclosed tag runs to the end of the text. Anything that is not one of these tags
// exactly — an unknown name, a bad colour, a closing tag with nothing open, a '<' with no '>' —
// is shown as the plain text it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// A run of text sharing one style, or a line break.
struct RichSpan {
  std::string text;  // UTF-8; empty for a line break
  bool lineBreak = false;
  bool bold = false;
  bool hasColor = false;  // false: the label's own colour
  Color color;
  int link = -1;  // index into RichMarkup::links, -1 outside links

  bool operator==(const RichSpan&) const = default;
};

struct RichMarkup {
  std::vector<RichSpan> spans;
  /// The id of each <link> region, in the order they open.
  std::vector<std::string> links;
  /// The text without its tags, line breaks as '\n'.
  std::string plainText;
};

/// Parses `markup` (UTF-8). Never fails: malformed tags come back as text.
RichMarkup ParseRichText(std::string_view markup);

/// "#RRGGBB", "#RRGGBBAA" or a colour name (case-insensitive) → colour; false otherwise.
bool ParseRichColor(std::string_view value, Color& out);

}  // namespace engine

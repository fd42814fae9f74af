// Where the game's face comes from: fontconfig on the desktop (font_lookup.cpp), the font packed
// with the page in the browser (web_font_lookup.cpp).
#pragma once

#include <string>

namespace engine {

/// The font file for regular or bold text with Cyrillic coverage; "" when none was found (for
/// bold: when only a regular face exists, which the caller emboldens).
std::string FindFont(bool bold);

}  // namespace engine

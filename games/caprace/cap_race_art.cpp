/*
 * Makes a player's cap by editing the SVG text of the shared art: the star is cut out, a numeral
 * is drawn in its place and the result becomes a sprite under its own key. When the art can't be
 * used, the shared sprite is returned as it was loaded.
 */
#include "games/caprace/cap_race_art.h"

#include <string>

#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"

namespace cap_race_art {

engine::Sprite CapSprite(engine::Engine& e, int player) {
  const std::string key = player == 1 ? "cap_blue" : "cap_red";
  engine::Sprite base = e.renderer().sprites().Load(key);
  if (!base || !base->valid) return base;
  std::string svg = base->svg;
  const std::string digit =
      player == 1
          ? "M 128 88 L 128 160 M 110 104 L 128 88"
          : "M 104 108 Q 106 88 128 88 Q 152 88 152 110 Q 152 124 128 142 L 104 160 L 154 160";
  // The same path is stroked twice, dark at width 30 and then white at 16, which leaves a dark rim
  // of (30 - 16) / 2 = 7 units around the digit.
  const std::string mark =
      "<path d=\"" + digit +
      "\" fill=\"none\" stroke=\"#2B2D42\" stroke-width=\"30\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\"/><path d=\"" +
      digit +
      "\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"16\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\"/>";
  // The star in the middle of the shared cap art makes way for the number.
  const size_t star = svg.find("<polygon points=\"128,90.8");
  if (star != std::string::npos) {
    const size_t end = svg.find("/>", star);
    if (end != std::string::npos) svg.erase(star, end + 2 - star);
  }
  // SVG paints in document order, so the number goes in just before the root's closing tag to lie
  // on top.
  const size_t close = svg.rfind("</svg>");
  if (close == std::string::npos) return base;
  svg.insert(close, mark);
  return e.renderer().sprites().FromSvg("caprace_" + key, svg);
}

}  // namespace cap_race_art

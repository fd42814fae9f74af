// The browser has no font service: the page carries DejaVu Sans (regular; bold text emboldens
// it, which keeps the download small).
#include "engine/render/font_lookup.h"

namespace engine {

std::string FindFont(bool bold) {
  if (bold) return "";
  return "/fonts/DejaVuSans.ttf";
}

}  // namespace engine

/*
 * Holds the boot's picture and the radar arrow's outline as constant data. The scene turns the SVG
 * text into one sprite shared by all boots, and gives the points to a polygon shape on each
 * runner's radar.
 */
#include "games/tag/tag_art.h"

#include <string>
#include <vector>

namespace tag_art {

using engine::Vec2;

// Later elements paint over earlier ones: shadow, wing, shoe, sole, then the bolt. The square
// viewBox matches the square sprite size the scene uses, so nothing is stretched.
std::string BootSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 200 "
         "200\">"
         "<ellipse cx=\"104\" cy=\"170\" rx=\"74\" ry=\"14\" fill=\"#2B2D42\" opacity=\"0.18\"/>"
         "<path d=\"M 120 40 C 150 28 186 36 190 52 C 170 54 150 60 134 72 Z\" fill=\"#FFFFFF\" "
         "stroke=\"#2B2D42\" "
         "stroke-width=\"7\" stroke-linejoin=\"round\"/>"
         "<path d=\"M 126 58 C 154 52 178 60 182 74 C 164 74 148 78 136 86 Z\" fill=\"#FFFFFF\" "
         "stroke=\"#2B2D42\" "
         "stroke-width=\"7\" stroke-linejoin=\"round\"/>"
         "<path d=\"M 52 44 L 112 44 L 120 110 C 150 112 176 124 180 146 L 180 156 L 26 156 L 30 "
         "118 C 40 100 48 80 52 44 Z\" "
         "fill=\"#FF9F1C\" stroke=\"#2B2D42\" stroke-width=\"8\" stroke-linejoin=\"round\"/>"
         "<path d=\"M 24 140 L 182 140 L 182 160 C 120 166 70 166 24 160 Z\" fill=\"#FFF8EC\" "
         "stroke=\"#2B2D42\" "
         "stroke-width=\"8\" stroke-linejoin=\"round\"/>"
         "<path d=\"M 84 66 L 66 98 L 84 98 L 72 128 L 104 88 L 86 88 L 100 66 Z\" "
         "fill=\"#FFC93C\" stroke=\"#2B2D42\" "
         "stroke-width=\"5\" stroke-linejoin=\"round\"/>"
         "<path d=\"M 124 112 L 150 112 M 128 124 L 160 124\" stroke=\"#2B2D42\" "
         "stroke-width=\"6\" "
         "stroke-linecap=\"round\"/></svg>";
}

// The tip must stay on +y, because Ctrl_GameTag::Update subtracts 90 degrees on that basis. The
// third point, at -0.05, lies above the corners at -0.25 and forms the notch.
std::vector<Vec2> ArrowPoints() {
  return {{0.0f, 0.55f}, {0.5f, -0.25f}, {0.0f, -0.05f}, {-0.5f, -0.25f}};
}

}  // namespace tag_art

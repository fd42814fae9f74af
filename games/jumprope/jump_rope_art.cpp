/*
 * Builds the game's pictures as SVG text, each function returning one complete document. Player
 * colours are spliced in through Hex, while outlines and fixed details keep their own colours. SVG
 * paints elements in the order they appear, so the sequence of shapes decides what covers what.
 * The functions share no state and can be called in any order.
 */
#include "games/jumprope/jump_rope_art.h"

#include <string>

#include "session/scene_art.h"

namespace jump_rope_art {

using engine::Color;
using match_kit::Hex;

// The corner radius of 37 is half the bar's height of 74, which rounds it into a pill. The two
// circles sit on the rope's end points, (40, 45) and (220, 45), so moving the curve means moving
// them too.
std::string JumpSvg(Color player) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"260\" height=\"90\" viewBox=\"0 0 260 "
         "90\">"
         "<rect x=\"6\" y=\"8\" width=\"248\" height=\"74\" rx=\"37\" ry=\"37\" fill=\"" +
         Hex(player) +
         "\" stroke=\"#2B2D42\" stroke-width=\"8\"/>"
         "<path d=\"M 40 45 Q 130 0 220 45\" fill=\"none\" stroke=\"#FFFDF7\" stroke-width=\"9\" "
         "stroke-linecap=\"round\"/>"
         "<circle cx=\"40\" cy=\"45\" r=\"12\" fill=\"#FFC93C\" stroke=\"#2B2D42\" "
         "stroke-width=\"5\"/>"
         "<circle cx=\"220\" cy=\"45\" r=\"12\" fill=\"#FFC93C\" stroke=\"#2B2D42\" "
         "stroke-width=\"5\"/>"
         "<path d=\"M 112 62 L 130 44 L 148 62\" fill=\"none\" stroke=\"#FFFDF7\" "
         "stroke-width=\"9\" "
         "stroke-linecap=\"round\" stroke-linejoin=\"round\"/></svg>";
}

// The dark stroke of 16 goes first; the player's stroke of 8 over the same rectangle leaves 4
// units of dark edge on either side. Strokes straddle their path, so the wide one spans from 8 - 8
// = 0 to 178 + 8 = 186, the full width, and a thicker one would be cut off.
std::string FrameSvg(Color player) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"186\" height=\"240\" viewBox=\"0 0 186 "
         "240\">"
         "<rect x=\"8\" y=\"8\" width=\"170\" height=\"224\" rx=\"34\" ry=\"34\" fill=\"none\" "
         "stroke=\"#2B2D42\" "
         "stroke-width=\"16\"/>"
         "<rect x=\"8\" y=\"8\" width=\"170\" height=\"224\" rx=\"34\" ry=\"34\" fill=\"none\" "
         "stroke=\"" +
         Hex(player) +
         "\" stroke-width=\"8\"/>"
         "<path d=\"M 2 120 L 30 120 M 156 120 L 184 120\" stroke=\"#2B2D42\" stroke-width=\"10\" "
         "stroke-linecap=\"round\"/></svg>";
}

std::string KidSvg(Color player) {
  const std::string shirt = Hex(player);
  // Legs and arms come first so that the clothes cover their upper ends. The shorts start at y
  // 190, over the shirt's hem at 196, so no gap shows. The eyes and cheeks are drawn after the
  // group closes, otherwise they would inherit its dark outline.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"300\" viewBox=\"0 0 200 "
         "300\">"
         "<g stroke=\"#2B2D42\" stroke-width=\"7\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\">"
         // legs and shoes
         "<path d=\"M 82 200 L 74 270\" fill=\"none\" stroke-width=\"16\"/>"
         "<path d=\"M 118 200 L 126 270\" fill=\"none\" stroke-width=\"16\"/>"
         "<ellipse cx=\"68\" cy=\"278\" rx=\"20\" ry=\"11\" fill=\"#FFFDF7\"/>"
         "<ellipse cx=\"132\" cy=\"278\" rx=\"20\" ry=\"11\" fill=\"#FFFDF7\"/>"
         // arms out to the rope's handles
         "<path d=\"M 66 128 Q 34 150 22 168\" fill=\"none\" stroke-width=\"14\"/>"
         "<path d=\"M 134 128 Q 166 150 178 168\" fill=\"none\" stroke-width=\"14\"/>"
         // shirt and shorts
         "<path d=\"M 62 118 Q 100 104 138 118 L 132 196 L 68 196 Z\" fill=\"" +
         shirt +
         "\"/>"
         "<path d=\"M 68 190 L 132 190 L 136 214 L 104 214 L 100 204 L 96 214 L 64 214 Z\" "
         "fill=\"#2B2D42\"/>"
         "<path d=\"M 84 132 L 100 152 L 116 132\" fill=\"none\" stroke=\"#FFFDF7\" "
         "stroke-width=\"8\"/>"
         // head, hair, face
         "<circle cx=\"100\" cy=\"66\" r=\"44\" fill=\"#FFD8B1\"/>"
         "<path d=\"M 58 60 Q 62 18 100 20 Q 140 18 144 58 Q 124 40 100 44 Q 76 40 58 60 Z\" "
         "fill=\"#5A3825\"/>"
         "<circle cx=\"146\" cy=\"40\" r=\"14\" fill=\"" +
         shirt + "\"/><circle cx=\"54\" cy=\"40\" r=\"14\" fill=\"" + shirt +
         "\"/></g>"
         "<circle cx=\"84\" cy=\"70\" r=\"6\" fill=\"#2B2D42\"/><circle cx=\"116\" cy=\"70\" "
         "r=\"6\" fill=\"#2B2D42\"/>"
         "<path d=\"M 86 88 Q 100 100 114 88\" fill=\"none\" stroke=\"#2B2D42\" stroke-width=\"6\" "
         "stroke-linecap=\"round\"/>"
         "<circle cx=\"72\" cy=\"86\" r=\"7\" fill=\"#FF8FA3\" opacity=\"0.7\"/>"
         "<circle cx=\"128\" cy=\"86\" r=\"7\" fill=\"#FF8FA3\" opacity=\"0.7\"/></svg>";
}

// The same curve is drawn twice, 14 wide in dark and then 6 wide in yellow, which leaves a 4-unit
// border; a change to one path has to be repeated in the other.
std::string RopeSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" viewBox=\"0 0 300 "
         "200\">"
         "<path d=\"M 14 194 C 20 40 90 8 150 8 C 210 8 280 40 286 194\" fill=\"none\" "
         "stroke=\"#2B2D42\" "
         "stroke-width=\"14\" stroke-linecap=\"round\"/>"
         "<path d=\"M 14 194 C 20 40 90 8 150 8 C 210 8 280 40 286 194\" fill=\"none\" "
         "stroke=\"#FFC93C\" "
         "stroke-width=\"6\" stroke-linecap=\"round\"/></svg>";
}

}  // namespace jump_rope_art

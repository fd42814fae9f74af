/*
 * Builds the scene's pictures as complete SVG documents in strings, which the scene builder passes
 * to the sprite store under its own keys. The functions keep no state and depend only on their
 * arguments. Shapes paint in text order, so moving a fragment changes what covers what, and y
 * grows downwards. Where a player number is taken, 1 gives the first player's colour and star, and
 * any other value gives the second's colour and heart.
 */
#include "games/tugwar/tug_war_art.h"

#include <string>

#include "session/scene_art.h"
#include "session/ui_style.h"

namespace tug_war_art {

using match_kit::Hex;

// The plain rope body goes in first, so the strands added by the loop lie on top of it.
std::string RopeSvg() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"2400\" viewBox=\"0 0 24 "
      "2400\">"
      "<rect x=\"2\" y=\"0\" width=\"20\" height=\"2400\" fill=\"#F2D49B\" stroke=\"#2B2D42\" "
      "stroke-width=\"4\"/>";
  // One slanted strand every 16 units, 150 in all. Each runs from y + 12 at the left to y at the
  // right; the last, at y = 2384, starts at 2396 and so stays inside the picture.
  for (int y = 0; y < 2400; y += 16) {
    svg += "<line x1=\"4\" y1=\"" + std::to_string(y + 12) + "\" x2=\"20\" y2=\"" +
           std::to_string(y) +
           "\" stroke=\"#C9A063\" stroke-width=\"4\" stroke-linecap=\"round\"/>";
  }
  return svg + "</svg>";
}

// Both loops and the tail start at the picture's centre, (100, 100), and the disc drawn after them
// hides the joint. The white highlight stands outside the group, so it doesn't inherit the dark
// outline.
std::string KnotSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 200 "
         "200\">"
         "<g stroke=\"#2B2D42\" stroke-width=\"9\" stroke-linejoin=\"round\" "
         "stroke-linecap=\"round\">"
         "<path d=\"M 100 100 L 22 56 L 22 144 Z\" fill=\"#FFC93C\"/>"
         "<path d=\"M 100 100 L 178 56 L 178 144 Z\" fill=\"#FFC93C\"/>"
         "<path d=\"M 100 100 L 70 186 L 96 176 L 108 196 Z\" fill=\"#FF9F1C\"/>"
         "<circle cx=\"100\" cy=\"100\" r=\"26\" fill=\"#FF9F1C\"/></g>"
         "<circle cx=\"92\" cy=\"92\" r=\"8\" fill=\"#FFFFFF\" opacity=\"0.6\"/></svg>";
}

// Only the hands' x depends on `ropeLeft`; shoulders, feet and body stay put, so with the rope on
// the right the left arm reaches across, partly hidden by the body and head. The scene uses a
// separate sprite key for each player and side, four in all.
std::string PullerSvg(int player, bool ropeLeft) {
  const std::string shirt = Hex(player == 1 ? style::kPlayer1 : style::kPlayer2);
  const std::string hair = player == 1 ? "#6B4226" : "#3B2A20";
  const std::string symbol =
      player == 1
          ? "<polygon points=\"128,150 132,159 142,160 134,166 136,176 128,171 120,176 122,166 "
            "114,160 124,159\" "
            "fill=\"#FFFFFF\" stroke=\"#2B2D42\" stroke-width=\"4\" stroke-linejoin=\"round\"/>"
          : "<path d=\"M 128 176 C 125 173 115 168 115 162 C 115 155 123 153 128 159 C 133 153 141 "
            "155 141 162 "
            "C 141 168 131 173 128 176 Z\" fill=\"#FFFFFF\" stroke=\"#2B2D42\" "
            "stroke-width=\"4\"/>";
  // The rope passes 38 % of a puller's width beside its centre: x = 31 or 225 of 256.
  const std::string handX = ropeLeft ? "31" : "225";
  // Both pairs mirror about the middle, 128: 31 and 225 lie 97 away, 36 and 220 lie 92 away. At
  // the scene's 1.1-unit size, 97 / 256 is about 0.417 units, which matches the 0.418 it sets a
  // puller beside the rope. Change one and the hands leave the rope.
  const std::string farHand = ropeLeft ? "36" : "220";
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
      "256\">"
      "<ellipse cx=\"130\" cy=\"150\" rx=\"84\" ry=\"90\" fill=\"#2B2D42\" opacity=\"0.14\"/>"
      // feet braced behind
      "<ellipse cx=\"96\" cy=\"214\" rx=\"20\" ry=\"28\" fill=\"#FF9F1C\" stroke=\"#2B2D42\" "
      "stroke-width=\"8\"/>"
      "<ellipse cx=\"160\" cy=\"214\" rx=\"20\" ry=\"28\" fill=\"#FF9F1C\" stroke=\"#2B2D42\" "
      "stroke-width=\"8\"/>"
      // arms reaching to the rope
      "<g stroke-linecap=\"round\" fill=\"none\">"
      "<line x1=\"84\" y1=\"118\" x2=\"" +
      handX +
      "\" y2=\"62\" stroke=\"#2B2D42\" stroke-width=\"40\"/>"
      "<line x1=\"172\" y1=\"118\" x2=\"" +
      farHand +
      "\" y2=\"108\" stroke=\"#2B2D42\" stroke-width=\"40\"/>"
      "<line x1=\"84\" y1=\"118\" x2=\"" +
      handX + "\" y2=\"62\" stroke=\"" + shirt +
      "\" stroke-width=\"26\"/>"
      "<line x1=\"172\" y1=\"118\" x2=\"" +
      farHand + "\" y2=\"108\" stroke=\"" + shirt +
      "\" stroke-width=\"26\"/></g>"
      "<circle cx=\"" +
      handX +
      "\" cy=\"60\" r=\"17\" fill=\"#F8C9A2\" stroke=\"#2B2D42\" stroke-width=\"7\"/>"
      "<circle cx=\"" +
      farHand +
      "\" cy=\"106\" r=\"17\" fill=\"#F8C9A2\" stroke=\"#2B2D42\" stroke-width=\"7\"/>"
      // body, head
      "<ellipse cx=\"128\" cy=\"146\" rx=\"66\" ry=\"48\" fill=\"" +
      shirt + "\" stroke=\"#2B2D42\" stroke-width=\"9\"/>" + symbol +
      "<circle cx=\"128\" cy=\"124\" r=\"38\" fill=\"" + hair +
      "\" stroke=\"#2B2D42\" stroke-width=\"8\"/>"
      "<path d=\"M 100 108 Q 128 84 156 108\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"6\" "
      "stroke-linecap=\"round\" opacity=\"0.35\"/></svg>";
  return svg;
}

// The tip is at y = 12 and the base at y = 90, so it points up. The margin leaves room for the
// outline, which reaches 5 units beyond the edges.
std::string PointerSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 "
         "100\">"
         "<polygon points=\"10,90 90,90 50,12\" fill=\"#FFF8EC\" stroke=\"#2B2D42\" "
         "stroke-width=\"10\" "
         "stroke-linejoin=\"round\"/></svg>";
}

// The pole's foot, near (20, 152) of 120 × 160, lies about 0.17 across and 0.05 up from the
// bottom. The scene's pivot for the flag uses those figures, so moving the pole here means
// changing the pivot there.
std::string PennantSvg(int player) {
  const std::string fill = Hex(player == 1 ? style::kPlayer1 : style::kPlayer2);
  // Drawn upright for both players, since the scene itself turns player 2's pennants round. It is
  // centred near x = 62, towards the pole, where the tapering flag is still tall enough to hold
  // it.
  const std::string symbol =
      player == 1 ? "<polygon points=\"62,28 67,40 80,41 70,50 73,63 62,56 51,63 54,50 44,41 "
                    "57,40\" fill=\"#FFFFFF\" "
                    "stroke=\"#2B2D42\" stroke-width=\"4\" stroke-linejoin=\"round\"/>"
                  : "<path d=\"M 62 62 C 58 58 44 52 44 43 C 44 34 56 32 62 40 C 68 32 80 34 80 43 "
                    "C 80 52 66 58 62 62 Z\" "
                    "fill=\"#FFFFFF\" stroke=\"#2B2D42\" stroke-width=\"4\"/>";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"160\" viewBox=\"0 0 120 "
         "160\">"
         "<line x1=\"20\" y1=\"12\" x2=\"20\" y2=\"150\" stroke=\"#2B2D42\" stroke-width=\"10\" "
         "stroke-linecap=\"round\"/>"
         "<path d=\"M 24 12 L 112 44 L 24 78 Z\" fill=\"" +
         fill + "\" stroke=\"#2B2D42\" stroke-width=\"8\" stroke-linejoin=\"round\"/>" + symbol +
         "<ellipse cx=\"20\" cy=\"152\" rx=\"16\" ry=\"6\" fill=\"#2B2D42\" "
         "opacity=\"0.3\"/></svg>";
}

// The rope is drawn first so the fists close over it, showing in the gap between them from y = 88
// to 112. The lower fist and its finger lines are the upper ones moved down by 76, so move both
// sets together. The last path is an arrowhead pointing down at the rope's end.
std::string FistSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 200 "
         "200\">"
         "<rect x=\"90\" y=\"4\" width=\"20\" height=\"192\" rx=\"8\" fill=\"#F2D49B\" "
         "stroke=\"#2B2D42\" stroke-width=\"6\"/>"
         "<g fill=\"#F8C9A2\" stroke=\"#2B2D42\" stroke-width=\"7\" stroke-linejoin=\"round\">"
         "<rect x=\"58\" y=\"36\" width=\"84\" height=\"52\" rx=\"22\"/>"
         "<rect x=\"58\" y=\"112\" width=\"84\" height=\"52\" rx=\"22\"/></g>"
         "<g stroke=\"#2B2D42\" stroke-width=\"5\" stroke-linecap=\"round\">"
         "<line x1=\"86\" y1=\"40\" x2=\"86\" y2=\"60\"/><line x1=\"114\" y1=\"40\" x2=\"114\" "
         "y2=\"60\"/>"
         "<line x1=\"86\" y1=\"116\" x2=\"86\" y2=\"136\"/><line x1=\"114\" y1=\"116\" x2=\"114\" "
         "y2=\"136\"/></g>"
         "<path d=\"M 100 196 L 76 170 M 100 196 L 124 170\" stroke=\"#FFF8EC\" "
         "stroke-width=\"10\" fill=\"none\" "
         "stroke-linecap=\"round\"/></svg>";
}

}  // namespace tug_war_art

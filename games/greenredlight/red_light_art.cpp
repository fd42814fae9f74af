/*
 * Supplies the scene's pictures from SVG text. The foot and the frame are written out whole and
 * returned as text, while the unlit light is made by replacing pieces of the red light's drawing,
 * so both share one outline.
 */
#include "games/greenredlight/red_light_art.h"

#include <string>

#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"

namespace red_light_art {

std::string FootSvg(bool left) {
  // Maps x to 200 - x, so the toe at 78 lands at 122 and the foot stays inside the picture.
  const std::string flip = left ? " transform=\"translate(200,0) scale(-1,1)\"" : "";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 200 "
         "200\">"
         "<g fill=\"#FFF8EC\" stroke=\"#2B2D42\" stroke-width=\"6\"" +
         flip +
         ">"
         "<path d=\"M 70 92 C 64 130 68 176 104 182 C 140 186 146 150 142 118 C 138 88 128 70 104 "
         "70 C 86 70 74 78 70 92 Z\"/>"
         "<circle cx=\"78\" cy=\"44\" r=\"17\"/><circle cx=\"106\" cy=\"34\" r=\"12\"/>"
         "<circle cx=\"127\" cy=\"40\" r=\"10\"/><circle cx=\"143\" cy=\"53\" r=\"9\"/>"
         "<circle cx=\"152\" cy=\"71\" r=\"8\"/></g></svg>";
}

std::string FrameSvg() {
  // A stroke is centred on its edge: 9 minus half of 18 is 0, so the gold band reaches the border
  // uncut.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"500\" height=\"300\" viewBox=\"0 0 500 "
         "300\">"
         "<rect x=\"9\" y=\"9\" width=\"482\" height=\"282\" rx=\"62\" ry=\"62\" fill=\"none\" "
         "stroke=\"#FFC93C\" "
         "stroke-width=\"18\"/><rect x=\"24\" y=\"24\" width=\"452\" height=\"252\" rx=\"50\" "
         "ry=\"50\" fill=\"none\" "
         "stroke=\"#FFFFFF\" stroke-width=\"5\" opacity=\"0.8\"/></svg>";
}

engine::Sprite UnlitLightSprite(engine::Engine& e) {
  engine::Sprite red = e.renderer().sprites().Load("traffic_light_red");
  if (!red || !red->valid) return red;
  std::string svg = red->svg;
  auto replaceAll = [&svg](const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so the loop ends even if the replacement
    // contains the pattern.
    for (size_t at = svg.find(from); at != std::string::npos; at = svg.find(from, at + to.size())) {
      svg.replace(at, from.size(), to);
    }
  };
  // Each pattern must match the drawing's text exactly; one that isn't found changes nothing and
  // raises no error.
  replaceAll("fill=\"#FF4D6D\" stroke=\"none\" opacity=\"0.35\"", "fill=\"none\" stroke=\"none\"");
  replaceAll("fill=\"#FF4D6D\" stroke=\"#FFF8EC\"", "fill=\"#6E3446\" stroke=\"#6E3446\"");
  replaceAll(
      "<rect x=\"84\" y=\"138\" width=\"88\" height=\"24\" rx=\"12\" ry=\"12\" fill=\"#FFFFFF\"",
      "<rect x=\"84\" y=\"138\" width=\"88\" height=\"24\" rx=\"12\" ry=\"12\" fill=\"#8A4A5C\"");
  // The pattern includes the start of the next circle so that only the opacity just before it
  // becomes zero.
  replaceAll("opacity=\"0.7\"/>\n<circle cx=\"128\" cy=\"334\"",
             "opacity=\"0\"/>\n<circle cx=\"128\" cy=\"334\"");
  return e.renderer().sprites().FromSvg("traffic_light_off", svg);
}

}  // namespace red_light_art

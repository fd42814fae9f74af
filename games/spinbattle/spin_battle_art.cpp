/*
 * Derives a top's spinning picture from the shared art by cutting the first ellipse out of its SVG
 * text.
 */
#include "games/spinbattle/spin_battle_art.h"

#include <string>

#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"

namespace spin_battle_art {

engine::Sprite TopSprite(engine::Engine& e, int player) {
  const std::string name = player == 1 ? "top_blue" : "top_red";
  engine::Sprite art = e.renderer().sprites().Load(name);
  if (!art || !art->valid) return art;
  std::string svg = art->svg;
  const size_t from = svg.find("<ellipse");
  if (from != std::string::npos) {
    const size_t to = svg.find("/>", from);
    // The + 2 takes the closing "/>" along; an ellipse without one leaves the text whole.
    if (to != std::string::npos) svg.erase(from, to + 2 - from);
  }
  return e.renderer().sprites().FromSvg(name + "_spin", svg);
}

}  // namespace spin_battle_art

/*
 * Creates shape objects for a scene and turns integers and colours into values for drawing,
 * keeping no state between calls.
 */
#include "session/scene_art.h"

#include <cstdint>
#include <cstdio>

#include "engine/engine.h"
#include "engine/render/shape_renderer.h"

namespace match_kit {

engine::ShapeRenderer* Shape(engine::Engine& engine, engine::GameObject* parent,
                             const std::string& name, engine::Vec2 at, int order) {
  engine::GameObject* go = engine.CreateObject(name, parent);
  go->transform().localPosition = at;
  auto* shape = go->AddComponent<engine::ShapeRenderer>();
  shape->sortingOrder = order;
  return shape;
}

engine::ShapeRenderer* Shape(engine::Engine& engine, engine::GameObject& parent,
                             const std::string& name, engine::Vec2 at, int order) {
  return Shape(engine, &parent, name, at, order);
}

// Unsigned products wrap modulo 2^32, so a negative n works too. Keeping 16 bits caps the result
// at 65535/65536, below 1; n = 0 gives 0.
float Hash01(int n) {
  uint32_t x = static_cast<uint32_t>(n) * 2654435761u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  return static_cast<float>(x & 0xFFFFu) / 65536.0f;
}

std::string Hex(engine::Color c) {
  // Room for seven characters, "#" and three pairs of digits, plus the terminating null.
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", c.R8(), c.G8(), c.B8());
  return out;
}

}  // namespace match_kit

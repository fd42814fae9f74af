// Small helpers every match scene's builder uses for its world decoration.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class Engine;
class GameObject;
class ShapeRenderer;
}  // namespace engine

namespace match_kit {

/// A world object `name` under `parent` at `at` (local position) carrying a shape renderer drawn
/// at sorting order `order`; the caller sets its kind, size and colours.
engine::ShapeRenderer* Shape(engine::Engine& engine, engine::GameObject& parent,
                             const std::string& name, engine::Vec2 at, int order);
engine::ShapeRenderer* Shape(engine::Engine& engine, engine::GameObject* parent,
                             const std::string& name, engine::Vec2 at, int order);

/// A pseudo-random value in [0, 1) from an integer, so that decoration never draws from the game's
/// random source (which would change every seeded match).
float Hash01(int n);

/// `c` as SVG colour text, "#RRGGBB" (each channel clamped and rounded to the nearest of 0..255;
/// alpha left out), for pictures written as SVG text.
std::string Hex(engine::Color c);

}  // namespace match_kit

// The pictures of the scene "SpinBattle", written as SVG text or made from the shared art; the
// scene builder (spin_battle_scene.cpp) places them.
#pragma once

#include <string>

#include "engine/render/sprites.h"

namespace engine {
class Engine;
}  // namespace engine

namespace spin_battle_art {

/// The menu's top picture without its offset shadow: the picture spins with the body, and a
/// shadow turning with it would wobble. The scene draws a steady shadow of its own.
engine::Sprite TopSprite(engine::Engine& e, int player);

}  // namespace spin_battle_art

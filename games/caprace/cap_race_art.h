// The pictures of the scene "CapRace", written as SVG text or made from the shared art; the
// scene builder (cap_race_scene.cpp) places them.
#pragma once

#include <string>

#include "engine/render/sprites.h"

namespace engine {
class Engine;
}  // namespace engine

namespace cap_race_art {

/// The player's cap with its number in the middle, so the two caps differ in more than colour.
engine::Sprite CapSprite(engine::Engine& e, int player);

}  // namespace cap_race_art

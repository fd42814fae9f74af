// The pictures of the scene "RedLightGreenLight", written as SVG text or made from the shared art;
// the scene builder (red_light_scene.cpp) places them.
#pragma once

#include <string>

#include "engine/render/sprites.h"

namespace engine {
class Engine;
}  // namespace engine

namespace red_light_art {

/// A footprint, 200 × 200: the right foot, or mirrored, the left.
std::string FootSvg(bool left);

/// The gold frame round a lit light, 500 × 300.
std::string FrameSvg();

/// The light with both lamps dark: what shows between the flashes of the warning blink.
engine::Sprite UnlitLightSprite(engine::Engine& e);

}  // namespace red_light_art

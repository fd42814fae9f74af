// The pictures of the scene "Tag", written as SVG text or made from the shared art; the
// scene builder (tag_scene.cpp) places them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace tag_art {

/// A running shoe with a wing, seen from the side: the boot that doubles the speed.
std::string BootSvg();

/// The radar's arrow head, pointing up (+y), with a bold outline.
std::vector<engine::Vec2> ArrowPoints();

}  // namespace tag_art

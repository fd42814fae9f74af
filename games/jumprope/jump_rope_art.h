// The pictures of the scene "JumpRope", written as SVG text or made from the shared art; the
// scene builder (jump_rope_scene.cpp) places them.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace jump_rope_art {

/// The mark of a jump sliding down a lane, in the player's colour, 260 × 90.
std::string JumpSvg(engine::Color player);

/// The lane button as drawn on the UI: a thick frame with notches at the centre line, open in the
/// middle so the jump sliding over the pad below stays in sight.
std::string FrameSvg(engine::Color player);

/// The skipping kid, shirt and bows in the player's colour, 200 × 300.
std::string KidSvg(engine::Color player);

/// The rope from hand to hand, over the head; turned upside down (scale y -1) it passes under the
/// feet, so the skipping clip swings it by scaling.
std::string RopeSvg();

}  // namespace jump_rope_art

// The pictures of the scene "TugWar", written as SVG text or made from the shared art; the
// scene builder (tug_war_scene.cpp) places them.
#pragma once

#include <string>

namespace tug_war_art {

/// A braided rope, 24 × 2400 (one world unit = 100 pixels of it at the reference size).
std::string RopeSvg();

/// The marker tied round the middle of the rope: a gold bow with dark outlines, neither player's
/// colour, so both read it as the thing to drag.
std::string KnotSvg();

/// A puller seen from above, facing up the picture, both hands on a rope that runs past its left
/// side (`ropeLeft`) or its right. The shirt carries the player's symbol: a star or a heart.
std::string PullerSvg(int player, bool ropeLeft);

/// The bar's pointer: a chalk-white triangle pointing up at the bar.
std::string PointerSvg();

/// A pennant on a pole marking a win line, in the player's colour with the player's symbol.
std::string PennantSvg(int player);

/// Two fists gripping a rope: the picture on the pull button.
std::string FistSvg();

}  // namespace tug_war_art

// Mesa's software rasteriser (llvmpipe) under the game's partial redraws.
//
// On a software GL driver a match frame redraws and shows only a few small rectangles. llvmpipe
// splits every flush among rasteriser threads, one per core the process may use, which it starts
// with its screen and wakes for every flush: for a few thousand pixels the waking costs more than
// the drawing (on a 15-core machine half the match's CPU). The game therefore asks for none, the
// drawing thread rasterising itself, unless the user chose a count. A whole frame, drawn when the
// screen changes at once, then takes one core's time (about 10 ms).
#pragma once

#include <vector>

namespace engine {

/// Sets LP_NUM_THREADS=0 unless it is set already. Call before the process's first window opens,
/// while no other thread runs (Mesa reads it when its screen is made, at the first GL call). Only
/// Mesa's llvmpipe reads it; a hardware driver never does. Returns whether it set it.
bool ChooseSoftwareGlThreads();

/// The environment for a program the game starts: the process's own, without what
/// ChooseSoftwareGlThreads added (a browser opened from the game must not inherit it).
std::vector<char*> EnvironmentForChildren();

}  // namespace engine

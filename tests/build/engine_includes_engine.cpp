// Compiled with the engine's include directories only: an engine header is found (the control
// for engine_includes_game.cpp).
#include "engine/engine.h"

// Compiled with the engine's include directories only: a game header must not be found there.
#include "session/game.h"

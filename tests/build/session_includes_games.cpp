// Compiled as the session library is: the games above it must not be found.
#include "games/tugwar/ctrl_game_tug_war.h"

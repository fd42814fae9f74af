// Compiled as the menus library is: the games beside it must not be found (the menus reach a
// game by its scene name in the catalogue).
#include "games/tugwar/ctrl_game_tug_war.h"

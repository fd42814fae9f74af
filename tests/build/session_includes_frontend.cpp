// Compiled as the session library is: the menus above it must not be found.
#include "frontend/ctrl_menu.h"

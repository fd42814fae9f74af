// Compiled as the games library is: the menus beside it must not be found.
#include "frontend/ctrl_menu.h"

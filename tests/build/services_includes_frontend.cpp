// Compiled as the services library is: the menus and screens above it must not be found.
#include "frontend/ctrl_menu.h"

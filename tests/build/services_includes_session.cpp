// Compiled as the services library is: the session above it must not be found.
#include "session/game_manager.h"

// Compiled as the games library is: it reaches the services only through the session, so no
// manager is found.
#include "services/firebase_manager.h"

// Compiled as the text library is: the services above it must not be found.
#include "services/firebase_manager.h"

// Compiled as the games library is: boot, which wires everything, sits above it.
#include "app/boot.h"

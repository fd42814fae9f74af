// Compiled as the audio library is: the text library beside it must not be found.
#include "localisation/texts.h"

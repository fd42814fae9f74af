// Compiled as the text library is: the audio library beside it must not be found.
#include "audio/audio_manager.h"

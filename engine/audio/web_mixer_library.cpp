// The page links SDL_mixer into its own build: the table points at the linked functions.
#include "engine/audio/mixer_library.h"

namespace engine {

const MixerApi* Mixer(std::string* /*why*/) {
  static const MixerApi api{
      .OpenAudio = &Mix_OpenAudio,
      .AllocateChannels = &Mix_AllocateChannels,
      .CloseAudio = &Mix_CloseAudio,
      .LoadWAV_RW = &Mix_LoadWAV_RW,
      .FreeChunk = &Mix_FreeChunk,
      .PlayChannelTimed = &Mix_PlayChannelTimed,
      .HaltChannel = &Mix_HaltChannel,
      .Pause = &Mix_Pause,
      .Resume = &Mix_Resume,
      .Volume = &Mix_Volume,
      .Playing = &Mix_Playing,
  };
  return &api;
}

}  // namespace engine

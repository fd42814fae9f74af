// SDL_mixer, opened when the audio device opens (on its own thread) rather than when the game
// starts: its decoders' libraries (FLAC, Vorbis, Opus, MP3, MOD, FluidSynth and theirs) cost
// every start some milliseconds of the dynamic loader, and a headless run never opens a device.
// The game still needs SDL_mixer 2 installed (packages declare it); without it the game plays
// silent, as without a sound card.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

/// The SDL_mixer functions the engine calls, with SDL_mixer's own signatures.
struct MixerApi {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_Playing) Playing;
};

/// SDL_mixer, opened on the first call (any thread; later calls return at once). Null when the
/// library or one of its functions is missing; `why` then says which, in one sentence. Valid for
/// the whole process.
const MixerApi* Mixer(std::string* why = nullptr);

}  // namespace engine

/*
 * Loads SDL_mixer at run time and fills a table with its functions. Mixer() runs Open once, keeps
 * the outcome for the rest of the process and hands out the table only if every lookup succeeded.
 */
#include "engine/audio/mixer_library.h"

#include "engine/platform/dynamic_library.h"

namespace engine {
namespace {

struct Loaded {
  MixerApi api{};
  bool ok = false;
  std::string why;
};

template <typename F>
bool Find(void* lib, const char* name, F& out, std::string& why) {
  return FindFunction(lib, name, "SDL_mixer", out, why);
}

Loaded Open() {
  Loaded l;
  // The library stays loaded for the rest of the process: the device may stay open that long.
  void* lib = OpenLibrary("libSDL2_mixer-2.0.so.0", "SDL_mixer", l.why);
  if (!lib) return l;
  MixerApi& a = l.api;
  std::string& why = l.why;
  bool ok = Find(lib, "Mix_OpenAudio", a.OpenAudio, why);
  // &= does not short-circuit, so the remaining lookups still run after one has failed, while `ok`
  // stays false.
  ok &= Find(lib, "Mix_AllocateChannels", a.AllocateChannels, why);
  ok &= Find(lib, "Mix_CloseAudio", a.CloseAudio, why);
  ok &= Find(lib, "Mix_LoadWAV_RW", a.LoadWAV_RW, why);
  ok &= Find(lib, "Mix_FreeChunk", a.FreeChunk, why);
  ok &= Find(lib, "Mix_PlayChannelTimed", a.PlayChannelTimed, why);
  ok &= Find(lib, "Mix_HaltChannel", a.HaltChannel, why);
  ok &= Find(lib, "Mix_Pause", a.Pause, why);
  ok &= Find(lib, "Mix_Resume", a.Resume, why);
  ok &= Find(lib, "Mix_Volume", a.Volume, why);
  ok &= Find(lib, "Mix_Playing", a.Playing, why);
  l.ok = ok;
  return l;
}

}  // namespace

const MixerApi* Mixer(std::string* why) {
  // The static is initialised once even when several threads call together. A failure is kept as
  // well: later calls report the same reason and do not retry.
  static const Loaded loaded = Open();
  if (!loaded.ok && why) *why = loaded.why;
  return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace engine

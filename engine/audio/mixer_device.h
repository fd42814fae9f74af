// The audio device through SDL_mixer (opened at run time, see mixer_library.h): the only code in
// the engine that calls Mix_*. Clips are turned into mixer chunks on first play and kept while a
// clip is in use; each sound plays on a mixer channel whose number the caller keeps.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

struct Mix_Chunk;

namespace engine {
struct MixerApi;
}

namespace engine {

class MixerDevice {
 public:
  /// Mixer channels: more sounds than this at once play silently.
  static constexpr int kChannels = 64;

  MixerDevice() = default;
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  /// Opens the default device at 44.1 kHz, 16-bit stereo. Returns false with `error` set to one
  /// line when there is no usable device.
  bool Open(std::string* error);

  /// Starts `clip` (once, or for ever when `loop`) at `volume` 0..1 on a free channel. Returns the
  /// channel, or -1 when every channel is busy or the clip cannot be converted.
  int Play(const AudioClipPtr& clip, bool loop, float volume);
  /// Converts `clip` into its mixer chunk now (rendering its samples if they are deferred), so
  /// that playing it later costs no conversion; for the thread that opened the device, before it
  /// hands the device over. False when the clip cannot be converted.
  bool Prepare(const AudioClipPtr& clip);
  void Halt(int channel);
  void Pause(int channel);
  void Resume(int channel);
  void SetVolume(int channel, float volume);
  /// True while `channel` has a sound, paused or not.
  bool Playing(int channel) const;
  /// Frees the chunks of clips that nothing but this cache holds any more.
  void ReleaseUnusedChunks();

 private:
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  void Close();

  struct CachedChunk {
    AudioClipPtr clip;  // keeps the key alive, so an address is never reused while cached
    Mix_Chunk* chunk = nullptr;
  };
  std::unordered_map<const AudioClip*, CachedChunk> chunks_;
  bool open_ = false;
  bool audioSubsystem_ = false;
  /// SDL_mixer, set by Open (null before, or when it is missing).
  const MixerApi* mix_ = nullptr;
};

}  // namespace engine

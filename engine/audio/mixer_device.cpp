/*
 * Plays clips through the SDL_mixer function table that Open gets from Mixer(). Play and Prepare
 * ask ChunkFor for a clip's chunk; it wraps the samples in an in-memory WAV, lets the mixer load
 * that and caches the result under the clip's address. Play returns a channel number, which the
 * other playback methods take. They all test open_, so they have no effect before Open succeeds or
 * after Close.
 */
#include "engine/audio/mixer_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/mixer_library.h"

namespace engine {

namespace {

constexpr int kBufferFrames = 1024;  // about 23 ms of latency

// Scales 0..1 to the mixer's integer range of 0 to 128, rounding to the nearest step: 0.5 becomes
// 64.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Writes the low byte first, as WAV requires, whatever the byte order of the machine. The caller
// must have sized `out` already.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

/// A RIFF/WAVE image of `clip`: the mixer converts it to the device's format on load and owns
/// the result, so chunks never point into a clip (Mix_QuickLoad_RAW would need the exact device
/// format and a clip that outlives the chunk).
std::vector<uint8_t> WavImage(const AudioClip& clip) {
  constexpr size_t kHeader = 44;
  const auto channels = static_cast<uint16_t>(clip.channels());
  const auto dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
  std::vector<uint8_t> wav(kHeader + dataBytes);
  std::memcpy(&wav[0], "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  Put32(wav, 4, 36 + dataBytes);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  Put32(wav, 16, 16);
  Put16(wav, 20, 1);  // PCM
  Put16(wav, 22, channels);
  Put32(wav, 24, AudioClip::kSampleRate);
  // Bytes per second: mono at 44.1 kHz gives 44100 * 1 * 2 = 88200.
  Put32(wav, 28, AudioClip::kSampleRate * channels * 2u);
  Put16(wav, 32, static_cast<uint16_t>(channels * 2));
  Put16(wav, 34, 16);
  std::memcpy(&wav[36], "data", 4);
  Put32(wav, 40, dataBytes);
  for (size_t i = 0; i < clip.samples().size(); ++i) {
    Put16(wav, kHeader + 2 * i, static_cast<uint16_t>(clip.samples()[i]));
  }
  return wav;
}

}  // namespace

MixerDevice::~MixerDevice() {
  Close();
}

bool MixerDevice::Open(std::string* error) {
  std::string missing;
  mix_ = Mixer(&missing);
  if (!mix_) {
    if (error) *error = "cannot open the audio device: " + missing;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return false;
  }
  // Remembers that SDL's audio subsystem was started here, so that Close shuts it down even when
  // opening the device fails next.
  audioSubsystem_ = true;
  if (mix_->OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    if (error) *error = std::string("cannot open the audio device: ") + SDL_GetError();
    Close();
    return false;
  }
  open_ = true;
  mix_->AllocateChannels(kChannels);
  return true;
}

// Each part is undone only if its flag is set, and the flag is then cleared. So this works after a
// half-finished Open, and the destructor can call it again.
void MixerDevice::Close() {
  if (open_) {
    // -1 means every channel: the sounds stop before their chunks are freed, and the chunks go
    // before the device closes.
    mix_->HaltChannel(-1);
    for (auto& [key, cached] : chunks_) mix_->FreeChunk(cached.chunk);
    chunks_.clear();
    mix_->CloseAudio();
    open_ = false;
  }
  if (audioSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem_ = false;
  }
}

Mix_Chunk* MixerDevice::ChunkFor(const AudioClipPtr& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
  std::vector<uint8_t> wav = WavImage(*clip);
  // The final 1 makes the mixer close the SDL_RWops itself. `wav` only has to live through this
  // call, since the chunk holds its own converted copy.
  Mix_Chunk* chunk =
      mix_->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  // A failed load is not cached, so the next request for the clip tries again.
  if (chunk) chunks_[clip.get()] = {clip, chunk};
  return chunk;
}

bool MixerDevice::Prepare(const AudioClipPtr& clip) {
  return open_ && clip && !clip->empty() && ChunkFor(clip) != nullptr;
}

int MixerDevice::Play(const AudioClipPtr& clip, bool loop, float volume) {
  if (!open_ || !clip || clip->empty()) return -1;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return -1;
  // The first -1 picks any free channel and the last sets no time limit. The loop count is the
  // number of extra plays: 0 plays once, -1 repeats for ever.
  int channel = mix_->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  // A channel keeps the volume of its previous sound, so it has to be set on every play, and the
  // channel is known only now.
  if (channel >= 0) mix_->Volume(channel, MixerVolume(volume));
  return channel;
}

void MixerDevice::Halt(int channel) {
  if (open_ && channel >= 0) mix_->HaltChannel(channel);
}

void MixerDevice::Pause(int channel) {
  if (!open_ || channel < 0) return;
  // SDL_mixer stores the pause moment in SDL ticks and reads 0 as "not paused": a pause in the
  // first millisecond after SDL starts would be lost.
  if (SDL_GetTicks() == 0) SDL_Delay(1);
  mix_->Pause(channel);
}

void MixerDevice::Resume(int channel) {
  if (open_ && channel >= 0) mix_->Resume(channel);
}

void MixerDevice::SetVolume(int channel, float volume) {
  if (open_ && channel >= 0) mix_->Volume(channel, MixerVolume(volume));
}

bool MixerDevice::Playing(int channel) const {
  return open_ && channel >= 0 && mix_->Playing(channel) != 0;
}

void MixerDevice::ReleaseUnusedChunks() {
  std::erase_if(chunks_, [this](auto& entry) {
    // The cache itself holds one reference, so a count of 1 means nobody else has the clip. A
    // sound still playing does not count as a holder: whoever wants it to finish must keep the
    // clip.
    if (entry.second.clip.use_count() > 1) return false;
    mix_->FreeChunk(entry.second.chunk);
    return true;
  });
}

}  // namespace engine

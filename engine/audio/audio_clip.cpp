/*
 * Builds AudioClip objects from raw samples, a render callback or WAV data, and hands them out as
 * shared pointers to const. WAV input goes from file to bytes, through SDL for the sample format
 * and channel layout, then through the local resampler, and ends in the same constructor as raw
 * PCM. Deferred clips are also entered in a mutex-guarded list of weak pointers, which a bulk
 * render empties. Whether the bulk pass or a reader gets to such a clip first, a once flag lets a
 * single render fill its samples.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Effects and short loops only; a larger file is a wrong path or a damaged asset, not a sound.
constexpr std::streamoff kMaxWavBytes = 64 << 20;

/// Linear interpolation is enough here: clips loaded from files are short effects, and the
/// rare odd-rate file is better served by being playable than by a costly filter.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, int channels, int fromRate) {
  size_t inFrames = in.size() / static_cast<size_t>(channels);
  // The empty case must leave here, since inFrames - 1 below would wrap around.
  if (fromRate == AudioClip::kSampleRate || inFrames == 0) return in;
  auto outFrames = static_cast<size_t>(
      std::llround(static_cast<double>(inFrames) * AudioClip::kSampleRate / fromRate));
  std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
  double step = static_cast<double>(fromRate) / AudioClip::kSampleRate;
  // For 100 frames at 22050 Hz, outFrames is 200 and step is 0.5. The last output frame, 199,
  // falls at 99.5: i0 is 99 and i1 is clamped to 99 too, so the final input frame is held instead
  // of reading past the end.
  for (size_t f = 0; f < outFrames; ++f) {
    double pos = static_cast<double>(f) * step;
    auto i0 = std::min(static_cast<size_t>(pos), inFrames - 1);
    size_t i1 = std::min(i0 + 1, inFrames - 1);
    double frac = pos - static_cast<double>(i0);
    for (int c = 0; c < channels; ++c) {
      double a = in[i0 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      double b = in[i1 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<int16_t>(std::lround(a + (b - a) * frac));
    }
  }
  return out;
}

}  // namespace

// sampleCount_ is taken from the member samples_, not from the moved-from parameter, so samples_
// has to stay declared before sampleCount_ in the class.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleCount_(samples_.size()),
      channels_(channels) {
  assert((channels == 1 || channels == 2) &&
         "An AudioClip is mono or stereo: pass 1 or 2 channels.");
  assert(samples_.size() % static_cast<size_t>(channels) == 0 &&
         "An AudioClip needs whole frames: the sample count must be a multiple of the channels.");
}

AudioClipPtr AudioClip::FromPcm(std::string name, std::vector<int16_t> samples, int channels) {
  // The constructor is private, which rules out std::make_shared here.
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels));
}

namespace {

/// Deferred clips not rendered yet, for RenderDeferred; pruned as they go.
struct DeferredClips {
  std::mutex mutex;
  std::vector<std::weak_ptr<const AudioClip>> clips;
};
DeferredClips& Pending() {
  static DeferredClips pending;
  return pending;
}

}  // namespace

void AudioClip::RenderDeferred() {
  std::vector<std::weak_ptr<const AudioClip>> clips;
  {
    // The lock covers just the swap. Rendering under it would block Deferred on other threads, and
    // would deadlock if a render callback created a deferred clip itself.
    std::lock_guard lock(Pending().mutex);
    clips.swap(Pending().clips);
  }
  for (const std::weak_ptr<const AudioClip>& weak : clips) {
    // The locked pointer keeps the clip alive while it renders; expired entries are skipped.
    if (AudioClipPtr clip = weak.lock()) clip->samples();
  }
}

AudioClipPtr AudioClip::Deferred(std::string name, size_t sampleCount, int channels,
                                 std::function<std::vector<int16_t>()> render) {
  auto* clip = new AudioClip(std::move(name), {}, channels);
  assert(sampleCount % static_cast<size_t>(channels) == 0 &&
         "An AudioClip needs whole frames: the sample count must be a multiple of the channels.");
  // The constructor saw an empty vector and set the count to 0. The promised count replaces it, so
  // frames() and length() are right before anything is rendered.
  clip->sampleCount_ = sampleCount;
  clip->render_ = std::move(render);
  clip->deferred_ = true;
  AudioClipPtr out(clip);
  std::lock_guard lock(Pending().mutex);
  auto& list = Pending().clips;
  // Clips that went are dropped now and then, so the list stays as long as the living ones.
  if (list.size() >= 64 && list.size() % 64 == 0)
    std::erase_if(list, [](const std::weak_ptr<const AudioClip>& w) { return w.expired(); });
  list.push_back(out);
  return out;
}

const std::vector<int16_t>& AudioClip::samples() const {
  // deferred_ is fixed before the clip is shared, so it can be read without a lock. Concurrent
  // first readers wait in call_once until the samples are complete; if render_ throws, the flag
  // stays unset and the next reader tries again.
  if (deferred_) {
    std::call_once(rendered_, [this] {
      samples_ = render_();
      render_ = nullptr;
      assert(samples_.size() == sampleCount_ && "A deferred clip rendered another length.");
    });
  }
  return samples_;
}

AudioClipPtr AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot read WAV '" + name + "': " + why;
    return AudioClipPtr();
  };
  if (bytes.empty()) return fail("no data");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec wavFormat{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close rw, on failure as well.
  if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) return fail(SDL_GetError());

  // Only the sample format and the channel layout go through SDL; the rate is kept, so the
  // conversion is exact and the resampler above sees whole frames.
  int outChannels = std::min<int>(wavFormat.channels, 2);
  SDL_AudioStream* stream =
      SDL_NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                         static_cast<Uint8>(outChannels), wavFormat.freq);
  if (!stream) {
    SDL_FreeWAV(buffer);
    return fail(SDL_GetError());
  }
  int put = SDL_AudioStreamPut(stream, buffer, static_cast<int>(length));
  SDL_FreeWAV(buffer);
  // Flushing releases samples the stream still holds back for conversion, so the available size
  // read next covers the whole sound.
  SDL_AudioStreamFlush(stream);
  std::vector<int16_t> pcm(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
  int got = SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size() * sizeof(int16_t)));
  SDL_FreeAudioStream(stream);
  if (put != 0 || got < 0) return fail(SDL_GetError());
  pcm.resize(static_cast<size_t>(got) / sizeof(int16_t));
  // Drops an incomplete last frame, as the constructor requires: 7 stereo samples become 6.
  pcm.resize(pcm.size() - pcm.size() % static_cast<size_t>(outChannels));
  return FromPcm(std::move(name), Resample(pcm, outChannels, wavFormat.freq), outChannels);
}

AudioClipPtr AudioClip::FromWavFile(std::string name, const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "cannot open WAV '" + path + "'";
    return nullptr;
  }
  // The file was opened at its end, so tellg gives its size; reading needs the seek back to 0
  // first.
  if (in.tellg() > kMaxWavBytes) {
    if (error) *error = "WAV '" + path + "' is larger than 64 MiB";
    return nullptr;
  }
  in.seekg(0);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return FromWav(std::move(name), bytes, error);
}

}  // namespace engine

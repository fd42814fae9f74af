// A sound in memory: interleaved 16-bit samples at 44.1 kHz, mono or stereo, the mixer's own
// format, so playing a clip never converts it. Clips are immutable and shared: every holder of
// an AudioClipPtr keeps the samples alive, a source that plays one included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  /// Sample frames per second of every clip.
  static constexpr int kSampleRate = 44100;

  /// A clip over interleaved 16-bit samples at kSampleRate; `channels` is 1 or 2 and divides the
  /// sample count.
  static AudioClipPtr FromPcm(std::string name, std::vector<int16_t> samples, int channels);
  /// A clip of `sampleCount` interleaved samples that `render` makes the first time they are
  /// read (any thread, once): a clip that is never played, as in a headless run, costs nothing.
  /// `render` must return exactly `sampleCount` samples.
  static AudioClipPtr Deferred(std::string name, size_t sampleCount, int channels,
                               std::function<std::vector<int16_t>()> render);
  /// Decodes a WAV image (any encoding SDL reads: 8/16/32-bit, float, any rate, up to 8
  /// channels) into a clip, resampled to kSampleRate and mixed down to stereo when wider.
  /// Returns null and sets `error` to one line when the bytes are not a readable WAV.
  static AudioClipPtr FromWav(std::string name, std::span<const uint8_t> bytes, std::string* error);
  /// As FromWav, from the file at `path`.
  static AudioClipPtr FromWavFile(std::string name, const std::string& path, std::string* error);

  /// Renders the samples of every deferred clip still alive and not rendered yet, on the calling
  /// thread (a clip read meanwhile elsewhere waits for its own render, never renders twice).
  static void RenderDeferred();

  /// The name events report for this clip (e.g. the field that holds it).
  const std::string& name() const { return name_; }
  /// Interleaved samples: frames() * channels() of them (a deferred clip renders them now).
  const std::vector<int16_t>& samples() const;
  int channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  size_t frames() const { return sampleCount_ / static_cast<size_t>(channels_); }
  /// Seconds the clip lasts when played once.
  double length() const { return static_cast<double>(frames()) / kSampleRate; }
  bool empty() const { return sampleCount_ == 0; }

 private:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels);

  std::string name_;
  /// Filled at construction, or by `render_` on first read (then `render_` is dropped).
  mutable std::vector<int16_t> samples_;
  mutable std::function<std::vector<int16_t>()> render_;
  mutable std::once_flag rendered_;
  /// Set once at construction: samples come from `render_`.
  bool deferred_ = false;
  size_t sampleCount_ = 0;
  int channels_;
};

}  // namespace engine

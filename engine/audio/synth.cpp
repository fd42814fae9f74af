#include "engine/audio/synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kInvRate = 1.0 / kRate;
// Headroom under full scale: the quantiser never meets the rail.
constexpr float kCeiling = 0.97f;
// Pitch (sweep, vibrato) and the envelope's corners are worked out once per block of this many
// samples, 0.36 ms: far finer than the ear follows, and it keeps the per-sample loops tight.
constexpr size_t kBlock = 16;
// A cut echo tail ends with this fade instead of a click.
constexpr double kTailFadeSeconds = 0.01;

size_t ToSamples(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<size_t>(std::llround(seconds * kRate));
}

/// sin(2π·phase) for phase in [0, 1): a corrected parabola, within 0.1 % of the sine and many
/// times cheaper, which is what lets start-up synthesis stay in the millisecond range.
float FastSine(float phase) {
  float x = 2.0f * phase - 1.0f;
  float y = 4.0f * x * (1.0f - std::fabs(x));
  y = 0.225f * (y * std::fabs(y) - y) + y;
  return -y;
}

/// Phase advanced past 1 comes back into [0, 1); steps are at most 0.5, so one wrap is enough.
float Wrap(float phase) {
  return phase >= 1.0f ? phase - 1.0f : phase;
}

/// The step a naive square or saw makes at its wrap, smoothed over one sample (PolyBLEP), so
/// high notes do not alias into a harsh buzz.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  /// Uniform in [-1, 1].
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
  }

 private:
  uint32_t state_;
};

uint32_t VoiceSeed(uint32_t seed, size_t index) {
  uint32_t h = seed * 0x9E3779B9u + static_cast<uint32_t>(index) * 0x85EBCA6Bu + 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

/// Envelope level at each sample of a voice `total` samples long.
class EnvelopeShape {
 public:
  EnvelopeShape(const Envelope& e, size_t total) : total_(static_cast<float>(total)) {
    attack_ = std::max(0.0f, e.attack) * static_cast<float>(kRate);
    release_ = std::max(0.0f, e.release) * static_cast<float>(kRate);
    if (attack_ + release_ > total_) {
      float k = total_ / (attack_ + release_);
      attack_ *= k;
      release_ *= k;
    }
    decay_ = std::max(0.0f, e.decay) * static_cast<float>(kRate);
    sustain_ = std::clamp(e.sustain, 0.0f, 1.0f);
    // Reciprocals: the per-sample path multiplies only.
    invAttack_ = attack_ > 0.0f ? 1.0f / attack_ : 0.0f;
    invDecay_ = decay_ > 0.0f ? 1.0f / decay_ : 0.0f;
    invRelease_ = release_ > 0.0f ? 1.0f / release_ : 0.0f;
  }

  float At(size_t sample) const {
    auto i = static_cast<float>(sample);
    float level = sustain_;
    if (i < attack_) {
      level = i * invAttack_;
    } else if (i < attack_ + decay_) {
      // Falls fast then settles, the way a plucked or struck sound does.
      float left = 1.0f - (i - attack_) * invDecay_;
      level = sustain_ + (1.0f - sustain_) * left * left;
    }
    float tail = total_ - i;
    if (tail < release_) {
      float r = tail * invRelease_;
      level *= r * r;
    }
    return level;
  }

 private:
  float total_;
  float attack_ = 0.0f;
  float decay_ = 0.0f;
  float release_ = 0.0f;
  float sustain_ = 1.0f;
  float invAttack_ = 0.0f;
  float invDecay_ = 0.0f;
  float invRelease_ = 0.0f;
};

void RenderVoice(const SynthVoice& v, uint32_t seed, std::vector<float>& mix) {
  size_t first = ToSamples(v.start);
  size_t count = ToSamples(v.duration);
  if (count == 0 || v.volume == 0.0f) return;
  assert(mix.size() >= first + count && "Synthesize sizes the mix for every voice first.");
  float* out = mix.data() + first;

  EnvelopeShape envelope(v.envelope, count);
  double hz = std::max(0.0f, v.startHz);
  // A constant factor per block gives the exponential sweep the ear hears as even.
  double sweep = 1.0;
  if (v.endHz > 0.0f && hz > 0.0) {
    sweep = std::pow(v.endHz / hz, static_cast<double>(kBlock) / static_cast<double>(count));
  }
  bool vibrato = v.vibrato.rate > 0.0f && v.vibrato.depth != 0.0f;
  double vibratoPhase = 0.0;
  NoiseSource noise(seed);
  float noiseFrom = noise.Next();
  float noiseTo = noise.Next();
  // Float phase is ample: dt is recomputed from the double pitch every block, so nothing drifts.
  float phase = 0.0f;
  float level = envelope.At(0) * v.volume;

  for (size_t at = 0; at < count; at += kBlock) {
    size_t n = std::min(kBlock, count - at);
    double factor = 1.0;
    if (vibrato) {
      factor = std::exp2(v.vibrato.depth / 12.0 * FastSine(static_cast<float>(vibratoPhase)));
      vibratoPhase += v.vibrato.rate * kBlock * kInvRate;
      vibratoPhase -= std::floor(vibratoPhase);
    }
    const auto dt = static_cast<float>(std::min(0.5, hz * factor * kInvRate));
    // The envelope is exact at block edges and a straight line between them.
    const float nextLevel = envelope.At(at + n) * v.volume;
    const float levelStep = (nextLevel - level) / static_cast<float>(n);
    float* o = out + at;
    switch (v.waveform) {
      case Waveform::kSine:
        for (size_t i = 0; i < n; ++i, phase = Wrap(phase + dt), level += levelStep) {
          o[i] += FastSine(phase) * level;
        }
        break;
      case Waveform::kSquare:
        for (size_t i = 0; i < n; ++i, phase = Wrap(phase + dt), level += levelStep) {
          float s = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                    PolyBlep(phase < 0.5f ? phase + 0.5f : phase - 0.5f, dt);
          o[i] += s * level;
        }
        break;
      case Waveform::kTriangle:
        for (size_t i = 0; i < n; ++i, phase = Wrap(phase + dt), level += levelStep) {
          o[i] += (4.0f * std::fabs(phase - 0.5f) - 1.0f) * level;
        }
        break;
      case Waveform::kSaw:
        for (size_t i = 0; i < n; ++i, phase = Wrap(phase + dt), level += levelStep) {
          o[i] += (2.0f * phase - 1.0f - PolyBlep(phase, dt)) * level;
        }
        break;
      case Waveform::kNoise:
        for (size_t i = 0; i < n; ++i, phase = Wrap(phase + dt), level += levelStep) {
          float s = noise.Next();
          if (hz > 0.0) {
            // Interpolated sample-and-hold: fewer new values per second is a duller hiss.
            s = noiseFrom + (noiseTo - noiseFrom) * phase;
            if (phase + dt >= 1.0f) {
              noiseFrom = noiseTo;
              noiseTo = noise.Next();
            }
          }
          o[i] += s * level;
        }
        break;
    }
    level = nextLevel;
    hz *= sweep;
  }
}

void ApplyEcho(const Echo& echo, std::vector<float>& mix) {
  size_t delay = ToSamples(echo.delay);
  if (delay == 0 || echo.repeats <= 0 || mix.empty()) return;
  float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
  mix.resize(mix.size() + delay * static_cast<size_t>(echo.repeats), 0.0f);
  // A feedback delay line: every repeat is the previous one, quieter.
  for (size_t i = delay; i < mix.size(); ++i) mix[i] += feedback * mix[i - delay];
  size_t fade = std::min(mix.size(), ToSamples(kTailFadeSeconds));
  for (size_t i = 0; i < fade; ++i) {
    mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
}

std::vector<float> FoldInto(std::vector<float> mix, size_t length) {
  if (length == 0 || mix.size() == length) return mix;
  std::vector<float> out(length, 0.0f);
  for (size_t from = 0; from < mix.size(); from += length) {
    size_t n = std::min(length, mix.size() - from);
    for (size_t i = 0; i < n; ++i) out[i] += mix[from + i];
  }
  return out;
}

/// Samples the recipe renders to, without rendering it: the voices' extent, the echo's tail, or
/// the fixed length.
size_t RenderedLength(const SynthRecipe& recipe) {
  if (const size_t fixed = ToSamples(recipe.length); fixed > 0) return fixed;
  size_t natural = 0;
  for (const SynthVoice& v : recipe.voices) {
    if (ToSamples(v.duration) > 0)
      natural = std::max(natural, ToSamples(v.start) + ToSamples(v.duration));
  }
  const size_t delay = ToSamples(recipe.echo.delay);
  if (natural > 0 && delay > 0 && recipe.echo.repeats > 0)
    natural += delay * static_cast<size_t>(recipe.echo.repeats);
  return natural;
}

std::vector<int16_t> Render(const SynthRecipe& recipe) {
  size_t natural = 0;
  for (const SynthVoice& v : recipe.voices) {
    if (ToSamples(v.duration) > 0)
      natural = std::max(natural, ToSamples(v.start) + ToSamples(v.duration));
  }
  std::vector<float> mix(natural, 0.0f);
  for (size_t i = 0; i < recipe.voices.size(); ++i) {
    RenderVoice(recipe.voices[i], VoiceSeed(recipe.seed, i), mix);
  }
  ApplyEcho(recipe.echo, mix);
  mix = FoldInto(std::move(mix), ToSamples(recipe.length));

  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  float scale = std::clamp(recipe.gain, 0.0f, 1.0f);
  if (peak * scale > kCeiling) scale = kCeiling / peak;

  std::vector<int16_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    float v = std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f;
    pcm[i] = static_cast<int16_t>(v < 0.0f ? v - 0.5f : v + 0.5f);  // round half away from 0
  }
  return pcm;
}

}  // namespace

AudioClipPtr Synthesize(std::string name, const SynthRecipe& recipe) {
  // Rendered when first played: most clips of a run never are, and a headless run plays none.
  return AudioClip::Deferred(std::move(name), RenderedLength(recipe), 1,
                             [recipe] { return Render(recipe); });
}

}  // namespace engine

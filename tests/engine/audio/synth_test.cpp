/*
 * Checks synthesized sounds by measuring their samples instead of comparing them with stored
 * audio. Rms gives loudness in a time window, Peak shows clipping, and counting sign changes gives
 * pitch. A shared table of presets feeds the tests of length, repeatability and distinctness,
 * while small recipes written in place isolate one feature each, such as sweep, envelope, echo or
 * folding. The window helpers use a frame number directly as a sample index, so they suit mono
 * clips only.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/sound_presets.h"

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;

// Loudness between two times in seconds, where 1.0 is full scale: a full-scale square wave gives
// 1.0, a sine about 0.71. The end is clamped to the clip, and a window that is empty or starts
// past the end gives 0.
double Rms(const AudioClip& clip, double from, double to) {
  auto a = static_cast<size_t>(from * kRate);
  auto b = std::min(clip.frames(), static_cast<size_t>(to * kRate));
  double sum = 0.0;
  for (size_t i = a; i < b; ++i) sum += double(clip.samples()[i]) * clip.samples()[i];
  return b > a ? std::sqrt(sum / double(b - a)) / 32767.0 : 0.0;
}

// Samples are widened to int before abs, so -32768 gives 32768 instead of overflowing 16 bits. An
// empty clip gives 0.
int Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.samples()) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

/// Sign changes per second between `from` and `to`: twice the pitch of a plain wave.
double CrossingsPerSecond(const AudioClip& clip, double from, double to) {
  // The window must lie inside the clip, as the end is not clamped here, and `to` must be greater
  // than `from`.
  auto a = static_cast<size_t>(from * kRate);
  auto b = static_cast<size_t>(to * kRate);
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) {
    // Zero counts as positive, so a wave that passes through an exact 0 on its way down or up is
    // counted once, not twice.
    if ((clip.samples()[i - 1] < 0) != (clip.samples()[i] < 0)) ++crossings;
  }
  return crossings / (to - from);
}

struct Preset {
  const char* name;
  std::function<SynthRecipe()> make;
  double seconds;  // expected length
};

// Built on the first call and then shared. `make` returns a new recipe each time, so a test may
// synthesize a preset twice independently.
const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = {
      {"click", [] { return sound_presets::Click(); }, 0.04},
      {"beep", [] { return sound_presets::Beep(); }, 0.15},
      {"go", [] { return sound_presets::Beep(1320.0f, 0.4f); }, 0.4},
      // Melodies end with their last note's sounding part; an echo adds repeats * delay.
      {"win", [] { return sound_presets::WinJingle(); }, 0.875 + 3 * 0.11},
      {"lose", [] { return sound_presets::LoseJingle(); }, 1.5 * 0.4 + 0.7},
      {"draw", [] { return sound_presets::DrawJingle(); }, 0.6 + 2 * 0.09},
      {"buzz", [] { return sound_presets::Buzz(); }, 0.35},
      {"step", [] { return sound_presets::Step(); }, 0.07},
      {"menu", [] { return sound_presets::MenuLoop(); }, 16 * 60.0 / 112.0},  // exactly 16 beats
  };
  return presets;
}

TEST(Synth, PresetsHaveTheirLengthAreAudibleAndNeverClip) {
  for (const Preset& p : Presets()) {
    SCOPED_TRACE(p.name);
    AudioClipPtr clip = Synthesize(p.name, p.make());
    EXPECT_EQ(clip->name(), p.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), p.seconds, 0.01);
    EXPECT_GT(Rms(*clip, 0.0, clip->length()), 0.03);
    // A sample cut off at the positive limit would be exactly 32767, so the peak has to stay below
    // it.
    EXPECT_LT(Peak(*clip), 32767);
  }
}

TEST(Synth, SameRecipeSameSamplesAndDistinctRecipesDiffer) {
  std::vector<AudioClipPtr> clips;
  for (const Preset& p : Presets()) {
    clips.push_back(Synthesize(p.name, p.make()));
    // A second synthesis from a newly made recipe must match sample for sample, which rules out
    // any randomness that differs between runs.
    EXPECT_EQ(Synthesize(p.name, p.make())->samples(), clips.back()->samples()) << p.name;
  }
  for (size_t i = 0; i < clips.size(); ++i) {
    for (size_t j = i + 1; j < clips.size(); ++j) {
      EXPECT_NE(clips[i]->samples(), clips[j]->samples())
          << clips[i]->name() << " vs " << clips[j]->name();
    }
  }
  // The same preset with another argument must give other samples; the clip names play no part in
  // the comparison.
  EXPECT_NE(Synthesize("a", sound_presets::Step(1))->samples(),
            Synthesize("b", sound_presets::Step(2))->samples());
}

TEST(Synth, WaveformsSoundAtTheirPitch) {
  struct Case {
    Waveform waveform;
    float hz;
  };
  for (Case c : {Case{Waveform::kSine, 440.0f}, Case{Waveform::kSquare, 220.0f},
                 Case{Waveform::kTriangle, 330.0f}, Case{Waveform::kSaw, 262.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.waveform));
    AudioClipPtr clip = Synthesize(
        "tone", {.voices = {{.waveform = c.waveform, .startHz = c.hz, .duration = 1.0f}}});
    // A 440 Hz wave crosses zero 880 times a second, 704 times in this 0.8 s window. The tolerance
    // of 4 per second allows about three crossings too many or too few. The window leaves out the
    // clip's first and last tenth of a second.
    EXPECT_NEAR(CrossingsPerSecond(*clip, 0.1, 0.9), 2.0 * c.hz, 4.0);
  }
}

TEST(Synth, SweepAndVibratoMoveThePitch) {
  AudioClipPtr sweep =
      Synthesize("sweep", {.voices = {{.startHz = 200.0f, .endHz = 800.0f, .duration = 1.0f}}});
  // Exponential: a quarter of the way (in time) is 200·4^0.25 ≈ 283 Hz, not 350.
  EXPECT_NEAR(CrossingsPerSecond(*sweep, 0.2, 0.3), 2.0 * 200.0 * std::pow(4.0, 0.25), 12.0);
  // The middle of the window is 0.94 s, where the pitch is 200·4^0.94 ≈ 736 Hz. In 0.08 s a single
  // crossing shifts the result by 12.5 per second, hence the wider tolerance.
  EXPECT_NEAR(CrossingsPerSecond(*sweep, 0.9, 0.98), 2.0 * 200.0 * std::pow(4.0, 0.94), 30.0);

  AudioClipPtr plain = Synthesize("plain", {.voices = {{.startHz = 440.0f, .duration = 1.0f}}});
  AudioClipPtr wobble = Synthesize(
      "wobble",
      {.voices = {
           {.startHz = 440.0f, .duration = 1.0f, .vibrato = {.rate = 4.0f, .depth = 1.0f}}}});
  EXPECT_NE(plain->samples(), wobble->samples());
  // Half a wobble sharp, half flat: a semitone's depth shows over an eighth of a second.
  double high = CrossingsPerSecond(*wobble, 0.0, 0.125);
  // At 4 wobbles a second one wobble lasts 0.25 s, so this is its second, flat half.
  double low = CrossingsPerSecond(*wobble, 0.125, 0.25);
  // The halves must differ by more than 35.2 crossings per second; in windows of 0.125 s one
  // crossing weighs 8, so a miscount of one or two cannot pass for vibrato.
  EXPECT_GT(high - low, 2.0 * 440.0 * 0.04);
}

// The windows follow the envelope: 0.19 to 0.21 s straddles the end of the attack, 0.4 to 0.7 s
// lies after attack and decay (0.3 s together) and before the release. Release falls within the
// duration, so the last 0.02 s is nearly silent. Levels are compared as ratios, which keeps the
// overall gain out of the result.
TEST(Synth, EnvelopeShapesTheVoiceAndEndsInSilence) {
  AudioClipPtr clip = Synthesize(
      "pad",
      {.voices = {{.startHz = 300.0f,
                   .duration = 1.0f,
                   .envelope = {.attack = 0.2f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f}}},
       .gain = 1.0f});
  double rising = Rms(*clip, 0.0, 0.05);
  double full = Rms(*clip, 0.19, 0.21);
  double sustained = Rms(*clip, 0.4, 0.7);
  EXPECT_LT(rising, full * 0.3);
  EXPECT_NEAR(sustained / full, 0.5, 0.08);
  EXPECT_LT(Rms(*clip, 0.98, 1.0), sustained * 0.05);
  EXPECT_LT(std::abs(clip->samples().back()), 50);
}

// Six square waves, at 110 to 660 Hz, add up far beyond one voice. The mix must be scaled to just
// under full scale, neither clipped nor turned down below 90 percent. The single quiet voice must
// not be raised: its peak stays at the gain of 0.25, about 8192.
TEST(Synth, LoudMixesAreScaledBelowFullScaleQuietOnesKeepTheirGain) {
  SynthRecipe loud{.gain = 1.0f};
  for (int i = 0; i < 6; ++i) {
    loud.voices.push_back(
        {.waveform = Waveform::kSquare, .startHz = 110.0f * (i + 1), .duration = 0.3f});
  }
  int loudPeak = Peak(*Synthesize("loud", loud));
  EXPECT_LT(loudPeak, 32767);
  EXPECT_GT(loudPeak, 0.9 * 32767);

  AudioClipPtr quiet = Synthesize(
      "quiet", {.voices = {{.startHz = 440.0f, .duration = 0.3f, .envelope = {.sustain = 1.0f}}},
                .gain = 0.25f});
  EXPECT_NEAR(Peak(*quiet) / 32767.0, 0.25, 0.01);
}

TEST(Synth, EchoLengthensTheClipAndRepeatsTheSound) {
  SynthRecipe dry{.voices = {{.startHz = 600.0f, .duration = 0.1f}}};
  SynthRecipe wet = dry;
  wet.echo = {.delay = 0.2f, .feedback = 0.5f, .repeats = 3};
  AudioClipPtr a = Synthesize("dry", dry);
  AudioClipPtr b = Synthesize("wet", wet);
  // The last of three repeats starts at 0.6 s and lasts 0.1 s, which makes 0.7 s in all.
  EXPECT_NEAR(b->length(), 0.1 + 3 * 0.2, 1e-3);
  double first = Rms(*b, 0.0, 0.1);
  double second = Rms(*b, 0.2, 0.3);
  // The first repeat starts one delay in, at 0.2 s, at half the level because feedback is 0.5.
  EXPECT_NEAR(second / first, 0.5, 0.05);
  EXPECT_LT(Rms(*b, 0.1, 0.2), first * 0.05);  // silence between repeats
  EXPECT_EQ(a->frames(), size_t(0.1 * kRate));
}

// The voice runs from 0.3 to 0.7 s in a clip of 0.5 s. Its last 0.2 s wraps round to 0 to 0.2 s,
// leaving a gap until the voice starts at 0.3 s; the two windows below measure the wrapped part
// and the gap.
TEST(Synth, FixedLengthFoldsTheTailOntoTheStartForSeamlessLoops) {
  SynthRecipe recipe{.voices = {{.startHz = 500.0f,
                                 .start = 0.3f,
                                 .duration = 0.4f,
                                 .envelope = {.sustain = 1.0f}}},
                     .length = 0.5f};
  AudioClipPtr clip = Synthesize("loop", recipe);
  EXPECT_EQ(clip->frames(), size_t(0.5 * kRate));
  EXPECT_GT(Rms(*clip, 0.0, 0.15), 0.1);  // the part past 0.5 s plays at the top
  EXPECT_LT(Rms(*clip, 0.22, 0.28), 0.01);
}

// A voice can be silent in two ways, by zero volume or by zero duration, and both are tried in one
// recipe.
TEST(Synth, NoVoicesGiveAnEmptyClipAndSilentVoicesAddNothing) {
  EXPECT_TRUE(Synthesize("none", {})->empty());
  AudioClipPtr clip =
      Synthesize("muted", {.voices = {{.duration = 0.2f, .volume = 0.0f}, {.duration = 0.0f}}});
  EXPECT_EQ(Peak(*clip), 0);
}

// A clip's length is known before its samples are rendered (the first read renders them); the
// two must agree for every kind of recipe, and the samples must be those of a clip rendered
// eagerly from the same recipe.
TEST(Synth, TheLengthKnownBeforeRenderingIsTheRenderedOne) {
  std::vector<std::pair<std::string, SynthRecipe>> recipes;
  for (const Preset& p : Presets()) recipes.emplace_back(p.name, p.make());
  const SynthRecipe tone{.voices = {{.startHz = 600.0f, .start = 0.05f, .duration = 0.1f}}};
  SynthRecipe echo = tone;
  echo.echo = {.delay = 0.2f, .feedback = 0.5f, .repeats = 3};
  SynthRecipe folded = echo;
  // The sound with its echoes lasts 0.15 + 3 · 0.2 = 0.75 s, three times this length, so the tail
  // wraps more than once.
  folded.length = 0.25f;
  SynthRecipe onlyLength;
  onlyLength.length = 0.1f;
  // A length or an echo without any voice is a corner case: there is no sound to derive the clip's
  // end from.
  SynthRecipe silentEcho;
  silentEcho.echo = echo.echo;
  for (auto& [name, recipe] :
       std::vector<std::pair<std::string, SynthRecipe>>{{"tone", tone},
                                                        {"echo", echo},
                                                        {"folded", folded},
                                                        {"only length", onlyLength},
                                                        {"silent echo", silentEcho},
                                                        {"none", {}}})
    recipes.emplace_back(name, recipe);
  for (const auto& [name, recipe] : recipes) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = Synthesize(name, recipe);
    // frames() and empty() must be read before the first samples() call, which renders the clip;
    // asked afterwards, they would no longer test the length worked out in advance.
    const size_t frames = clip->frames();
    const bool empty = clip->empty();
    EXPECT_EQ(clip->samples().size(), frames);
    EXPECT_EQ(empty, clip->samples().empty());
    EXPECT_EQ(clip->samples(), Synthesize(name, recipe)->samples());
  }
}

}  // namespace
}  // namespace engine

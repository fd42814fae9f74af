// Sound effects from small recipes instead of sample files. A recipe is a list of voices, each a
// waveform with a pitch sweep, an ADSR envelope and optional vibrato, placed in time; the clip is
// their mix, scaled by an overall gain, kept below full scale, optionally echoed.
//
//   SynthRecipe beep{.voices = {{.waveform = Waveform::kSquare, .startHz = 880, .duration = 0.15f,
//                                .volume = 0.5f}}};
//   AudioClipPtr clip = Synthesize("countdownBeep", beep);
//
// Rendering is deterministic (noise comes from the recipe's seed) and cheap: a second of sound
// costs well under a millisecond per voice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform { kSine, kSquare, kTriangle, kSaw, kNoise };

/// Attack-decay-sustain-release shape of a voice. The release is the end of the voice's own
/// duration, so a voice never sounds past start + duration; when attack and release do not fit
/// in the duration both shrink in proportion.
struct Envelope {
  float attack = 0.005f;  // seconds from silence to full level
  float decay = 0.05f;    // seconds from full level down to `sustain`
  float sustain = 0.8f;   // level held after the decay, 0..1
  float release = 0.03f;  // seconds of fade-out ending with the duration
};

/// A periodic pitch wobble.
struct Vibrato {
  float rate = 0.0f;   // wobbles per second; 0 = none
  float depth = 0.0f;  // semitones either side of the pitch
};

/// One sounding segment of a recipe.
struct SynthVoice {
  Waveform waveform = Waveform::kSine;
  /// Pitch at the voice's start, Hz. For noise: how many new random values per second (lower is
  /// duller); 0 = white noise.
  float startHz = 440.0f;
  /// Pitch at the voice's end, Hz, reached along an exponential sweep; 0 = no sweep.
  float endHz = 0.0f;
  float start = 0.0f;     // seconds from the clip's start
  float duration = 0.1f;  // seconds, > 0
  float volume = 1.0f;    // level relative to the other voices, 0..1
  Envelope envelope;
  Vibrato vibrato;
};

/// Repeats of the whole mix, each quieter than the one before.
struct Echo {
  float delay = 0.0f;     // seconds between repeats; 0 = no echo
  float feedback = 0.4f;  // level of a repeat relative to the previous one, 0..0.95
  int repeats = 3;        // the clip grows by repeats * delay
};

struct SynthRecipe {
  std::vector<SynthVoice> voices;
  /// Multiplies the mix, 0..1; when the result would reach full scale it is scaled down to just
  /// below it instead, so no recipe clips.
  float gain = 0.8f;
  Echo echo;
  /// Seconds; 0 = until the last voice (and its echo) ends. When set, the clip is exactly this
  /// long and anything sounding past it is folded onto the start, so a looping clip is seamless.
  float length = 0.0f;
  uint32_t seed = 1;  // noise seed
};

/// Renders `recipe` into a mono clip named `name` (the name events report). The same recipe
/// always gives the same samples. A recipe with no voices gives an empty clip. The samples are
/// rendered the first time they are read (AudioClip::Deferred); the length is known at once.
AudioClipPtr Synthesize(std::string name, const SynthRecipe& recipe);

}  // namespace engine

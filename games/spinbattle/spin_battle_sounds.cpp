/*
 * Describes the two effects as recipes of layered voices and ties each recipe to its field through
 * one table. The clips and the cue list both come from that table, so names and fields stay
 * matched. Table and clips are built on the first call that needs them and then shared.
 */
#include "games/spinbattle/spin_battle_sounds.h"

#include "engine/audio/synth.h"
#include "session/cue_table.h"

namespace {

using engine::SynthRecipe;
using engine::Waveform;

// The knock is a 0.06 s noise burst, the body a triangle gliding from 420 down to 180 Hz. The
// quiet 2350 Hz sine has the longest duration, 0.18 s, so it rings on after them.
SynthRecipe ClackRecipe() {
  return {.voices =
              {{.waveform = Waveform::kNoise,
                .startHz = 9000.0f,
                .duration = 0.06f,
                .volume = 0.9f,
                .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.2f, .release = 0.02f}},
               {.waveform = Waveform::kTriangle,
                .startHz = 420.0f,
                .endHz = 180.0f,
                .duration = 0.09f,
                .volume = 0.8f,
                .envelope = {.attack = 0.001f, .decay = 0.05f, .sustain = 0.3f, .release = 0.03f}},
               {.waveform = Waveform::kSine,
                .startHz = 2350.0f,
                .duration = 0.18f,
                .volume = 0.25f,
                .envelope = {.attack = 0.001f, .decay = 0.08f, .sustain = 0.2f, .release = 0.09f}}},
          .gain = 0.8f};
}

// Sine and square keep an octave apart at both ends of the glide (1400 and 700 Hz, 220 and 110
// Hz), so they fall as one tone. The noise starts at 0.42 s, before their 0.45 s are over, which
// leaves no gap ahead of the pop.
SynthRecipe VanishRecipe() {
  return {.voices =
              {{.waveform = Waveform::kSine,
                .startHz = 1400.0f,
                .endHz = 220.0f,
                .duration = 0.45f,
                .volume = 0.8f,
                .envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.6f, .release = 0.12f}},
               {.waveform = Waveform::kSquare,
                .startHz = 700.0f,
                .endHz = 110.0f,
                .duration = 0.45f,
                .volume = 0.15f,
                .envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.5f, .release = 0.12f}},
               {.waveform = Waveform::kNoise,
                .startHz = 2500.0f,
                .start = 0.42f,
                .duration = 0.12f,
                .volume = 0.6f,
                .envelope = {.attack = 0.002f, .decay = 0.05f, .sustain = 0.2f, .release = 0.05f}}},
          .gain = 0.7f};
}

const CueTable<SpinBattleSounds>& Table() {
  using S = SpinBattleSounds;
  static const auto table = CueTable<S>()
                                .Clip("audio_choque", &S::audio_choque, ClackRecipe)
                                .Clip("audio_desaparecer", &S::audio_desaparecer, VanishRecipe);
  return table;
}

}  // namespace

const SpinBattleSounds& SpinBattleSounds::Get() {
  static const SpinBattleSounds sounds = Table().Build();
  return sounds;
}

// Going through Get() builds the clips if nothing has asked for them yet.
match_kit::CueList SpinBattleSounds::Cues() {
  return Table().Cues(Get());
}

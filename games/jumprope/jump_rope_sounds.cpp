/*
 * Synthesises the game's cues from code-built recipes and binds each one to its field of
 * JumpRopeSounds. A single static table pairs clip names, fields and recipe functions, and both
 * building the clips and listing them go through it, so a cue added to the table reaches both. The
 * clips are built on the first call of Get and kept from then on.
 */
#include "games/jumprope/jump_rope_sounds.h"

#include "engine/audio/melody.h"
#include "engine/audio/sound_presets.h"
#include "engine/audio/synth.h"
#include "session/cue_table.h"

namespace {

using engine::SynthRecipe;
using engine::Waveform;

SynthRecipe JumpRecipe() {
  return {
      .voices = {{.waveform = Waveform::kSine,
                  .startHz = 220.0f,
                  .endHz = 660.0f,
                  .duration = 0.16f,
                  .volume = 0.9f,
                  .envelope = {.attack = 0.004f, .decay = 0.08f, .sustain = 0.5f, .release = 0.05f},
                  .vibrato = {}},
                 {.waveform = Waveform::kTriangle,
                  .startHz = 330.0f,
                  .endHz = 990.0f,
                  .duration = 0.12f,
                  .volume = 0.35f,
                  .envelope = {.attack = 0.004f, .decay = 0.06f, .sustain = 0.3f, .release = 0.04f},
                  .vibrato = {}}},
      .gain = 0.6f};
}

SynthRecipe TripRecipe() {
  return {
      .voices = {{.waveform = Waveform::kNoise,
                  .startHz = 900.0f,
                  .duration = 0.12f,
                  .volume = 0.8f,
                  .envelope = {.attack = 0.002f, .decay = 0.06f, .sustain = 0.2f, .release = 0.04f},
                  .vibrato = {}},
                 {.waveform = Waveform::kSine,
                  .startHz = 140.0f,
                  .endHz = 55.0f,
                  .duration = 0.22f,
                  .volume = 1.0f,
                  .envelope = {.attack = 0.003f, .decay = 0.12f, .sustain = 0.4f, .release = 0.06f},
                  .vibrato = {}},
                 {.waveform = Waveform::kTriangle,
                  .startHz = 700.0f,
                  .endHz = 180.0f,
                  .start = 0.1f,
                  .duration = 0.35f,
                  .volume = 0.45f,
                  .envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.4f, .release = 0.1f},
                  .vibrato = {}}},
      .gain = 0.7f};
}

// Edits its own copy of the preset, so other users of Buzz keep their sound. However many voices
// the preset has, each starts a fifth lower and lasts 0.18 s.
SynthRecipe LaneFailRecipe() {
  SynthRecipe recipe = engine::sound_presets::Buzz();
  for (engine::SynthVoice& v : recipe.voices) {
    v.startHz *= 0.8f;
    v.endHz = 0.0f;
    v.duration = 0.18f;
  }
  recipe.gain = 0.5f;
  return recipe;
}

// Points must be 1, 2 or 3, since points - 1 indexes kNotes directly. More points add notes and
// loudness: 1 plays E6 at gain 0.55, while 3 plays all three notes at gain 0.75 and switches from
// sine to triangle.
SynthRecipe CorrectRecipe(int points) {
  static const char* const kNotes[3] = {"E6", "E6 G6", "E6 G6 C7:2"};
  SynthRecipe recipe;
  engine::MelodySettings chime{.bpm = 900};
  chime.voice.waveform = points == 3 ? Waveform::kTriangle : Waveform::kSine;
  chime.voice.envelope = {.attack = 0.003f, .decay = 0.07f, .sustain = 0.45f, .release = 0.05f};
  engine::AddMelody(recipe, engine::Notes(kNotes[points - 1]), chime);
  recipe.gain = 0.45f + 0.1f * static_cast<float>(points);
  return recipe;
}

const CueTable<JumpRopeSounds>& Table() {
  using S = JumpRopeSounds;
  // List entry i holds the chime for i + 1 points, so a hit worth 2 points is lAudiosCorrect[1].
  static const auto table = CueTable<S>()
                                .Clip("audio_jump", &S::audio_jump, JumpRecipe)
                                .Clip("audio_jump_fail", &S::audio_jump_fail, TripRecipe)
                                .Clip("audio_fail", &S::audio_fail, LaneFailRecipe)
                                .List("lAudiosCorrect", &S::lAudiosCorrect, 3,
                                      [](int i) { return CorrectRecipe(i + 1); });
  return table;
}

}  // namespace

const JumpRopeSounds& JumpRopeSounds::Get() {
  static const JumpRopeSounds sounds = Table().Build();
  return sounds;
}

match_kit::CueList JumpRopeSounds::Cues() {
  // Calling Get here builds the clips if nothing has asked for them yet.
  return Table().Cues(Get());
}

/*
 * Describes five short game sounds as synthesiser recipes and ties each one to a name and a
 * TagSounds field. Single-hit sounds list their voices directly, while tuneful ones are built from
 * note strings through AddMelody. One shared table feeds both Get, which builds the clips, and
 * Cues, which pairs that table with the built clips, so a new sound needs a field, a recipe and a
 * table row.
 */
#include "games/tag/tag_sounds.h"

#include "engine/audio/melody.h"
#include "engine/audio/synth.h"
#include "session/cue_table.h"

namespace {

using engine::SynthRecipe;
using engine::Waveform;

// Both voices fall in pitch, and the noise outlasts the sine, 0.28 against 0.22. As in BumpRecipe,
// the recipe with a noise voice also sets a seed.
SynthRecipe MudRecipe() {
  return {
      .voices = {{.waveform = Waveform::kNoise,
                  .startHz = 900.0f,
                  .endHz = 180.0f,
                  .duration = 0.28f,
                  .volume = 0.8f,
                  .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f}},
                 {.waveform = Waveform::kSine,
                  .startHz = 140.0f,
                  .endHz = 70.0f,
                  .duration = 0.22f,
                  .volume = 0.6f,
                  .envelope = {.attack = 0.01f, .decay = 0.08f, .sustain = 0.4f, .release = 0.08f},
                  .vibrato = {.rate = 18.0f, .depth = 1.5f}}},
      .gain = 0.55f,
      .seed = 11};
}

SynthRecipe PointRecipe() {
  SynthRecipe recipe;
  // At 900 bpm a beat lasts 60 / 900 s, about 67 ms, so the 42 ms of attack plus decay fit inside
  // one beat.
  engine::MelodySettings coin{.bpm = 900};
  coin.voice.waveform = Waveform::kSquare;
  coin.voice.volume = 0.5f;
  coin.voice.envelope = {.attack = 0.002f, .decay = 0.04f, .sustain = 0.5f, .release = 0.03f};
  engine::AddMelody(recipe, engine::Notes("B5 E6:2"), coin);
  recipe.gain = 0.45f;
  return recipe;
}

// The second voice enters 0.05 late but lasts 0.65, so both end together at 0.70; change start and
// duration as a pair.
SynthRecipe DizzyRecipe() {
  return {
      .voices = {{.waveform = Waveform::kTriangle,
                  .startHz = 1200.0f,
                  .endHz = 300.0f,
                  .duration = 0.7f,
                  .volume = 0.8f,
                  .envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.6f, .release = 0.2f},
                  .vibrato = {.rate = 9.0f, .depth = 2.0f}},
                 {.waveform = Waveform::kSine,
                  .startHz = 1500.0f,
                  .endHz = 380.0f,
                  .start = 0.05f,
                  .duration = 0.65f,
                  .volume = 0.35f,
                  .vibrato = {.rate = 7.0f, .depth = 3.0f}}},
      .gain = 0.6f};
}

// The noise lasts 0.08 against 0.25 for the sine, so it only colours the onset.
SynthRecipe BumpRecipe() {
  return {.voices =
              {{.waveform = Waveform::kSine,
                .startHz = 180.0f,
                .endHz = 55.0f,
                .duration = 0.25f,
                .volume = 1.0f,
                .envelope = {.attack = 0.002f, .decay = 0.08f, .sustain = 0.3f, .release = 0.1f}},
               {.waveform = Waveform::kNoise,
                .startHz = 0.0f,
                .duration = 0.08f,
                .volume = 0.6f,
                .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.2f, .release = 0.03f}}},
          .gain = 0.8f,
          .seed = 5};
}

SynthRecipe ItemRecipe() {
  SynthRecipe recipe;
  engine::MelodySettings sparkle{.bpm = 1100};
  sparkle.voice.waveform = Waveform::kTriangle;
  sparkle.voice.envelope = {.attack = 0.003f, .decay = 0.05f, .sustain = 0.6f, .release = 0.05f};
  engine::AddMelody(recipe, engine::Notes("G5 B5 D6 G6:2"), sparkle);
  recipe.gain = 0.6f;
  recipe.echo = {.delay = 0.09f, .feedback = 0.3f, .repeats = 2};
  return recipe;
}

const CueTable<TagSounds>& Table() {
  using S = TagSounds;
  // The compiler checks the member pointers but not the strings, so renaming a field means
  // changing its string by hand too.
  static const auto table = CueTable<S>()
                                .Clip("audio_barro", &S::audio_barro, MudRecipe)
                                .Clip("audio_punto", &S::audio_punto, PointRecipe)
                                .Clip("audio_mareado", &S::audio_mareado, DizzyRecipe)
                                .Clip("audio_choque", &S::audio_choque, BumpRecipe)
                                .Clip("audio_item", &S::audio_item, ItemRecipe);
  return table;
}

}  // namespace

const TagSounds& TagSounds::Get() {
  // Calling Table() here completes the table before the clips, so at exit the clips are destroyed
  // first.
  static const TagSounds sounds = Table().Build();
  return sounds;
}

match_kit::CueList TagSounds::Cues() {
  return Table().Cues(Get());
}

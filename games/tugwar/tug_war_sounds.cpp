/*
 * Describes six short effects as synth recipes, three for the rope and three for tap quality, and
 * turns them into clips through one shared table. The table ties a list name to its member, a
 * length of 3 and a function that makes the recipe for an index. Get builds the clips from that
 * table on its first call and keeps them; Cues pairs the same table with those clips, and calls
 * Get itself, so neither has to be called first.
 */
#include "games/tugwar/tug_war_sounds.h"

#include "engine/audio/melody.h"
#include "engine/audio/synth.h"
#include "session/cue_table.h"

namespace {

using engine::SynthRecipe;
using engine::SynthVoice;
using engine::Waveform;

/// A rope under strain: a noise swish over a low creak, pitched and timed per variant.
SynthRecipe RopeRecipe(int variant) {
  // Both arrays are indexed by variant without a check, so it must be 0, 1 or 2. That matches the
  // length 3 registered in Table; a longer list needs more entries here.
  const float creak[] = {110.0f, 146.0f, 92.0f};
  const float swish[] = {0.16f, 0.22f, 0.12f};
  SynthRecipe recipe;
  recipe.voices.push_back(
      {.waveform = Waveform::kNoise,
       .startHz = 900.0f,
       .duration = swish[variant],
       .volume = 0.55f,
       .envelope = {.attack = 0.01f, .decay = 0.06f, .sustain = 0.3f, .release = 0.05f}});
  // Variant 1 slides down, from 146 to about 102 Hz; the other two slide up, for example from 110
  // to 143 Hz. The creak lasts 0.18, 0.22 or 0.26 s.
  recipe.voices.push_back(
      {.waveform = Waveform::kSaw,
       .startHz = creak[variant],
       .endHz = creak[variant] * (variant == 1 ? 0.7f : 1.3f),
       .start = 0.02f,
       .duration = 0.18f + 0.04f * static_cast<float>(variant),
       .volume = 0.45f,
       .envelope = {.attack = 0.02f, .decay = 0.05f, .sustain = 0.6f, .release = 0.06f},
       .vibrato = {.rate = 28.0f + 9.0f * static_cast<float>(variant), .depth = 0.8f}});
  recipe.gain = 0.6f;
  recipe.seed = 11u + static_cast<uint32_t>(variant);
  return recipe;
}

SynthRecipe OrdinaryRecipe() {
  return {.voices =
              {{.waveform = Waveform::kTriangle,
                .startHz = 196.0f,
                .endHz = 150.0f,
                .duration = 0.16f,
                .volume = 0.9f,
                .envelope = {.attack = 0.004f, .decay = 0.08f, .sustain = 0.3f, .release = 0.05f}}},
          .gain = 0.6f};
}

SynthRecipe GoodRecipe() {
  SynthRecipe recipe;
  engine::MelodySettings chime{.bpm = 600};
  chime.voice.waveform = Waveform::kTriangle;
  chime.voice.envelope = {.attack = 0.004f, .decay = 0.08f, .sustain = 0.5f, .release = 0.06f};
  engine::AddMelody(recipe, engine::Notes("E5 A5:1.5"), chime);
  recipe.gain = 0.6f;
  return recipe;
}

SynthRecipe ExcellentRecipe() {
  SynthRecipe recipe;
  engine::MelodySettings arp{.bpm = 760};
  arp.voice.waveform = Waveform::kSquare;
  arp.voice.volume = 0.45f;
  arp.voice.envelope = {.attack = 0.003f, .decay = 0.06f, .sustain = 0.5f, .release = 0.05f};
  engine::AddMelody(recipe, engine::Notes("C6 E6 G6 C7:2"), arp);
  // Slides from C7, the arpeggio's top note, up a fifth to G7.
  recipe.voices.push_back(
      {.waveform = Waveform::kSine,
       .startHz = 2093.0f,
       .endHz = 3136.0f,
       .start = 0.2f,
       .duration = 0.2f,
       .volume = 0.35f,
       .envelope = {.attack = 0.005f, .decay = 0.08f, .sustain = 0.4f, .release = 0.08f}});
  // The delay is close to one beat of the arpeggio: 60 / 760 is about 0.079 s.
  recipe.echo = {.delay = 0.08f, .feedback = 0.35f, .repeats = 2};
  recipe.gain = 0.6f;
  return recipe;
}

/// Entry `tier` of lAudios_aciertos: 0 ordinary, 1 good, 2 excellent.
SynthRecipe TierRecipe(int tier) {
  if (tier == 0) return OrdinaryRecipe();
  if (tier == 1) return GoodRecipe();
  // Every tier other than 0 and 1 ends up here.
  return ExcellentRecipe();
}

const CueTable<TugWarSounds>& Table() {
  using S = TugWarSounds;
  static const auto table = CueTable<S>()
                                .List("lAudios_cuerda", &S::lAudios_cuerda, 3, RopeRecipe)
                                .List("lAudios_aciertos", &S::lAudios_aciertos, 3, TierRecipe);
  return table;
}

}  // namespace

const TugWarSounds& TugWarSounds::Get() {
  static const TugWarSounds sounds = Table().Build();
  return sounds;
}

match_kit::CueList TugWarSounds::Cues() {
  return Table().Cues(Get());
}

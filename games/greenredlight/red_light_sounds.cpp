/*
 * Turns synthesis recipes into the clips held by RedLightSounds. Each recipe function returns a
 * fresh SynthRecipe, and one table pairs it with a clip name and the field that receives the clip.
 * Get builds the clips from that table on its first call and keeps them; Cues hands the same clips
 * back to the table to be listed.
 */
#include "games/greenredlight/red_light_sounds.h"

#include "engine/audio/melody.h"
#include "engine/audio/sound_presets.h"
#include "engine/audio/synth.h"
#include "session/cue_table.h"

namespace {

using engine::SynthRecipe;
using engine::Waveform;

SynthRecipe GreenRecipe() {
  SynthRecipe recipe;
  engine::MelodySettings chime{.bpm = 520};
  chime.voice.waveform = Waveform::kTriangle;
  chime.voice.envelope = {.attack = 0.005f, .decay = 0.12f, .sustain = 0.5f, .release = 0.08f};
  engine::AddMelody(recipe, engine::Notes("C6 E6 G6:2"), chime);
  recipe.gain = 0.7f;
  return recipe;
}

SynthRecipe RedRecipe() {
  SynthRecipe recipe;
  engine::MelodySettings horn{.bpm = 260, .legato = 0.95f};
  horn.voice.waveform = Waveform::kSquare;
  horn.voice.volume = 0.6f;
  horn.voice.envelope = {.attack = 0.01f, .decay = 0.08f, .sustain = 0.7f, .release = 0.08f};
  engine::AddMelody(recipe, engine::Notes("A4 E4:1.5"), horn);
  recipe.gain = 0.5f;
  return recipe;
}

SynthRecipe FaultRecipe() {
  SynthRecipe recipe = engine::sound_presets::Buzz();
  for (engine::SynthVoice& v : recipe.voices) {
    // The end pitch is derived from the start pitch after it has been raised, so these two lines
    // must keep their order: a voice at 100 Hz now starts at 140 and ends at 63.
    v.startHz *= 1.4f;
    v.endHz = v.startHz * 0.45f;
    v.duration = 0.45f;
  }
  return recipe;
}

SynthRecipe BlinkRecipe() {
  // Both voices last 0.12 s, the quieter square wave an octave below the sine.
  return {.voices =
              {{.waveform = Waveform::kSine,
                .startHz = 1760.0f,
                .duration = 0.12f,
                .volume = 0.8f,
                .envelope = {.attack = 0.003f, .decay = 0.05f, .sustain = 0.4f, .release = 0.04f}},
               {.waveform = Waveform::kSquare,
                .startHz = 880.0f,
                .duration = 0.12f,
                .volume = 0.25f,
                .envelope = {.attack = 0.003f, .decay = 0.05f, .sustain = 0.3f, .release = 0.04f}}},
          .gain = 0.6f};
}

SynthRecipe StepRecipe() {
  return engine::sound_presets::Step(7);
}

const CueTable<RedLightSounds>& Table() {
  using S = RedLightSounds;
  // A new cue needs a row here as well as a field, since the member pointer ties the clip to its
  // place in the struct.
  static const auto table = CueTable<S>()
                                .Clip("audio_paso", &S::audio_paso, StepRecipe)
                                .Clip("audio_luzVerde", &S::audio_luzVerde, GreenRecipe)
                                .Clip("audio_luzRoja", &S::audio_luzRoja, RedRecipe)
                                .Clip("audio_falta", &S::audio_falta, FaultRecipe)
                                .Clip("audio_intermitente", &S::audio_intermitente, BlinkRecipe);
  return table;
}

}  // namespace

const RedLightSounds& RedLightSounds::Get() {
  static const RedLightSounds sounds = Table().Build();
  return sounds;
}

match_kit::CueList RedLightSounds::Cues() {
  return Table().Cues(Get());
}

/*
 * Builds five short sound clips from code instead of loading recordings. The recipe functions
 * describe voices, envelopes and gain, and Build turns each recipe into a named clip. Get keeps
 * the finished set in one shared static, and Cues pairs those same clips with their names, so
 * whichever of the two is called first pays for the synthesis.
 */
#include "games/greenredlight/red_light_sounds.h"

#include "engine/audio/melody.h"
#include "engine/audio/sound_presets.h"
#include "engine/audio/synth.h"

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
    v.startHz *= 1.4f;
    // Reads the start pitch already raised above, so the order matters: a voice starting at 100 Hz
    // now starts at 140 and ends at 63.
    v.endHz = v.startHz * 0.45f;
    v.duration = 0.45f;
  }
  return recipe;
}

SynthRecipe BlinkRecipe() {
  // Two voices an octave apart sound together, the lower at less than a third of the upper's
  // volume. Attack and decay take 0.053 s, which fits inside the 0.12 s duration.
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

RedLightSounds Build() {
  RedLightSounds s;
  s.audio_paso = engine::Synthesize("audio_paso", engine::sound_presets::Step(7));
  s.audio_luzVerde = engine::Synthesize("audio_luzVerde", GreenRecipe());
  s.audio_luzRoja = engine::Synthesize("audio_luzRoja", RedRecipe());
  s.audio_falta = engine::Synthesize("audio_falta", FaultRecipe());
  s.audio_intermitente = engine::Synthesize("audio_intermitente", BlinkRecipe());
  return s;
}

}  // namespace

const RedLightSounds& RedLightSounds::Get() {
  // Initialised on the first call only, even if threads race to it; later calls return the same
  // object.
  static const RedLightSounds sounds = Build();
  return sounds;
}

match_kit::CueList RedLightSounds::Cues() {
  const RedLightSounds& s = Get();
  // These names repeat the ones given to Synthesize in Build, so rename both together.
  return {{"audio_paso", s.audio_paso},
          {"audio_luzVerde", s.audio_luzVerde},
          {"audio_luzRoja", s.audio_luzRoja},
          {"audio_falta", s.audio_falta},
          {"audio_intermitente", s.audio_intermitente}};
}

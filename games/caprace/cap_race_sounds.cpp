/*
 * Synthesises the race's sounds from recipes in code and ties each one to a cue name and a field
 * of CapRaceSounds in a single table. Get() builds the sounds from that table on its first call
 * and hands out the same object afterwards. Cues() combines the same table with that object, so
 * both views of the sounds rest on one set of rows.
 */
#include "games/caprace/cap_race_sounds.h"

#include "engine/audio/melody.h"
#include "engine/audio/synth.h"
#include "session/cue_table.h"

namespace {

using engine::SynthRecipe;
using engine::SynthVoice;
using engine::Waveform;

SynthRecipe ExplosionRecipe() {
  return {.voices =
              {{.waveform = Waveform::kNoise,
                .startHz = 9000.0f,
                .endHz = 500.0f,
                .duration = 0.7f,
                .volume = 1.0f,
                .envelope = {.attack = 0.004f, .decay = 0.25f, .sustain = 0.3f, .release = 0.3f}},
               {.waveform = Waveform::kSine,
                .startHz = 120.0f,
                .endHz = 40.0f,
                .duration = 0.6f,
                .volume = 0.8f,
                .envelope = {.attack = 0.005f, .decay = 0.2f, .sustain = 0.4f, .release = 0.25f}}},
          .gain = 0.8f,
          .seed = 11};
}

SynthRecipe ReadyRecipe() {
  SynthRecipe recipe;
  // At 600 beats a minute a beat lasts 60 / 600 = 0.1 s, which keeps the two rising notes down to
  // a short ping.
  engine::MelodySettings ping{.bpm = 600};
  ping.voice.waveform = Waveform::kTriangle;
  ping.voice.envelope = {.attack = 0.004f, .decay = 0.08f, .sustain = 0.4f, .release = 0.06f};
  engine::AddMelody(recipe, engine::Notes("E6 B6:1.5"), ping);
  recipe.gain = 0.55f;
  return recipe;
}

// The noise enters at 0.01 s, while the 0.03 s square click is still sounding, so the two overlap
// and are heard as one shot; the noise sweeps upwards as the click falls.
SynthRecipe ShotRecipe() {
  return {.voices =
              {{.waveform = Waveform::kSquare,
                .startHz = 1400.0f,
                .endHz = 700.0f,
                .duration = 0.03f,
                .volume = 0.6f,
                .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.2f, .release = 0.008f}},
               {.waveform = Waveform::kNoise,
                .startHz = 2500.0f,
                .endHz = 7000.0f,
                .start = 0.01f,
                .duration = 0.22f,
                .volume = 0.7f,
                .envelope = {.attack = 0.02f, .decay = 0.1f, .sustain = 0.3f, .release = 0.08f}}},
          .gain = 0.7f,
          .seed = 5};
}

// Both voices start together, but the noise lasts 0.05 s and the triangle 0.09 s, so a hard tick
// gives way to a short falling tone.
SynthRecipe CrashRecipe() {
  return {
      .voices =
          {{.waveform = Waveform::kTriangle,
            .startHz = 520.0f,
            .endHz = 300.0f,
            .duration = 0.09f,
            .volume = 0.9f,
            .envelope = {.attack = 0.001f, .decay = 0.05f, .sustain = 0.2f, .release = 0.03f}},
           {.waveform = Waveform::kNoise,
            .startHz = 6000.0f,
            .duration = 0.05f,
            .volume = 0.6f,
            .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.1f, .release = 0.015f}}},
      .gain = 0.75f,
      .seed = 3};
}

const CueTable<CapRaceSounds>& Table() {
  using S = CapRaceSounds;
  // A function-local static is built on first use, so the table is ready even for a call made
  // while another file's statics are being initialised.
  static const auto table = CueTable<S>()
                                .Clip("audio_explosion", &S::audio_explosion, ExplosionRecipe)
                                .Clip("audio_posibleTirar", &S::audio_posibleTirar, ReadyRecipe)
                                .Clip("audio_tiro", &S::audio_tiro, ShotRecipe)
                                .Clip("audio_choque", &S::audio_choque, CrashRecipe);
  return table;
}

}  // namespace

const CapRaceSounds& CapRaceSounds::Get() {
  static const CapRaceSounds sounds = Table().Build();
  return sounds;
}

match_kit::CueList CapRaceSounds::Cues() {
  // Passing Get() means that asking for the cues builds the sounds too, if nothing has done so
  // yet.
  return Table().Cues(Get());
}

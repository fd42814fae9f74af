/*
 * Builds ready-made effects and tunes as SynthRecipe values; nothing is rendered here. Effects
 * list their voices by hand, while tunes call AddMelody once per part on the same recipe, so the
 * parts sound together. Parts stay aligned through matching beat totals, a start time in seconds,
 * or the end time that AddMelody returns.
 */
#include "engine/audio/sound_presets.h"

#include "engine/audio/melody.h"

namespace engine::sound_presets {

// A falling sine gives the click its body and a much shorter noise burst its edge. Sustain is 0 in
// both, so they die away in their decay instead of holding a level.
SynthRecipe Click() {
  return {
      .voices =
          {{.waveform = Waveform::kSine,
            .startHz = 1500.0f,
            .endHz = 700.0f,
            .duration = 0.04f,
            .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.0f, .release = 0.01f}},
           {.waveform = Waveform::kNoise,
            .startHz = 6000.0f,
            .duration = 0.008f,
            .volume = 0.3f,
            .envelope = {.attack = 0.0005f, .decay = 0.006f, .sustain = 0.0f, .release = 0.002f}}},
      .gain = 0.45f,
  };
}

// The quiet square adds odd harmonics to the sine at the same pitch. Both share one envelope, so
// they rise and fall as one tone; `hz` and `seconds` go in unchecked.
SynthRecipe Beep(float hz, float seconds) {
  Envelope envelope{.attack = 0.005f, .decay = 0.04f, .sustain = 0.75f, .release = 0.04f};
  return {
      .voices =
          {{.waveform = Waveform::kSine, .startHz = hz, .duration = seconds, .envelope = envelope},
           {.waveform = Waveform::kSquare,
            .startHz = hz,
            .duration = seconds,
            .volume = 0.15f,
            .envelope = envelope}},
      .gain = 0.55f,
  };
}

SynthRecipe WinJingle() {
  SynthRecipe r{.gain = 0.6f, .echo = {.delay = 0.11f, .feedback = 0.3f, .repeats = 3}};
  MelodySettings lead{
      .bpm = 200.0f,
      .legato = 0.95f,
      .voice = {.waveform = Waveform::kTriangle,
                .envelope = {.attack = 0.004f, .decay = 0.08f, .sustain = 0.7f, .release = 0.12f},
                .vibrato = {.rate = 6.0f, .depth = 0.12f}}};
  // A beat is 0.3 s at this tempo, so the three short notes take 0.099 s each and the long C6
  // begins at 0.297 s.
  AddMelody(r, Notes("C5:0.33 E5:0.33 G5:0.33 C6:2"), lead);
  MelodySettings sparkle = lead;
  // Brings the second part in with the C6 of the lead. The value is in seconds, not beats, so it
  // has to be worked out again if bpm changes. Both parts then end at about 0.9 s.
  sparkle.start = 0.3f;
  sparkle.voice.waveform = Waveform::kSine;
  sparkle.voice.volume = 0.35f;
  AddMelody(r, Notes("E6:0.33 G6:1.67"), sparkle);
  return r;
}

SynthRecipe LoseJingle() {
  SynthRecipe r{.gain = 0.55f};
  MelodySettings line{
      .bpm = 150.0f,
      .legato = 0.9f,
      .voice = {.waveform = Waveform::kTriangle,
                .volume = 0.9f,
                .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.7f, .release = 0.08f}}};
  // Three half beats of 0.2 s each, so `end` is 0.6 s.
  float end = AddMelody(r, Notes("G4:0.5 F#4:0.5 F4:0.5"), line);
  // Added by hand because AddMelody overwrites endHz and cannot make a slide. This one falls from
  // E4 to C4, about 330 to 262 Hz, and runs from 0.6 to 1.3 s.
  r.voices.push_back(
      {.waveform = Waveform::kTriangle,
       .startHz = NoteFrequency(64),
       .endHz = NoteFrequency(60),
       .start = end,
       .duration = 0.7f,
       .volume = 0.9f,
       .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.8f, .release = 0.3f},
       .vibrato = {.rate = 5.0f, .depth = 0.3f}});
  return r;
}

SynthRecipe DrawJingle() {
  SynthRecipe r{.gain = 0.5f, .echo = {.delay = 0.09f, .feedback = 0.25f, .repeats = 2}};
  AddMelody(r, Notes("E5:0.5 E5:0.5 E5:1"),
            {.bpm = 180.0f,
             .legato = 0.8f,
             .voice = {.waveform = Waveform::kTriangle,
                       .envelope = {
                           .attack = 0.005f, .decay = 0.06f, .sustain = 0.6f, .release = 0.06f}}});
  // The same rhythm a major third lower. The lengths and the tempo must match the part above, or
  // the chords come apart.
  AddMelody(r, Notes("C5:0.5 C5:0.5 C5:1"),
            {.bpm = 180.0f,
             .legato = 0.8f,
             .voice = {.waveform = Waveform::kSine,
                       .volume = 0.5f,
                       .envelope = {
                           .attack = 0.005f, .decay = 0.06f, .sustain = 0.6f, .release = 0.06f}}});
  return r;
}

// The two voices lie 7 Hz apart at the start and 6 Hz at the end; that small gap makes them beat
// against each other, which gives the rough sound.
SynthRecipe Buzz() {
  Envelope envelope{.attack = 0.005f, .decay = 0.05f, .sustain = 0.85f, .release = 0.06f};
  return {
      .voices = {{.waveform = Waveform::kSquare,
                  .startHz = 150.0f,
                  .endHz = 120.0f,
                  .duration = 0.35f,
                  .volume = 0.7f,
                  .envelope = envelope},
                 {.waveform = Waveform::kSaw,
                  .startHz = 157.0f,
                  .endHz = 126.0f,
                  .duration = 0.35f,
                  .volume = 0.5f,
                  .envelope = envelope}},
      .gain = 0.45f,
  };
}

// Noise sweeping down makes the scuff and a low falling sine the thud. Only the seed differs
// between calls, so equal seeds give equal recipes.
SynthRecipe Step(uint32_t seed) {
  return {
      .voices =
          {{.waveform = Waveform::kNoise,
            .startHz = 1400.0f,
            .endHz = 500.0f,
            .duration = 0.07f,
            .envelope = {.attack = 0.002f, .decay = 0.045f, .sustain = 0.0f, .release = 0.02f}},
           {.waveform = Waveform::kSine,
            .startHz = 150.0f,
            .endHz = 70.0f,
            .duration = 0.06f,
            .volume = 0.8f,
            .envelope = {.attack = 0.002f, .decay = 0.04f, .sustain = 0.0f, .release = 0.015f}}},
      .gain = 0.4f,
      .seed = seed,
  };
}

SynthRecipe MenuLoop() {
  // The echo delay is half a beat at 112 bpm: 60 / 112 / 2 = 0.268 s. It does not follow kBpm, so
  // a new tempo needs a new delay.
  SynthRecipe r{.gain = 0.5f, .echo = {.delay = 0.268f, .feedback = 0.22f, .repeats = 2}};
  constexpr float kBpm = 112.0f;
  // The lead sets the loop's length: four groups of 4 beats, 16 beats in all, or about 8.57 s. The
  // two parts below also add up to 16 beats and must keep doing so, or they would end early or run
  // past the loop point.
  float end = AddMelody(
      r,
      Notes("E5 G5:0.5 A5:0.5 G5 E5   D5 E5:0.5 D5:0.5 C5:2 "
            "E5 G5:0.5 A5:0.5 C6 A5   G5:0.5 E5:0.5 D5 C5:2"),
      {.bpm = kBpm,
       .legato = 0.85f,
       .voice = {.waveform = Waveform::kTriangle,
                 .volume = 0.8f,
                 .envelope = {.attack = 0.01f, .decay = 0.12f, .sustain = 0.55f, .release = 0.08f},
                 .vibrato = {.rate = 5.0f, .depth = 0.08f}}});
  AddMelody(
      r, Notes("C3:2 A2:2 G2:2 C3:2 C3:2 F2:2 G2:2 C3:2"),
      {.bpm = kBpm,
       .legato = 0.95f,
       .voice = {.waveform = Waveform::kSine,
                 .volume = 0.9f,
                 .envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.5f, .release = 0.1f}}});
  // Each half-beat rest pushes its note onto the off-beat, between the bass notes. Legato 0.6
  // keeps the notes clipped, about 0.16 s each.
  AddMelody(r,
            Notes("R:0.5 G4:0.5 R:0.5 G4:0.5 R:0.5 E4:0.5 R:0.5 E4:0.5 "
                  "R:0.5 D4:0.5 R:0.5 D4:0.5 R:0.5 E4:0.5 R:0.5 E4:0.5 "
                  "R:0.5 G4:0.5 R:0.5 G4:0.5 R:0.5 A4:0.5 R:0.5 A4:0.5 "
                  "R:0.5 B4:0.5 R:0.5 B4:0.5 R:0.5 G4:0.5 R:0.5 G4:0.5"),
            {.bpm = kBpm,
             .legato = 0.6f,
             .voice = {.waveform = Waveform::kSquare,
                       .volume = 0.18f,
                       .envelope = {
                           .attack = 0.003f, .decay = 0.05f, .sustain = 0.3f, .release = 0.03f}}});
  // `end` counts the full time of the last note, including the gap of about 0.16 s that legato
  // leaves after it, so the repeat comes in on the beat.
  r.length = end;
  return r;
}

}  // namespace engine::sound_presets

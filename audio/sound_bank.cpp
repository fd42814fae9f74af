/*
 * Turns short recipes into the game's clips. The helpers each describe one sound as voices or
 * notes, Build synthesises them all together, and Get keeps the result, so the first caller bears
 * the whole cost.
 */
#include "audio/sound_bank.h"

#include "engine/audio/melody.h"
#include "engine/audio/sound_presets.h"
#include "engine/audio/synth.h"

namespace {

engine::SynthRecipe CountdownRecipe() {
  engine::SynthRecipe recipe;
  // The count must match the entries of kCountdownBeepTimes. The last pass, i == 3, makes the "go"
  // with 1320 in place of 880.
  for (int i = 0; i < 4; ++i) {
    const bool go = i == 3;
    engine::SynthRecipe beep =
        engine::sound_presets::Beep(go ? 1320.0f : 880.0f, go ? 0.45f : 0.16f);
    for (engine::SynthVoice v : beep.voices) {
      // Added to the voice's own start, not assigned, so offsets inside a beep survive: a voice at
      // 0 in the third beep lands at 1.6 s.
      v.start += kCountdownBeepTimes[i];
      recipe.voices.push_back(v);
    }
  }
  return recipe;
}

engine::SynthRecipe SplashRecipe() {
  engine::SynthRecipe recipe;
  // At 300 beats a minute, one beat lasts 0.2 s.
  engine::MelodySettings bell{.bpm = 300};
  bell.voice.waveform = engine::Waveform::kTriangle;
  bell.voice.envelope = {.attack = 0.005f, .decay = 0.25f, .sustain = 0.35f, .release = 0.2f};
  engine::AddMelody(recipe, engine::Notes("G5 C6 E6 G6:4"), bell);
  recipe.echo = {.delay = 0.18f, .feedback = 0.3f, .repeats = 2};
  return recipe;
}

engine::SynthRecipe PointsRecipe() {
  engine::SynthRecipe recipe;
  engine::MelodySettings ding{.bpm = 600};
  ding.voice.waveform = engine::Waveform::kSine;
  engine::AddMelody(recipe, engine::Notes("E6 B6:2"), ding);
  return recipe;
}

SoundBank Build() {
  namespace p = engine::sound_presets;
  SoundBank bank;
  bank.audioClick = engine::Synthesize("audioClick", p::Click());
  bank.audioWrong = engine::Synthesize("audioWrong", p::Buzz());
  bank.audioPuntos = engine::Synthesize("audioPuntos", PointsRecipe());
  bank.audioTerminarJuego = engine::Synthesize("audioTerminarJuego", p::WinJingle());
  bank.audio_Countdown = engine::Synthesize("audio_Countdown", CountdownRecipe());
  bank.audio_win = engine::Synthesize("audio_win", p::WinJingle());
  bank.audio_lose = engine::Synthesize("audio_lose", p::LoseJingle());
  bank.audio_draw = engine::Synthesize("audio_draw", p::DrawJingle());
  bank.audio_cancionMenu = engine::Synthesize("audio_cancionMenu", p::MenuLoop());
  // The one clip whose name differs from its field here; events report "sound".
  bank.audio_splash = engine::Synthesize("sound", SplashRecipe());
  return bank;
}

}  // namespace

const SoundBank& SoundBank::Get() {
  // A function-local static is initialised once, even if several threads arrive together.
  static const SoundBank bank = Build();
  return bank;
}

// Ready-made recipes for the sounds most games need, tuned to sit together (soft attacks, no
// harsh highs, similar loudness). Start from one and change what differs:
//
//   SynthRecipe go = sound_presets::Beep(1320.0f, 0.3f);
#pragma once

#include <cstdint>

#include "engine/audio/synth.h"

namespace engine::sound_presets {

/// A short soft tick for buttons, about 40 ms.
SynthRecipe Click();
/// A countdown beep of `seconds` at `hz` (a higher, longer one makes a good "go").
SynthRecipe Beep(float hz = 880.0f, float seconds = 0.15f);
/// A rising major arpeggio that rings out, about 1 s.
SynthRecipe WinJingle();
/// A falling, slowing line that droops at the end, about 1.3 s.
SynthRecipe LoseJingle();
/// Three even notes that go neither up nor down, about 0.8 s.
SynthRecipe DrawJingle();
/// A low rough buzz for "wrong", about 0.35 s.
SynthRecipe Buzz();
/// A soft footstep, about 70 ms; different seeds give slightly different steps.
SynthRecipe Step(uint32_t seed = 1);
/// A cheerful four-bar tune with a bass line, about 8.6 s, exactly one loop long.
SynthRecipe MenuLoop();

}  // namespace engine::sound_presets

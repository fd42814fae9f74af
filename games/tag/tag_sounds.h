// The cues of Tag, synthesised once on first use. Each clip is named after the controller field
// that holds it (the name `sound` events report).
#pragma once

#include "engine/audio/audio_clip.h"
#include "session/match_kit.h"

struct TagSounds {
  engine::AudioClipPtr audio_barro;    // a low wet squelch
  engine::AudioClipPtr audio_punto;    // a short bright coin blip
  engine::AudioClipPtr audio_mareado;  // a wobbling fall, the "seeing stars" sound
  engine::AudioClipPtr audio_choque;   // a thump with a slap on top
  engine::AudioClipPtr audio_item;     // a quick rising pick-up arpeggio

  /// Valid for the whole run.
  static const TagSounds& Get();
  /// Every cue, named by its field.
  static match_kit::CueList Cues();
};

// The cues of Cap Race, synthesised once on first use. Each clip is named after the controller
// field that holds it (the name `sound` events report).
#pragma once

#include "engine/audio/audio_clip.h"
#include "session/match_kit.h"

struct CapRaceSounds {
  engine::AudioClipPtr audio_explosion;     // a noisy burst falling into a low rumble
  engine::AudioClipPtr audio_posibleTirar;  // a bright two-note "ready" ping
  engine::AudioClipPtr audio_tiro;          // a snappy flick: a click and a quick rising swish
  engine::AudioClipPtr audio_choque;        // a short hard clack of metal on wood

  /// Valid for the whole run.
  static const CapRaceSounds& Get();
  /// Every cue, named by its field.
  static match_kit::CueList Cues();
};

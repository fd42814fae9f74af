// The cues of Spin Battle, synthesised once on first use. Each clip is named after the controller
// field that holds it (the name `sound` events report).
#pragma once

#include "engine/audio/audio_clip.h"
#include "session/match_kit.h"

struct SpinBattleSounds {
  engine::AudioClipPtr audio_choque;       // a hard wooden clack with a metallic ring
  engine::AudioClipPtr audio_desaparecer;  // a falling whistle ending in a soft pop

  /// Valid for the whole run.
  static const SpinBattleSounds& Get();
  /// Every cue, named by its field.
  static match_kit::CueList Cues();
};

// The cues of Jump Rope, synthesised once on first use. Each clip is named after the controller
// field that holds it (the name `sound` events report; list entries as `lAudiosCorrect[i]`).
#pragma once

#include <vector>
#include "engine/audio/audio_clip.h"

#include "session/match_kit.h"

struct JumpRopeSounds {
  engine::AudioClipPtr audio_jump;       // a springy "boing" of the rope hop
  engine::AudioClipPtr audio_jump_fail;  // a thud and a falling slide: the character trips
  engine::AudioClipPtr audio_fail;       // a short dull buzz of the lane
  /// Hit quality for 1, 2 and 3 points: one, two and three rising chime notes.
  std::vector<engine::AudioClipPtr> lAudiosCorrect;

  /// Valid for the whole run.
  static const JumpRopeSounds& Get();
  /// Every cue, named by its field.
  static match_kit::CueList Cues();
};

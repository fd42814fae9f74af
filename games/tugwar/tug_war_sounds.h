// The cues of Tug of War, synthesised once on first use. Each clip is named after the controller
// field (and list entry) that holds it, the name `sound` events report.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "session/match_kit.h"

struct TugWarSounds {
  /// Rope creaks and whooshes; one is drawn at random for every counted tap.
  std::vector<engine::AudioClipPtr> lAudios_cuerda;
  /// Tap quality: 0 ordinary (a dull thump), 1 good (a two-note chime), 2 excellent (a bright
  /// rising arpeggio with a sparkle).
  std::vector<engine::AudioClipPtr> lAudios_aciertos;

  /// Valid for the whole run.
  static const TugWarSounds& Get();
  /// Every cue, named by its field.
  static match_kit::CueList Cues();
};

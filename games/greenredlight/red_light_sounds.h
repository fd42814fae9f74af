// The cues of Red Light, Green Light, synthesised once on first use. Each clip is named after the
// controller field that holds it (the name `sound` events report).
#pragma once

#include "engine/audio/audio_clip.h"
#include "session/match_kit.h"

struct RedLightSounds {
  engine::AudioClipPtr audio_paso;          // a soft footstep
  engine::AudioClipPtr audio_luzVerde;      // a bright rising "go" chime
  engine::AudioClipPtr audio_luzRoja;       // a low falling two-tone "stop"
  engine::AudioClipPtr audio_falta;         // a rough buzz with a drop
  engine::AudioClipPtr audio_intermitente;  // one short high tick of the warning blink

  /// Valid for the whole run.
  static const RedLightSounds& Get();
  /// Every cue, named by its field.
  static match_kit::CueList Cues();
};

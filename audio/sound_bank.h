// Every sound of the game, synthesised once from small recipes when first asked for. Each clip is
// named after the field that holds it in the game (the name `sound` events report).
#pragma once

#include "engine/audio/audio_clip.h"

struct SoundBank {
  engine::AudioClipPtr audioClick;
  engine::AudioClipPtr audioWrong;
  engine::AudioClipPtr audioPuntos;
  engine::AudioClipPtr audioTerminarJuego;
  engine::AudioClipPtr audio_Countdown;  // 3, 2, 1 and a higher "go"
  engine::AudioClipPtr audio_win;
  engine::AudioClipPtr audio_lose;
  engine::AudioClipPtr audio_draw;
  engine::AudioClipPtr audio_cancionMenu;  // the menu's looping song
  engine::AudioClipPtr audio_splash;       // the logo's chime

  /// The bank, built on first use; valid for the whole run.
  static const SoundBank& Get();
};

/// Seconds from the countdown sound's start to each of its beeps (the last is "go").
inline constexpr float kCountdownBeepTimes[] = {0.0f, 0.8f, 1.6f, 2.4f};

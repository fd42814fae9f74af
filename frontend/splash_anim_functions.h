// The start-up splash's hooks: its animation calls PlaySound for the logo's chime and GoToScene
// when it ends.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {
class AudioSource;
}

class SplashAnimFunctions : public engine::Component {
 public:
  engine::AudioClipPtr sound;
  /// The scene loaded when the splash ends; the scene builder sets the real target.
  std::string sceneToGo = "Game";
  engine::AudioSource* AS = nullptr;

  /// Two stored flags that can silence the chime: it stays quiet when the first is non-zero and
  /// the second is not 1. Nothing in the game writes them, so a fresh install always hears it.
  static constexpr const char* kQuietKey = "SPL4SHQU13TK3Y01";
  static constexpr const char* kQuietOverrideKey = "SPL4SHQU13TK3Y02";

  void Awake() override;
  void PlaySound();
  void GoToScene();

 private:
  bool leaving_ = false;
};

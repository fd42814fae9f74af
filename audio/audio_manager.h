// The single owner of all sound: one-shot effects, effects on sources that callers keep
// ("manual" sources), and one music track, with the sound and music switches kept in the
// preference store. Scene-bound effects fade out once the next scene has loaded.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {
class AudioSource;
}

class AudioManager : public engine::Component {
 public:
  using Clip = engine::AudioClipPtr;
  using Source = engine::AudioSource;

  static AudioManager* Instance;

  // Live one-shot effect sources and, in parallel (same length, same order), whether each is
  // bound to the current scene and whether it is fading out.
  std::vector<Source*> fxSources_;
  std::vector<bool> fxSources_SceneDependant;
  std::vector<bool> fxSources_BajarVolumen;
  std::vector<Source*> fxSourcesManual_;
  Source* musicSource_ = nullptr;
  Clip nextMusicClip_;
  bool changingMusic_ = false;
  float fadeTimeInSeconds_ = 0.3f;
  float startTime_ = 0.0f;  // game time at which the running music fade began
  bool volume_ = true;      // the sound switch
  bool musicaON_ = true;    // the music switch
  float currentMusicVolume_ = 1.0f;
  float nextMusicVolume_ = 1.0f;
  Clip audioClick;
  Clip audioRuidoFondo;
  Clip audioTerminarJuego;
  Clip audioPuntos;
  Clip audioWrong;
  Clip audioRonda;
  std::vector<Clip> lAudiosBarraquero;
  /// The main menu's song, which switching the music back on starts (set by the boot).
  Clip audio_cancionMenu;

  // Effects.
  Source* PlaySound(const Clip& clip, float playVolume, bool sceneDependant);
  Source* PlaySound(const Clip& clip, bool sceneDependant) {
    return PlaySound(clip, 1.0f, sceneDependant);
  }
  Source* PlayClick(float playVolume) { return PlaySound(audioClick, playVolume, true); }
  Source* PlayWrong(float playVolume) { return PlaySound(audioWrong, playVolume, true); }
  bool StopSound(Source* AS);

  // Manual sources.
  Source* PlayManualSound(const Clip& clip, Source* AS, float playVolume);
  bool IsManualSoundPlaying(Source* AS) const;
  bool DeleteManualAudioSource(Source* AS);

  // Music.
  void PlayMusic(const Clip& clip, float playVolume);
  void StopMusic(bool withFade);
  void ChangeMusicVolume(float volume);
  bool IsMusicPlaying() const;

  // Switches.
  void SetVolume(bool opt);
  bool GetVolume() const { return volume_; }
  void SetMusicaOn(bool opt);
  bool GetMusicON() const { return musicaON_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RemoveFx(size_t i);
  void OnSceneLoaded();
  void SaveSwitch(const char* key, bool on);
  void LogMusic(const char* action, float volume);
  bool registered_ = false;
  int sceneListener_ = 0;
};

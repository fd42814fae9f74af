// A component that plays one clip at a time, like a speaker on its object. Sources run on real
// time: a time scale of 0 freezes the game but not its sounds. Playing state and time() behave
// alike with and without an audio device, so a game may poll isPlaying() to clean up finished
// one-shots on either. Disabling, deactivating or destroying a source stops it (as Stop()).
//
//   auto* source = object->AddComponent<AudioSource>();
//   source->clip = clips.click;
//   source->volume = 0.8f;
//   source->Play();
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSystem;

/// Which event Play() and Stop() write to the event log.
enum class AudioEventKind {
  kSound,  // Play() writes a `sound` event
  kMusic,  // Play() and Stop() write `music` events (action "play" / "stop")
  kNone,   // nothing (e.g. a source the game reports itself)
};

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  /// What Play() plays; null (or an empty clip) plays nothing and logs nothing.
  AudioClipPtr clip;
  /// Loudness 0..1 (clamped); changes apply to a playing sound from the end of the frame.
  float volume = 1.0f;
  /// Play for ever instead of once; read when Play() starts.
  bool loop = false;
  /// Play when the source starts (the frame after it is added) and whenever it is re-activated.
  bool playOnAwake = false;
  AudioEventKind eventKind = AudioEventKind::kSound;
  /// Reported as `scene_bound` in sound events: the sound belongs to the current scene.
  bool sceneBound = false;

  /// Plays `clip` from its start, restarting it if it was playing or paused. Does nothing on a
  /// disabled or inactive source.
  void Play();
  /// Stops the sound and rewinds; a music source reports "stop" when it was playing or paused.
  void Stop();
  /// Holds the sound where it is; isPlaying() turns false until UnPause().
  void Pause();
  /// Carries on from where Pause() held the sound; does nothing unless paused.
  void UnPause();
  /// True from Play() until the clip ends (a looping clip never does), Stop() or Pause().
  bool isPlaying() const { return state_ == State::kPlaying; }
  /// True between Pause() and UnPause() or Stop().
  bool isPaused() const { return state_ == State::kPaused; }
  /// Seconds into the clip (wrapping for a loop, real time); 0 when stopped.
  float time() const { return state_ == State::kStopped ? 0.0f : static_cast<float>(elapsed_); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  enum class State { kStopped, kPlaying, kPaused };

  State state_ = State::kStopped;
  AudioClipPtr current_;     // the clip being played; kept alive while it plays
  double elapsed_ = 0.0;     // seconds into current_
  long countFrom_ = 0;       // frames after this one add to elapsed_ (Play/UnPause's frame)
  int channel_ = -1;         // mixer channel, -1 when silent
  bool looping_ = false;     // `loop` as read by Play()
  float appliedVolume_ = 0;  // volume the mixer was last given
  bool hasStarted_ =
      false;  // Start() has run: later activations are the ones playOnAwake replays on
  AudioSystem* system_ = nullptr;  // set while playing or paused
};

}  // namespace engine

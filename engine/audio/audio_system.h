// Plays AudioSources through the mixer, or silently when there is no device (headless runs, or a
// device that would not open). Both ways keep the same bookkeeping at the end of every frame: a
// one-shot stops once its clip's length of real time has passed, counted in frames of unscaled
// time after the frame it started in; a looping one plays until stopped. With a device, the
// mixer's own end of the sound decides instead.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class Engine;
class AudioSource;
class MixerDevice;

class AudioSystem {
 public:
  /// Opens the audio device unless the engine is headless: at once, or (openAudioInBackground)
  /// on a thread of its own from StartDevice() or hasDevice() on; a device that fails to open is
  /// one `error` event, and sounds then play silently.
  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// End-of-frame bookkeeping: advances playing sources by the frame's unscaled time, ends the
  /// finished ones, hands volume changes to the mixer. Called by the engine.
  void Update();

  /// Starts opening a device held back for the background (openAudioInBackground), once: a
  /// window calls it after its first frame is on screen, so that loading the mixer and starting
  /// the sound card never compete with it. The loops already playing (the menu's music) have
  /// their samples rendered and converted on that thread, then join in.
  void StartDevice();
  /// True when sounds reach a real (or SDL dummy) device. Starts a device held back, and waits
  /// for a device still opening.
  bool hasDevice();
  /// Reads the WAV file at `path` into a clip named `name`; null and one `error` event when it
  /// cannot be read. The clip is independent of this system.
  AudioClipPtr LoadWav(std::string name, const std::string& path);
  /// Renders, on a thread of its own, the samples of every clip made so far whose samples are
  /// not rendered yet (AudioClip::Deferred): a window that is about to play its sounds gets them
  /// off the thread that draws. Headless, where nothing is heard, it does nothing. Once.
  void PrerenderClips();
  /// While set, sources that start play silently (frames nobody sees: a fast-forward).
  bool silent = false;
  /// Sources currently playing or paused.
  int activeSources() const { return static_cast<int>(active_.size()); }

 private:
  friend class AudioSource;
  void Play(AudioSource& source);
  void Stop(AudioSource& source);
  void Pause(AudioSource& source);
  void UnPause(AudioSource& source);
  /// Drops `source` without halting or reporting anything (its sound has already ended).
  void Detach(AudioSource& source);
  void ReportMusic(const AudioSource& source, const char* action);
  struct Opened {
    std::unique_ptr<MixerDevice> device;
    std::string error;
  };
  /// Opens the device; `loops`' chunks are made there too, ready to play.
  static Opened OpenDevice(const std::vector<AudioClipPtr>& loops = {});
  /// Takes the device over once it is open (or reports why it is not); `wait` blocks for it.
  void CollectDevice(bool wait);

  Engine& engine_;
  std::unique_ptr<MixerDevice> device_;
  std::future<Opened> opening_;
  std::future<void> prerendering_;
  /// A background device that StartDevice has not started yet.
  bool held_ = false;
  std::vector<AudioSource*> active_;        // playing or paused, in Play order
  std::vector<AudioSource*> channelOwner_;  // by mixer channel
  bool channelsFullReported_ = false;
};

}  // namespace engine

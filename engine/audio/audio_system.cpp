#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_device.h"
#include "engine/engine.h"
#include "engine/platform/threads.h"

namespace engine {

namespace {

// Frame times are floats: 30 frames of 1/60 s add up to a hair off half a second, either way.
constexpr double kEndTolerance = 1e-6;

/// NaN from a bad tween must not reach the mixer as a random level.
float UnitVolume(float v) {
  // std::clamp would hand NaN straight back, since comparisons with it are false. Infinity becomes
  // 0 here too, not 1.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

/// Three decimals keep the log byte-stable whatever arithmetic produced the volume.
double LogVolume(float v) {
  // 0.8f widens to about 0.80000001; times 1000 it rounds to 800, so the log shows 0.8.
  return std::round(static_cast<double>(UnitVolume(v)) * 1000.0) / 1000.0;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
  if (engine_.settings().headless) return;
  if (engine_.settings().openAudioInBackground) {
    held_ = true;
    return;
  }
  opening_ = std::async(std::launch::deferred, [] { return OpenDevice(); });
  CollectDevice(true);
}

void AudioSystem::StartDevice() {
  if (!held_) return;
  held_ = false;
  std::vector<AudioClipPtr> loops;
  for (const AudioSource* s : active_) {
    if (s->state_ == AudioSource::State::kPlaying && s->looping_ && s->current_)
      loops.push_back(s->current_);
  }
  opening_ = std::async(std::launch::async, [loops = std::move(loops)] {
    Opened opened = OpenDevice(loops);
    // SDL keeps per-thread state (its error text) that only its own threads free on exit.
    SDL_TLSCleanup();
    return opened;
  });
}

AudioSystem::Opened AudioSystem::OpenDevice(const std::vector<AudioClipPtr>& loops) {
  Opened out;
  out.device = std::make_unique<MixerDevice>();
  if (!out.device->Open(&out.error)) {
    out.device.reset();
    return out;
  }
  // A clip that cannot be converted is left to Play, which reports nothing either: it is silent.
  for (const AudioClipPtr& clip : loops) out.device->Prepare(clip);
  return out;
}

void AudioSystem::CollectDevice(bool wait) {
  if (!opening_.valid()) return;
  if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // get() empties the future, so the hand-over or the error report below happens once.
  Opened opened = opening_.get();
  if (!opened.device) {
    engine_.ReportError(opened.error + "; sounds play silently");
    return;
  }
  device_ = std::move(opened.device);
  // Sized only together with device_: without a device the table is empty, which is why Detach
  // checks the index against its size.
  channelOwner_.assign(MixerDevice::kChannels, nullptr);
  // Loops started while the device was opening (the menu's music) join in now; one-shots
  // have had their moment.
  for (AudioSource* s : active_) {
    if (s->state_ != AudioSource::State::kPlaying || !s->looping_ || s->channel_ >= 0) continue;
    s->channel_ = device_->Play(s->current_, true, s->appliedVolume_);
    if (s->channel_ >= 0) channelOwner_[static_cast<size_t>(s->channel_)] = s;
  }
}

bool AudioSystem::hasDevice() {
  StartDevice();
  CollectDevice(true);
  return device_ != nullptr;
}

void AudioSystem::PrerenderClips() {
  // Without threads (the browser) each clip renders when first read instead.
  if (engine_.settings().headless || !kThreadsAvailable || prerendering_.valid()) return;
  prerendering_ = std::async(std::launch::async, [] { AudioClip::RenderDeferred(); });
}

AudioSystem::~AudioSystem() {
  // A device still opening is closed with it.
  if (opening_.valid()) opening_.wait();
  if (prerendering_.valid()) prerendering_.wait();
  for (AudioSource* s : active_) {
    s->system_ = nullptr;
    s->state_ = AudioSource::State::kStopped;
    s->current_.reset();
  }
}

AudioClipPtr AudioSystem::LoadWav(std::string name, const std::string& path) {
  std::string error;
  AudioClipPtr clip = AudioClip::FromWavFile(std::move(name), path, &error);
  if (!clip) engine_.ReportError(error);
  return clip;
}

void AudioSystem::Play(AudioSource& s) {
  if (s.state_ != AudioSource::State::kStopped) {
    if (device_ && s.channel_ >= 0) device_->Halt(s.channel_);
    Detach(s);
  }
  s.current_ = s.clip;
  s.looping_ = s.loop;
  s.elapsed_ = 0.0;
  s.countFrom_ = engine_.time().frameCount();
  s.appliedVolume_ = UnitVolume(s.volume);
  s.state_ = AudioSource::State::kPlaying;
  s.system_ = this;
  s.channel_ = device_ && !silent ? device_->Play(s.current_, s.looping_, s.appliedVolume_) : -1;
  if (s.channel_ >= 0) {
    // The channel was free, so whoever held it before has already finished.
    if (AudioSource* previous = channelOwner_[static_cast<size_t>(s.channel_)]) Detach(*previous);
    channelOwner_[static_cast<size_t>(s.channel_)] = &s;
  } else if (device_ && !silent && !channelsFullReported_) {
    channelsFullReported_ = true;
    engine_.ReportError("no free mixer channel for '" + s.current_->name() +
                        "'; extra sounds play silently");
  }
  active_.push_back(&s);

  switch (s.eventKind) {
    case AudioEventKind::kSound:
      engine_.events().Emit("sound", {{"clip", s.current_->name()},
                                      {"volume", LogVolume(s.volume)},
                                      {"scene_bound", s.sceneBound}});
      break;
    case AudioEventKind::kMusic:
      ReportMusic(s, "play");
      break;
    case AudioEventKind::kNone:
      break;
  }
}

void AudioSystem::Stop(AudioSource& s) {
  if (s.state_ == AudioSource::State::kStopped) return;
  // Reported before Detach clears current_, so the event names the clip that was playing even if
  // the game has since assigned another.
  if (s.eventKind == AudioEventKind::kMusic) ReportMusic(s, "stop");
  if (device_ && s.channel_ >= 0) device_->Halt(s.channel_);
  Detach(s);
}

// The source keeps its channel and its place in active_; only its clock stands still, as Update
// skips paused sources.
void AudioSystem::Pause(AudioSource& s) {
  if (s.state_ != AudioSource::State::kPlaying) return;
  if (device_) device_->Pause(s.channel_);
  s.state_ = AudioSource::State::kPaused;
}

void AudioSystem::UnPause(AudioSource& s) {
  if (s.state_ != AudioSource::State::kPaused) return;
  if (device_) device_->Resume(s.channel_);
  s.state_ = AudioSource::State::kPlaying;
  s.countFrom_ = engine_.time().frameCount();
}

void AudioSystem::Detach(AudioSource& s) {
  // Clears the entry only if it is still this source's own. A silent source has channel -1 and
  // touches nothing here.
  if (s.channel_ >= 0 && static_cast<size_t>(s.channel_) < channelOwner_.size() &&
      channelOwner_[static_cast<size_t>(s.channel_)] == &s) {
    channelOwner_[static_cast<size_t>(s.channel_)] = nullptr;
  }
  std::erase(active_, &s);
  s.state_ = AudioSource::State::kStopped;
  s.current_.reset();
  s.elapsed_ = 0.0;
  s.channel_ = -1;
  s.system_ = nullptr;
}

void AudioSystem::ReportMusic(const AudioSource& s, const char* action) {
  const AudioClipPtr& clip = s.current_ ? s.current_ : s.clip;
  engine_.events().Emit("music", {{"clip", clip ? clip->name() : std::string()},
                                  {"action", action},
                                  {"volume", LogVolume(s.volume)}});
}

void AudioSystem::Update() {
  CollectDevice(false);
  const long frame = engine_.time().frameCount();
  const double dt = engine_.time().unscaledDeltaTime();
  // Ending a source removes it from active_: walk a copy.
  std::vector<AudioSource*> sources = active_;
  for (AudioSource* s : sources) {
    if (s->state_ == AudioSource::State::kStopped) continue;
    float volume = UnitVolume(s->volume);
    // Comes before the paused check, so a volume change made during a pause is already in place on
    // UnPause.
    if (volume != s->appliedVolume_) {
      s->appliedVolume_ = volume;
      if (device_) device_->SetVolume(s->channel_, volume);
    }
    if (s->state_ == AudioSource::State::kPaused) continue;
    if (frame > s->countFrom_) s->elapsed_ += dt;
    const double length = s->current_->length();
    // With a channel, elapsed_ serves time() alone. Without one, 0.4999995 s already ends a 0.5 s
    // clip, since adding the tolerance passes 0.5.
    const bool ended = s->channel_ >= 0 ? !device_->Playing(s->channel_)
                                        : !s->looping_ && s->elapsed_ + kEndTolerance >= length;
    if (ended) {
      Detach(*s);
      continue;
    }
    // fmod keeps the overshoot: a 2 s loop at 2.01 s goes on from 0.01. A one-shot whose channel
    // is still sounding holds at its full length.
    s->elapsed_ = s->looping_ ? std::fmod(s->elapsed_, length) : std::min(s->elapsed_, length);
  }
  // Runs after the loop, so a clip whose last holder was just detached gives up its chunk in the
  // same frame.
  if (device_) device_->ReleaseUnusedChunks();
}

}  // namespace engine

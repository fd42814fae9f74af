#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace engine {

AudioSource::~AudioSource() {
  // The engine stops sources in OnDisable/OnDestroy; this only guards against a source that
  // somehow skipped them, so the system never keeps a dangling pointer.
  if (system_) system_->Detach(*this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip || clip->empty()) return;
  engine().audio().Play(*this);
}

void AudioSource::Stop() {
  if (system_) system_->Stop(*this);
}

void AudioSource::Pause() {
  if (system_) system_->Pause(*this);
}

void AudioSource::UnPause() {
  if (system_) system_->UnPause(*this);
}

void AudioSource::Start() {
  hasStarted_ = true;
  // Builders set `clip` and `playOnAwake` after AddComponent has already run Awake, so the first
  // play waits for Start.
  if (playOnAwake && state_ == State::kStopped) Play();
}

void AudioSource::OnEnable() {
  if (hasStarted_ && playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine

/*
 * Keeps one-shot effects, caller-held effects and one music track on separate sources, all
 * components of the same object. Playing an effect only adds it to a list; Update later removes
 * the finished ones, so a source's life ends there and not where it was started. A scene load
 * merely marks scene-bound effects, and a change of song merely records the next clip and a start
 * time; Update then carries out both fades. Awake must run first, because it creates the music
 * source and reads the saved switches.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"

AudioManager* AudioManager::Instance = nullptr;

namespace {
// These keys name saved settings: changing one makes every player's stored choice fall back to the
// default, on.
constexpr const char* kPrefSound = "PP_audioOnOff";
constexpr const char* kPrefMusic = "musica";
float Round3(float v) {
  return std::round(v * 1000.0f) / 1000.0f;
}
}  // namespace

// In a second copy registered_ stays false and musicSource_ stays null. The null makes the music
// methods return early, and the flag keeps OnDestroy from removing a listener that copy never
// added.
void AudioManager::Awake() {
  if (Instance && Instance != this) return;  // a later copy neither registers nor plays music
  Instance = this;
  registered_ = true;
  musicSource_ = gameObject().AddComponent<Source>();
  musicSource_->loop = true;
  musicSource_->playOnAwake = false;
  musicSource_->eventKind = engine::AudioEventKind::kMusic;
  // The callback captures this, so OnDestroy has to remove it before the component goes.
  sceneListener_ = engine().AddSceneLoadedListener([this](const std::string&) { OnSceneLoaded(); });
  engine::Prefs& prefs = engine().prefs();
  musicaON_ = prefs.GetInt(kPrefMusic, 1) == 1;
  volume_ = prefs.GetInt(kPrefSound, 1) == 1;
}

void AudioManager::OnDestroy() {
  if (!registered_) return;
  engine().RemoveSceneLoadedListener(sceneListener_);
  if (Instance == this) Instance = nullptr;
}

// ---- effects ------------------------------------------------------------------------------------

AudioManager::Source* AudioManager::PlaySound(const Clip& clip, float playVolume,
                                              bool sceneDependant) {
  // Each effect gets its own source, so sounds can overlap. With sound off it still plays, at
  // volume 0, and is cleaned up like any other.
  Source* s = gameObject().AddComponent<Source>();
  s->clip = clip;
  s->volume = volume_ ? playVolume : 0.0f;
  s->sceneBound = sceneDependant;
  s->Play();
  // The three lists are indexed together, so every push here needs its partner in the other two.
  fxSources_.push_back(s);
  fxSources_SceneDependant.push_back(sceneDependant);
  fxSources_BajarVolumen.push_back(false);
  return s;
}

// The pointer is looked up before it is used, so a source Update has already removed gives false.
// A stopped source stays listed until the next Update finds it silent and removes it.
bool AudioManager::StopSound(Source* AS) {
  auto it = std::find(fxSources_.begin(), fxSources_.end(), AS);
  if (it == fxSources_.end()) return false;
  (*it)->Stop();
  return true;
}

// Erases the same index from all three lists to keep them aligned. Callers walk from the back, so
// the entries that shift down have already been visited.
void AudioManager::RemoveFx(size_t i) {
  engine().Destroy(fxSources_[i]);
  fxSources_.erase(fxSources_.begin() + static_cast<long>(i));
  fxSources_SceneDependant.erase(fxSources_SceneDependant.begin() + static_cast<long>(i));
  fxSources_BajarVolumen.erase(fxSources_BajarVolumen.begin() + static_cast<long>(i));
}

// ---- manual sources -----------------------------------------------------------------------------

AudioManager::Source* AudioManager::PlayManualSound(const Clip& clip, Source* AS,
                                                    float playVolume) {
  // Null asks for a new source, which the caller keeps and passes back to reuse. An unknown
  // pointer plays nothing and returns null. Update never removes these sources; they last until
  // DeleteManualAudioSource.
  if (!AS) {
    AS = gameObject().AddComponent<Source>();
    fxSourcesManual_.push_back(AS);
  } else if (std::find(fxSourcesManual_.begin(), fxSourcesManual_.end(), AS) ==
             fxSourcesManual_.end()) {
    return nullptr;
  }
  AS->clip = clip;
  AS->volume = volume_ ? playVolume : 0.0f;
  AS->Play();
  return AS;
}

bool AudioManager::IsManualSoundPlaying(Source* AS) const {
  return std::find(fxSourcesManual_.begin(), fxSourcesManual_.end(), AS) !=
             fxSourcesManual_.end() &&
         AS->isPlaying();
}

bool AudioManager::DeleteManualAudioSource(Source* AS) {
  auto it = std::find(fxSourcesManual_.begin(), fxSourcesManual_.end(), AS);
  if (it == fxSourcesManual_.end()) return false;
  engine().Destroy(*it);
  fxSourcesManual_.erase(it);
  return true;
}

// ---- music -----------------------------------------------------------------------------------

void AudioManager::LogMusic(const char* action, float volume) {
  engine().events().Emit("music", {{"clip", musicSource_->clip ? musicSource_->clip->name() : ""},
                                   {"action", action},
                                   {"volume", Round3(volume)}});
}

bool AudioManager::IsMusicPlaying() const {
  return musicSource_ && musicSource_->isPlaying();
}

// Starts at once when no music plays. A different clip is queued behind a fade-out, and a second
// request during that fade replaces the queued clip and restarts the timer. With the music switch
// off, the request is dropped, not remembered.
void AudioManager::PlayMusic(const Clip& clip, float playVolume) {
  if (!musicaON_ || !musicSource_) return;
  if (!musicSource_->isPlaying()) {
    if (volume_) {
      currentMusicVolume_ = playVolume;
      musicSource_->volume = playVolume;
    } else {
      musicSource_->volume = 0.0f;
    }
    musicSource_->clip = clip;
    musicSource_->Play();
    return;
  }
  if (musicSource_->clip != clip) {
    nextMusicClip_ = clip;
    nextMusicVolume_ = playVolume;
    changingMusic_ = true;
    startTime_ = static_cast<float>(engine().time().time());
    LogMusic("fade", musicSource_->volume);
    return;
  }
  // The same clip is playing. If it is fading out towards silence (music switched off and on
  // again within the fade), the player asked for music: cancel the fade and keep the song.
  if (changingMusic_ && !nextMusicClip_) {
    changingMusic_ = false;
    if (volume_) musicSource_->volume = currentMusicVolume_;
    LogMusic("play", musicSource_->volume);
  }
}

void AudioManager::StopMusic(bool withFade) {
  if (!musicSource_) return;
  if (!withFade) {
    changingMusic_ = false;
    // Without this a queued song would survive the stop.
    nextMusicClip_.reset();
    musicSource_->Stop();
    return;
  }
  // With no next clip, Update ends the fade in silence.
  nextMusicClip_.reset();
  changingMusic_ = true;
  startTime_ = static_cast<float>(engine().time().time());
  if (musicSource_->isPlaying()) LogMusic("fade", musicSource_->volume);
}

void AudioManager::ChangeMusicVolume(float volume) {
  if (IsMusicPlaying() && volume_) musicSource_->volume = volume;
}

// ---- switches ---------------------------------------------------------------------------------

void AudioManager::SaveSwitch(const char* key, bool on) {
  engine().prefs().SetInt(key, on ? 1 : 0);
}

void AudioManager::SetMusicaOn(bool opt) {
  // Must be set before PlayMusic, which returns at once while the flag is false.
  musicaON_ = opt;
  if (opt) {
    SaveSwitch(kPrefMusic, true);
    PlayMusic(audio_cancionMenu, 0.5f);
  } else {
    SaveSwitch(kPrefMusic, false);
    StopMusic(true);
  }
  engine().prefs().Save();
}

void AudioManager::SetVolume(bool opt) {
  volume_ = opt;
  float v = opt ? 1.0f : 0.0f;
  for (Source* s : fxSources_) s->volume = v;
  for (Source* s : fxSourcesManual_) s->volume = v;
  if (opt && musicSource_) musicSource_->volume = currentMusicVolume_;
  SaveSwitch(kPrefSound, opt);
  engine().prefs().Save();
}

// ---- every frame ------------------------------------------------------------------------------

void AudioManager::OnSceneLoaded() {
  for (size_t i = fxSources_.size(); i-- > 0;) {
    if (fxSources_SceneDependant[i]) fxSources_BajarVolumen[i] = true;
  }
}

void AudioManager::Update() {
  // 1. Finished effects go.
  for (size_t i = fxSources_.size(); i-- > 0;) {
    if (!fxSources_[i]->isPlaying()) RemoveFx(i);
  }
  // 2. Effects of the previous scene fade out.
  const float dt = engine().time().deltaTime();
  for (size_t i = fxSources_.size(); i-- > 0;) {
    if (!fxSources_BajarVolumen[i]) continue;
    Source* s = fxSources_[i];
    // Checked before lowering, so removal comes one frame after silence: from 1.0 with dt 0.15 and
    // a 0.3 s fade, the volume goes 0.5, then 0, and the third frame removes the source.
    if (s->volume <= 0.0f) {
      RemoveFx(i);
    } else {
      s->volume = std::max(0.0f, s->volume - dt / fadeTimeInSeconds_);
    }
  }
  // 3. The music fade.
  if (!changingMusic_ || !musicSource_) return;
  // Fraction of the fade elapsed: 0.15 s after startTime_ with a 0.3 s fade gives 0.5. It can pass
  // 1 on a long frame, hence the clamp below.
  float t = (static_cast<float>(engine().time().time()) - startTime_) / fadeTimeInSeconds_;
  if (volume_) musicSource_->volume = 1.0f - std::clamp(t, 0.0f, 1.0f);
  if (t < 1.0f) return;
  musicSource_->Stop();
  if (nextMusicClip_) {
    // Taken over only now, so that until the swap currentMusicVolume_ still belongs to the old
    // song.
    currentMusicVolume_ = nextMusicVolume_;
    musicSource_->volume = volume_ ? nextMusicVolume_ : 0.0f;
    musicSource_->clip = nextMusicClip_;
    musicSource_->Play();
    nextMusicClip_.reset();
  }
  changingMusic_ = false;
}

#include "frontend/splash_anim_functions.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "session/game_manager.h"

void SplashAnimFunctions::Awake() {
  AS = GetComponent<engine::AudioSource>();
  if (!AS) AS = gameObject().AddComponent<engine::AudioSource>();
  AS->playOnAwake = false;
  AS->clip = sound;
}

void SplashAnimFunctions::PlaySound() {
  engine::Prefs& prefs = engine().prefs();
  if (prefs.GetInt(kQuietKey, 0) != 0 && prefs.GetInt(kQuietOverrideKey, 0) != 1) return;
  // A player who switched sound off in the settings hears nothing here either.
  if (prefs.GetInt(GameManager::PP_audioOnOff, 1) == 0) return;
  if (!AS) return;
  AS->clip = sound;
  AS->Play();
}

void SplashAnimFunctions::GoToScene() {
  // The skip button and the animation's last frame may both ask; one load is enough.
  if (leaving_) return;
  leaving_ = true;
  engine().LoadScene(sceneToGo);
}

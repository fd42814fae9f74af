/*
 * Runs the light as an endless chain of phases: EsperarCambio waits, flips the light and starts
 * itself again. Start must launch it only once, since a second chain would flip the same flag.
 */
#include "games/greenredlight/ctrl_luz_green_red_light.h"

#include <cassert>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"

namespace {

void Play(const engine::AudioClipPtr RedLightSounds::*clip) {
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  if (game && AudioManager::Instance)
    AudioManager::Instance->PlaySound(game->sounds.*clip, 1.0f, true);
}

}  // namespace

void Ctrl_LuzGreenRedLight::Start() {
  assert(goVerde && goRojo && tunables &&
         "BuildLight gives the light both its lamps and the scene's tunables.");
  goVerde->SetActive(true);
  StartCoroutine(EsperarCambio());
}

engine::Routine Ctrl_LuzGreenRedLight::EsperarCambio() {
  engine::Random& random = engine().random();
  const RedLightTunables& t = *tunables;
  const float wait =
      verde ? random.Range(t.tMinVerde, t.tMaxVerde) : random.Range(t.tMinRojo, t.tMaxRojo);
  co_await engine::WaitSeconds(wait);
  if (verde) {
    // Four halves of 0.2 s give on, off, on, off: 0.8 s added to the random wait.
    for (int k = 0; k < 4; ++k) {
      const bool on = k % 2 == 0;
      goVerde->SetActive(on);
      if (on) Play(&RedLightSounds::audio_intermitente);
      co_await engine::WaitSeconds(kBlinkStep);
    }
  }
  // verde still holds the ending phase here, so the cue is chosen before the flip and the lamps
  // after it.
  Play(verde ? &RedLightSounds::audio_luzRoja : &RedLightSounds::audio_luzVerde);
  verde = !verde;
  goVerde->SetActive(verde);
  goRojo->SetActive(!verde);
  StartCoroutine(EsperarCambio());
}

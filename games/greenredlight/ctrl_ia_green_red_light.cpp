/*
 * Drives the CPU's runner from changes of the shared light. Update compares the light with the
 * value it last stored and, on a change, starts a coroutine: a stepping loop for green, a delayed
 * random fault for red. While a fault is served, retrocediendo holds Update back, so no new round
 * starts until the last push is over.
 */
#include "games/greenredlight/ctrl_ia_green_red_light.h"

#include <cassert>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "games/greenredlight/ctrl_corredor_green_red_light.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "games/greenredlight/ctrl_luz_green_red_light.h"

void Ctrl_IAGreenRedLight::Start() {
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  if (!game) return;
  const RedLightTunables& t = game->tunables;
  probFallar = t.probFallar.At(game->cpuNivel, probFallar);
  tEsperaClickMin = t.tEsperaClickMin.At(game->cpuNivel, tEsperaClickMin);
  tEsperaClickMax = t.tEsperaClickMax.At(game->cpuNivel, tEsperaClickMax);
}

void Ctrl_IAGreenRedLight::Update() {
  assert(luz && corredor && "The scene builder gives the CPU its light and its runner.");
  // luzVerde stays unchanged during a fault, so if red turns green meanwhile, the first Update
  // afterwards still sees the change and starts the green round.
  if (retrocediendo) return;
  if (luzVerde && !luz->verde) {
    StartCoroutine(RondaRoja());
  } else if (!luzVerde && luz->verde) {
    StartCoroutine(RondaVerde());
  }
  luzVerde = luz->verde;
}

engine::Routine Ctrl_IAGreenRedLight::RondaVerde() {
  while (luz->verde) {
    corredor->Avance();
    const float wait = engine().random().Range(tEsperaClickMin, tEsperaClickMax);
    co_await engine::WaitSeconds(wait);
  }
}

engine::Routine Ctrl_IAGreenRedLight::RondaRoja() {
  const float wait = engine().random().Range(kEsperaRojaMin, kEsperaRojaMax);
  co_await engine::WaitSeconds(wait);
  const int r = engine().random().Range(0, 100);
  // With probFallar at 15, a draw of 0 to 14 goes on to the fault and 15 or more ends the round.
  if (!(probFallar > static_cast<float>(r))) co_return;
  retrocediendo = true;
  assert(corredor->goPartFail && "BuildRunner gives the runner its fault effect.");
  engine::GameObject* particulas = corredor->goPartFail;
  particulas->SetActive(false);
  particulas->SetActive(true);
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  if (game && AudioManager::Instance)
    AudioManager::Instance->PlaySound(game->sounds.audio_falta, 1.0f, true);
  for (int i = 0; i < Ctrl_CorrerGreenRedLight::kEmpujesFalta; ++i) {
    corredor->Retroceder();
    co_await engine::WaitSeconds(Ctrl_CorrerGreenRedLight::kEsperaEmpuje);
  }
  retrocediendo = false;
  particulas->SetActive(false);
}

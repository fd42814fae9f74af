#include "games/greenredlight/ctrl_ia_green_red_light.h"

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "games/greenredlight/ctrl_corredor_green_red_light.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "games/greenredlight/ctrl_luz_green_red_light.h"

void Ctrl_IAGreenRedLight::Start() {
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  if (!game || game->cpuNivel < 0 || game->cpuNivel > 2) return;
  const Nivel& nivel = kNiveles[game->cpuNivel];
  probFallar = nivel.probFallar;
  tEsperaClickMin = nivel.tEsperaClickMin;
  tEsperaClickMax = nivel.tEsperaClickMax;
}

void Ctrl_IAGreenRedLight::Update() {
  if (retrocediendo || !luz) return;
  if (luzVerde && !luz->verde) {
    StartCoroutine(RondaRoja());
  } else if (!luzVerde && luz->verde) {
    StartCoroutine(RondaVerde());
  }
  luzVerde = luz->verde;
}

engine::Routine Ctrl_IAGreenRedLight::RondaVerde() {
  while (luz && luz->verde) {
    if (corredor) corredor->Avance();
    const float wait = engine().random().Range(tEsperaClickMin, tEsperaClickMax);
    co_await engine::WaitSeconds(wait);
  }
}

engine::Routine Ctrl_IAGreenRedLight::RondaRoja() {
  const float wait = engine().random().Range(kEsperaRojaMin, kEsperaRojaMax);
  co_await engine::WaitSeconds(wait);
  const int r = engine().random().Range(0, 100);
  if (!(probFallar > static_cast<float>(r))) co_return;
  retrocediendo = true;
  engine::GameObject* particulas = corredor ? corredor->goPartFail : nullptr;
  if (particulas) {
    particulas->SetActive(false);
    particulas->SetActive(true);
  }
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  if (game && AudioManager::Instance) AudioManager::Instance->PlaySound(game->audio_falta, 1.0f, true);
  for (int i = 0; i < Ctrl_CorrerGreenRedLight::kEmpujesFalta; ++i) {
    if (corredor) corredor->Retroceder();
    co_await engine::WaitSeconds(Ctrl_CorrerGreenRedLight::kEsperaEmpuje);
  }
  retrocediendo = false;
  if (particulas) particulas->SetActive(false);
}

#include "games/greenredlight/ctrl_correr_green_red_light.h"

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "games/greenredlight/ctrl_corredor_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "games/greenredlight/ctrl_luz_green_red_light.h"
#include "session/match_input.h"

void Ctrl_CorrerGreenRedLight::Start() { ActualizarBotones(); }

void Ctrl_CorrerGreenRedLight::ActualizarBotones() {
  for (size_t i = 0; i < lBotones.size(); ++i) {
    engine::GameObject* boton = lBotones[i];
    if (!boton) continue;
    const bool toca = (i == 1) == tocaDerecha;
    if (auto* button = boton->GetComponent<engine::Button>()) button->interactable = toca;
    if (auto* group = boton->GetComponent<engine::CanvasGroup>()) group->SetAlpha(toca ? 1.0f : kAlphaApagado);
    if (engine::Transform* marco = boton->transform().Find("Marco")) marco->gameObject().SetActive(toca);
  }
}

void Ctrl_CorrerGreenRedLight::ClickPaso() {
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  if (!game || !game->iniciado || retocediendo) return;
  if (game->luz && game->luz->verde) {
    tocaDerecha = !tocaDerecha;
    ActualizarBotones();
    if (corredor) corredor->Avance();
    return;
  }
  retocediendo = true;
  if (AudioManager::Instance) AudioManager::Instance->PlaySound(game->audio_falta, 1.0f, true);
  StartCoroutine(EsperarRetroceder());
}

engine::Routine Ctrl_CorrerGreenRedLight::EsperarRetroceder() {
  engine::GameObject* particulas = corredor ? corredor->goPartFail : nullptr;
  if (particulas) {
    particulas->SetActive(false);
    particulas->SetActive(true);
  }
  for (int i = 0; i < kEmpujesFalta; ++i) {
    if (corredor) corredor->Retroceder();
    co_await engine::WaitSeconds(kEsperaEmpuje);
  }
  retocediendo = false;
  if (particulas) particulas->SetActive(false);
}

void Ctrl_CorrerGreenRedLight::Update() {
  engine::Input& input = engine().input();
  for (engine::Key key : leftKeys) {
    if (input.GetKeyDown(key)) PressKey(0);
  }
  for (engine::Key key : rightKeys) {
    if (input.GetKeyDown(key)) PressKey(1);
  }
}

void Ctrl_CorrerGreenRedLight::PressKey(int index) {
  if (index >= static_cast<int>(lBotones.size()) || !lBotones[static_cast<size_t>(index)]) return;
  auto* button = lBotones[static_cast<size_t>(index)]->GetComponent<engine::Button>();
  // A key acts exactly when a tap on its button would be taken: only the lit one, and never
  // through the pause panel, the result screen or anything else on top.
  if (button && match_input::TapWouldBeTaken(engine(), *button)) button->Click();
}

/*
 * Turns taps, keys and pad presses into steps for one runner. Update sends keys and pads through
 * the button objects, so they end in ClickPaso just as a tap does. There the light decides: on
 * green the lit side swaps and the runner advances; on red a coroutine pushes it back, and
 * retocediendo blocks further steps until it ends.
 */
#include "games/greenredlight/ctrl_correr_green_red_light.h"

#include <cassert>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "games/greenredlight/ctrl_corredor_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "games/greenredlight/ctrl_luz_green_red_light.h"
#include "session/match_input.h"

void Ctrl_CorrerGreenRedLight::Start() {
  ActualizarBotones();
}

void Ctrl_CorrerGreenRedLight::ActualizarBotones() {
  for (size_t i = 0; i < lBotones.size(); ++i) {
    engine::GameObject* boton = lBotones[i];
    assert(boton && "BuildStepButtons lists both step buttons.");
    auto* button = boton->GetComponent<engine::Button>();
    auto* group = boton->GetComponent<engine::CanvasGroup>();
    engine::Transform* marco = boton->transform().Find("Marco");
    assert(button && group && marco && "A step button is built with its canvas group and frame.");
    // Lights exactly one of the pair: with tocaDerecha true, index 0 gives false == true and is
    // dimmed, while index 1 gives true == true and is lit.
    const bool toca = (i == 1) == tocaDerecha;
    button->interactable = toca;
    group->SetAlpha(toca ? 1.0f : kAlphaApagado);
    marco->gameObject().SetActive(toca);
  }
}

void Ctrl_CorrerGreenRedLight::ClickPaso() {
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  // Taps before the start or during a fault are dropped, not queued.
  if (!game || !game->iniciado || retocediendo) return;
  assert(game->luz && corredor &&
         "The scene builder gives the step buttons their light and runner.");
  if (game->luz->verde) {
    tocaDerecha = !tocaDerecha;
    ActualizarBotones();
    corredor->Avance();
    return;
  }
  // Set before the coroutine starts, so another tap during the fault cannot begin a second run of
  // pushes. tocaDerecha is left alone on red, so the same button is still the lit one afterwards.
  retocediendo = true;
  if (AudioManager::Instance)
    AudioManager::Instance->PlaySound(game->sounds.audio_falta, 1.0f, true);
  StartCoroutine(EsperarRetroceder());
}

engine::Routine Ctrl_CorrerGreenRedLight::EsperarRetroceder() {
  assert(corredor && corredor->goPartFail && "BuildRunner gives the runner its fault effect.");
  engine::GameObject* particulas = corredor->goPartFail;
  particulas->SetActive(false);
  particulas->SetActive(true);
  // The wait after the tenth push counts too, so steps stay blocked until all 10 waits of 0.1 s
  // have passed.
  for (int i = 0; i < kEmpujesFalta; ++i) {
    corredor->Retroceder();
    co_await engine::WaitSeconds(kEsperaEmpuje);
  }
  retocediendo = false;
  particulas->SetActive(false);
}

void Ctrl_CorrerGreenRedLight::Update() {
  engine::Input& input = engine().input();
  for (engine::Key key : leftKeys) {
    if (input.GetKeyDown(key)) PressKey(0);
  }
  for (engine::Key key : rightKeys) {
    if (input.GetKeyDown(key)) PressKey(1);
  }
  if (match_input::PadPressed(input, leftPad)) PressKey(0);
  if (match_input::PadPressed(input, rightPad)) PressKey(1);
}

void Ctrl_CorrerGreenRedLight::PressKey(int index) {
  assert(index >= 0 && index < static_cast<int>(lBotones.size()) &&
         lBotones[static_cast<size_t>(index)] && "BuildStepButtons lists both step buttons.");
  auto* button = lBotones[static_cast<size_t>(index)]->GetComponent<engine::Button>();
  assert(button && "A step button carries its Button.");
  // A key acts exactly when a tap on its button would be taken: only the lit one, and never
  // through the pause panel, the result screen or anything else on top.
  if (match_input::TapWouldBeTaken(engine(), *button)) button->Click();
}

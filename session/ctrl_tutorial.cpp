/*
 * Fills the shared instruction page for one game, shows it, and records in the preferences that it
 * has been seen. The OK button hides the page and sets the time scale back to 1 if this showing
 * had stopped it.
 */
#include "session/ctrl_tutorial.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "session/game_manager.h"
#include "session/party.h"

std::string TutorialPrefKey(Game::game g) {
  return "tutorial_" + std::string(GameName(g));
}

void Ctrl_Tutorial::IniciarTutorialJuego(Game::game game, bool pausarJuego) {
  engine::Engine& e = engine();
  pausar = pausarJuego;
  if (pausar) e.time().SetTimeScale(0.0f);
  // Game values start at 1 and the lists at 0, so game 3 reads entry 2. A list with no entry for
  // the game yields null, and that widget keeps its previous content.
  const int index = static_cast<int>(game) - 1;
  const auto at = [index](const auto& list) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)]
                                                               : nullptr;
  };
  assert(imgTuto && txtExplicacion && imgFondo &&
         "The tutorial overlay is built with its picture, text and backdrop "
         "(BuildTutorialOverlay).");
  if (const engine::Sprite* sprite = at(lSprites)) imgTuto->sprite = *sprite;
  if (const std::string* code = at(lTutoriales)) {
    txtExplicacion->text =
        GameManager::Instance ? GameManager::Instance->sTraduccion(*code) : *code;
  }
  if (const engine::Color* color = at(lColoresFondo)) imgFondo->color = *color;
  gameObject().SetActive(true);
  if (party::replaying) return;  // a replayed match stores nothing
  // Game::Iniciar reads this key with a default of 0 and skips the page once it holds 1.
  e.prefs().SetInt(TutorialPrefKey(game), 1);
  e.prefs().Save();
}

void Ctrl_Tutorial::ClickOkTutorial() {
  if (pausar) engine().time().SetTimeScale(1.0f);
  gameObject().SetActive(false);
}

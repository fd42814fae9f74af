/*
 * Derives a challenge button's locked, ready or beaten look from one stored number and starts the
 * level's match on a tap. Iniciar asks ObtEstado once and takes look, trigger and interactability
 * from that answer. ClickNivel asks again at tap time, then hands the match setup to the session
 * before loading the scene.
 */
#include "frontend/ctrl_boton_nivel.h"

#include <string>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frontend/ctrl_menu.h"
#include "services/analytics_vocabulary.h"
#include "services/firebase_manager.h"
#include "session/match_screens.h"

void Ctrl_BotonNivel::Start() {
  Iniciar();
}

Ctrl_BotonNivel::Estado Ctrl_BotonNivel::ObtEstado() const {
  // With 4 stored, levels 1 to 4 are beaten, 5 is ready and 6 upward is locked. With nothing
  // stored the default 0 leaves level 1 ready.
  const int p = engine().prefs().GetInt(kPrefNivelChallenge, 0);
  if (iNivel > p + 1) return Estado::locked;
  if (iNivel == p + 1) return Estado::ready;
  return Estado::beaten;
}

void Ctrl_BotonNivel::Iniciar() {
  for (engine::GameObject* look : {goLocked, goReady, goBeat}) {
    if (look) look->SetActive(false);
  }
  const Estado estado = ObtEstado();
  auto* animator = GetComponent<engine::Animator>();
  engine::GameObject* shown = goLocked;
  if (estado == Estado::ready) {
    shown = goReady;
    if (animator) animator->SetTrigger("desbloquear");
  } else if (estado == Estado::beaten) {
    shown = goBeat;
    if (animator) animator->SetTrigger("completar");
  }
  if (shown) shown->SetActive(true);
  // Written for both outcomes, so running Iniciar again after the progress rises makes a formerly
  // locked button tappable.
  if (auto* button = gameObject().GetComponentInChildren<engine::Button>(true))
    button->interactable = estado != Estado::locked;
  if (txtNivel) txtNivel->text = std::to_string(iNivel);
}

void Ctrl_BotonNivel::ClickNivel() {
  if (ObtEstado() == Estado::locked) return;
  engine::Engine& e = engine();
  const std::string scene(GameSceneName(game));
  // A level whose game is not in this build leaves the session and the menu as they were.
  if (!SceneAvailable(e, scene, "challenge level " + std::to_string(iNivel))) return;

  // Must be filled in before LoadScene. Ctrl_Menu::Start later reads menuDesdeChallenge to reopen
  // the ladder instead of the game list.
  if (GameManager* session = GameManager::Instance) {
    session->modoJuegoAct = GameManager::modoJuego::solo;
    session->dificultadAct = dificultad;
    session->nivelChallenge = iNivel;
    session->menuDesdeChallenge = true;
  }
  if (AudioManager::Instance) AudioManager::Instance->StopMusic(false);
  if (FirebaseManager::Instance) {
    FirebaseManager::Instance->PinwickGameEvent(analytics::kParamChallenge,
                                                analytics::ChallengeLevelValue(iNivel));
  }
  e.LoadScene(scene);
}

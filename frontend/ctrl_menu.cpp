/*
 * Drives the main menu from the start panel to a running match. The click handlers open and close
 * panels and record the choice on the way: the game in juegoAct, the mode and difficulty in the
 * GameManager session. IniciarJuegoAct then checks the scene, sends the analytics and loads it, so
 * mode and difficulty must be in the session before it runs. On the way back, Start reads one-shot
 * flags from the session to decide which panel to reopen, after a stored cup has had first claim
 * on the screen. The card and difficulty components keep their own widgets in line with the value
 * they hold.
 */
#include "frontend/ctrl_menu.h"

#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "frontend/cup_screens.h"
#include "frontend/menu_panel.h"
#include "frontend/players_panel.h"
#include "frontend/records_panel.h"
#include "frontend/settings_panel.h"
#include "localisation/text_codes.h"
#include "services/ads/admob_ads_manager.h"
#include "services/analytics_vocabulary.h"
#include "services/android_rate.h"
#include "services/firebase_manager.h"
#include "session/ctrl_tutorial.h"
#include "session/game_catalogue.h"

namespace {

void Click() {
  if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

/// Seconds of game time the game list's entrance animator stays on.
constexpr float kEntradaListaJuegos = 0.35f;

}  // namespace

// ---- panels -------------------------------------------------------------------------------------

void ShowMenuPanel(engine::GameObject* panel) {
  // Null is accepted, so callers can pass panel pointers that a scene has left unset.
  if (!panel) return;
  if (auto* menuPanel = panel->GetComponent<MenuPanel>()) {
    menuPanel->Show();
  } else {
    panel->SetActive(true);
  }
}

// With a MenuPanel the exit animation runs first, so the object may still be active when this
// returns; without one it is off at once.
void HideMenuPanel(engine::GameObject* panel) {
  if (!panel) return;
  if (auto* menuPanel = panel->GetComponent<MenuPanel>()) {
    menuPanel->Hide();
  } else {
    panel->SetActive(false);
  }
}

// The empty name is ruled out before the registry lookup. A failure is reported but not thrown, so
// the caller must test the result and give up the load itself.
bool SceneAvailable(engine::Engine& e, const std::string& scene, const std::string& what) {
  if (!scene.empty() && engine::SceneRegistry::Global().Find(scene)) return true;
  e.ReportError(what + ": scene \"" + scene + "\" is not part of this build; staying in the menu");
  return false;
}

// The same test as SceneAvailable without the error report, because the card asks it merely to
// decide on its ribbon.
bool GameInBuild(Game::game juego) {
  const std::string scene(GameSceneName(juego));
  return !scene.empty() && engine::SceneRegistry::Global().Find(scene);
}

// ---- game card
// ------------------------------------------------------------------------------------

void Ctrl_MenuJuegoAct::Awake() {
  // One pass fills all four lists, so a given index means the same game in each. SetJuego finds a
  // game at its value minus 1, which holds only while the catalogue rows stand in the order of the
  // Game::game values.
  for (const GameInfo& row : GameCatalogue()) {
    lImagenesJuegos.push_back(engine().renderer().sprites().Load(std::string(row.icon)));
    lTxtNombresjuegos.push_back(row.nameCode);
    lTxtResumenesJuegos.push_back(row.summaryCode);
    lColoresJuegosFondo.push_back(engine::Color::Hex(row.color));
  }
}

void Ctrl_MenuJuegoAct::SetJuego(Game::game juego) {
  // Game values start at 1 and the lists at 0: value 1 reads entry 0, value 6 entry 5, and value 0
  // gives -1, which fits() rejects. The sizes are cast to int so that -1 is compared as a negative
  // number.
  const int i = static_cast<int>(juego) - 1;
  const auto fits = [i](const auto& list) { return i >= 0 && i < static_cast<int>(list.size()); };
  // All four lists are checked before anything is written, so a bad value leaves the previous
  // game's card complete and juegoAct unchanged.
  if (!fits(lImagenesJuegos) || !fits(lTxtNombresjuegos) || !fits(lTxtResumenesJuegos) ||
      !fits(lColoresJuegosFondo)) {
    engine().ReportError("game card: no entry for game " + std::to_string(static_cast<int>(juego)));
    return;
  }
  juegoAct = juego;
  const auto at = static_cast<size_t>(i);
  GameManager* session = GameManager::Instance;
  // Without a session there is no translation, and the text code itself is shown.
  const auto tr = [session](const std::string& code) {
    return session ? session->sTraduccion(code) : code;
  };
  if (imgFondo) imgFondo->sprite = lImagenesJuegos[at];
  if (txtNombre) txtNombre->text = tr(lTxtNombresjuegos[at]);
  if (txtResumen) txtResumen->text = tr(lTxtResumenesJuegos[at]);
  if (bgImage) bgImage->color = lColoresJuegosFondo[at];
  if (goProximamente) goProximamente->SetActive(!GameInBuild(juego));
}

void Ctrl_MenuJuegoAct::ClickBack() {
  HideMenuPanel(&gameObject());
  Click();
}

// ---- difficulty panel
// -------------------------------------------------------------------------------

void Ctrl_DificultadCPU::Awake() {
  for (size_t i = 0; i < aDificultades.size(); ++i)
    aDificultades[i] = text_codes::kDifficultyCodes[i];
}

// Applies the slider's initial value, so the panel and dificultadAct agree before the player first
// moves it.
void Ctrl_DificultadCPU::Start() {
  ValorSLiderCambiado();
}

void Ctrl_DificultadCPU::ValorSLiderCambiado() {
  if (!sliderDificultad) return;
  // The clamped step serves as list index, animator parameter and enum value alike, so
  // dificultadCPU must number its steps in slider order. A slider value of 5 is treated as 2.
  const int v = std::clamp(sliderDificultad->value, 0, 2);
  const auto at = static_cast<size_t>(v);
  if (animCareto) animCareto->SetInteger("dificultad 0", v);
  dificultadAct = static_cast<GameManager::dificultadCPU>(v);
  // Each list is checked by itself: one that is too short leaves its widget as it was while the
  // others still change.
  if (imgBotonSlider && at < lSpritesBotonSlider.size())
    imgBotonSlider->sprite = lSpritesBotonSlider[at];
  if (imgFondoDificultad && at < lColoresDificultad.size())
    imgFondoDificultad->color = lColoresDificultad[at];
  if (imgFillDificultad && at < lColoresBarra.size()) imgFillDificultad->color = lColoresBarra[at];
  if (txtDificultad && GameManager::Instance)
    txtDificultad->text = GameManager::Instance->sTraduccion(aDificultades[at]);
}

// ---- ranking
// ----------------------------------------------------------------------------------------

void Ctrl_Ranking::ClickCerrarRanking() {
  HideMenuPanel(&gameObject());
}

// ---- menu
// -------------------------------------------------------------------------------------------

void Ctrl_Menu::Start() {
  Instance = this;
  MostrarPuntos();
  if (AudioManager::Instance) AudioManager::Instance->PlayMusic(audio_cancion, 0.5f);

  GameManager* session = GameManager::Instance;
  // A running cup (also one left when the game closed) opens on its standings or podium.
  if (cup && cup->MostrarAlIniciar()) {
    // The cup's screen takes the place of the usual return, so the flag is used up here too;
    // otherwise a later visit to the menu could be mistaken for a return from a match.
    if (session) session->menuDesdeJuego = false;
    return;
  }
  if (!session || !session->menuDesdeJuego) return;  // first arrival: the start panel shows
  session->menuDesdeJuego = false;
  if (session->menuDesdeChallenge) {
    session->menuDesdeChallenge = false;
    ClickChallenge();
    // Level 18 is the last rung of the ladder. Clearing the win flag makes the congratulation
    // appear once per win and not on each later return.
    if (session->nivelChallenge == 18 && session->ultimoChallengeGanado) {
      session->ultimoChallengeGanado = false;
      ShowMenuPanel(goChallengeWin);
    }
  } else {
    ClickGames();
  }
  // Reached only when coming back from a match outside a cup, since a first arrival and a cup have
  // returned above. The prompt comes back after each such match until ClickRate stores an answer.
  if (engine().prefs().GetInt(kPrefRateMostrado, 0) == 0) MostrarRate();
}

void Ctrl_Menu::Update() {
  if (engine().input().backPressed() || engine().input().padBackPressed()) ClickBackKey();
}

// One press closes at most one panel, so the checks run from the topmost panel down. With the
// list, a game's card and the difficulty panel open, three presses close difficulty, card and list
// in that order.
void Ctrl_Menu::ClickBackKey() {
  const auto shown = [](const engine::GameObject* go) { return go && go->activeInHierarchy(); };
  // Overlays with their own answer keep the key: the settings close themselves on it, the rating
  // prompt waits for a yes or a no, and the tutorial for its OK.
  if (shown(goSettings) || shown(goRate)) return;
  if (GameManager::Instance && GameManager::Instance->tutorial.built() &&
      GameManager::Instance->tutorial.built()->gameObject().activeInHierarchy()) {
    return;
  }
  if (players && shown(&players->gameObject())) {
    // While a name is being typed the panel stays open, yet the key still counts as used, so
    // nothing beneath it closes.
    if (players->typing() == 0) players->ClickCerrar();
    return;
  }
  if (records && shown(&records->gameObject())) {
    records->ClickCerrar();
    return;
  }
  // The cup answers true whenever one of its screens is showing, even if it leaves that screen
  // open.
  if (cup && cup->ClickBackKey()) return;
  if (shown(goChallengeWin)) {
    HideMenuPanel(goChallengeWin);
    Click();
  } else if (shown(goRanking)) {
    if (auto* ranking = goRanking->GetComponent<Ctrl_Ranking>()) ranking->ClickCerrarRanking();
  } else if (goDificultadesCPU && shown(&goDificultadesCPU->gameObject())) {
    ClickBackVsCPU();
  } else if (shown(goOpcionesJuego)) {
    ClickBackJuego();
  } else if (shown(goNiveles)) {
    ClickBackChallenge();
  } else if (shown(goListaJuegos)) {
    ClickBackGames();
  }
}

void Ctrl_Menu::OnDestroy() {
  // Another menu may already have registered itself, and its pointer must survive this one's end.
  if (Instance == this) Instance = nullptr;
}

void Ctrl_Menu::MostrarPuntos() {
  const GameManager* session = GameManager::Instance;
  for (const std::vector<engine::Text*>* labels : {&lTxtPuntos, &lTxtPuntosRanking}) {
    for (size_t i = 0; i < labels->size(); ++i) {
      engine::Text* label = (*labels)[i];
      if (!label) continue;
      // A label without a score, or a menu without a session, shows 0.
      const int points =
          session && i < session->lPuntosJugadores.size() ? session->lPuntosJugadores[i] : 0;
      label->text = std::to_string(points);
    }
  }
}

void Ctrl_Menu::ClickGames() {
  if (goMenuIni) goMenuIni->SetActive(false);
  if (goListaJuegos) {
    goListaJuegos->SetActive(true);
    if (auto* animator = goListaJuegos->GetComponent<engine::Animator>())
      animator->SetEnabled(true);
  }
  Click();
  // The animator is needed only for the entrance; the routine switches it off again after 0.35
  // seconds of game time.
  StartCoroutine(EsperarAnimListaJuegos());
}

engine::Routine Ctrl_Menu::EsperarAnimListaJuegos() {
  co_await engine::WaitSeconds(kEntradaListaJuegos);
  if (goListaJuegos) {
    if (auto* animator = goListaJuegos->GetComponent<engine::Animator>())
      animator->SetEnabled(false);
  }
}

void Ctrl_Menu::ClickBackGames() {
  if (goMenuIni) goMenuIni->SetActive(true);
  if (goListaJuegos) goListaJuegos->SetActive(false);
  Click();
}

void Ctrl_Menu::ClickJuego(int iJuego) {
  const auto juego = static_cast<Game::game>(iJuego);
  engine().Log("-Click juego " + std::to_string(iJuego) + " >>" + std::string(GameName(juego)));
  // juegoAct is what IniciarJuegoAct and ClickVerTutorial later work on. The value is stored
  // unchecked; SetJuego and SceneAvailable each turn down one they do not know.
  juegoAct = juego;
  if (goOpcionesJuego) {
    ShowMenuPanel(goOpcionesJuego);
    if (auto* card = goOpcionesJuego->GetComponent<Ctrl_MenuJuegoAct>()) card->SetJuego(juegoAct);
  }
  Click();
}

void Ctrl_Menu::ClickBackJuego() {
  HideMenuPanel(goOpcionesJuego);
  Click();
}

void Ctrl_Menu::ClickPlayVsCPU() {
  // The mode is stored now but the difficulty only on OK. Backing out leaves solo in the session,
  // which does no harm because ClickPlay2Players writes its own mode.
  if (GameManager::Instance) GameManager::Instance->modoJuegoAct = GameManager::modoJuego::solo;
  if (goDificultadesCPU) ShowMenuPanel(&goDificultadesCPU->gameObject());
  Click();
}

void Ctrl_Menu::ClickBackVsCPU() {
  if (goDificultadesCPU) HideMenuPanel(&goDificultadesCPU->gameObject());
  Click();
}

void Ctrl_Menu::ClickCPUDificultadOk() {
  // Must come before IniciarJuegoAct, which reads the session's difficulty for the analytics and
  // then loads the scene.
  if (GameManager::Instance && goDificultadesCPU)
    GameManager::Instance->dificultadAct = goDificultadesCPU->dificultadAct;
  IniciarJuegoAct();
  Click();
}

void Ctrl_Menu::ClickPlay2Players() {
  if (GameManager::Instance) GameManager::Instance->modoJuegoAct = GameManager::modoJuego::players2;
  IniciarJuegoAct();
  Click();
}

void Ctrl_Menu::IniciarJuegoAct() {
  engine::Engine& e = engine();
  const std::string scene(GameSceneName(juegoAct));
  // Nothing is stopped or sent for a match that cannot start: the player stays in a working menu.
  if (!SceneAvailable(e, scene, "game " + std::to_string(static_cast<int>(juegoAct)))) return;

  if (AudioManager::Instance) AudioManager::Instance->StopMusic(false);
  if (FirebaseManager* firebase = FirebaseManager::Instance) {
    firebase->PinwickGameEvent(analytics::kParamJugarJuego, std::string(GameName(juegoAct)));
    const GameManager* session = GameManager::Instance;
    const bool twoPlayers = session && session->modoJuegoAct == GameManager::modoJuego::players2;
    const auto difficulty = session ? session->dificultadAct : GameManager::dificultadCPU::facil;
    firebase->PinwickGameEvent(analytics::kParamModoJuego,
                               analytics::ModoJuegoValue(twoPlayers, DifficultyName(difficulty)));
  }
  // Loading comes last, once the session is filled in and the events are sent.
  e.LoadScene(scene);
}

void Ctrl_Menu::ClickChallenge() {
  Click();
  ShowMenuPanel(goNiveles);
}

void Ctrl_Menu::ClickBackChallenge() {
  Click();
  HideMenuPanel(goNiveles);
}

void Ctrl_Menu::ClickSettings() {
  if (settings) {
    settings->Mostrar();
  } else {
    ShowMenuPanel(goSettings);
  }
  Click();
}

void Ctrl_Menu::MostrarRate() {
  ShowMenuPanel(goRate);
}

void Ctrl_Menu::ClickRate(bool rate) {
  engine::Prefs& prefs = engine().prefs();
  // Either answer is stored, and saved before the rating flow can take the player out of the game,
  // so the prompt does not return.
  prefs.SetInt(kPrefRateMostrado, 1);
  prefs.Save();
  HideMenuPanel(goRate);
  if (rate) {
    if (AndroidRate::Instance) {
      AndroidRate::Instance->RateAndroid();
    } else {
      engine().ReportError("rating prompt: no rating component is running; nothing to open");
    }
  }
  Click();
}

void Ctrl_Menu::MostrarRanking() {
  if (auto* ads = Brackwyn::AdmobAdsManager::Instance) ads->SetAppPausedInternally();
  ShowMenuPanel(goRanking);
  Click();
}

void Ctrl_Menu::ClickMoreGamesRemote() {
  Click();
}

void Ctrl_Menu::ClickVerTutorial() {
  if (GameManager::Instance) GameManager::Instance->MostrarTutorial(juegoAct, true);
  Click();
}

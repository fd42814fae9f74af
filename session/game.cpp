/*
 * Runs the course of a match that all games share. Iniciar shows the tutorial if it is due and
 * activates the countdown, and points go to the scoreboard until the result is decided. Terminar
 * only marks the end; the next LateUpdate decides the result once. A coroutine then waits, may
 * show an interstitial and brings up the result buttons, while a replay shows them at once.
 */
#include "session/game.h"

#include <cassert>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "session/ctrl_tutorial.h"
#include "session/game_catalogue.h"
#include "session/game_manager.h"
#include "session/match_screens.h"
#include "session/party.h"
#include "session/replay.h"

// A game that FindGameInfo does not find gets an empty name, so TutorialPrefKey returns plain
// "tutorial_" for it.
std::string_view GameName(Game::game g) {
  const GameInfo* info = FindGameInfo(g);
  return info ? info->name : std::string_view{};
}

std::string_view GameSceneName(Game::game g) {
  const GameInfo* info = FindGameInfo(g);
  return info ? info->scene : std::string_view{};
}

void Game::ApplySetup(const MatchSetup& setup) {
  vsCPU = setup.vsCPU;
  cpuNivel = setup.cpuNivel;
}

void Game::Iniciar() {
  engine::Engine& e = engine();
  GameManager* session = GameManager::Instance;
  // A replayed match shows its tutorial exactly when the match it plays again did.
  MatchTape* tape = MatchTape::Instance;
  const bool tutorial = tape && tape->playing()
                            ? tape->ReplayShowsTutorial()
                            : e.prefs().GetInt(TutorialPrefKey(juegoAct), 0) == 0;
  // The page also needs a session with a tutorial object. The tape is told whether the page was
  // really shown, not just whether it was due.
  const bool shown = tutorial && session && session->tutorial.get();
  if (shown) session->tutorial->IniciarTutorialJuego(juegoAct, true);
  if (tape) tape->MatchStarted(*this, shown);
  AttachPause();
  tInicio_ = e.time().time();
  assert(scoreboard && countdown && resultado &&
         "A match scene builds its overlays (BuildMatchUI) before the match starts.");
  scoreboard->Iniciar();
  // Set before activation, so the countdown already has its match when it becomes active.
  countdown->game = this;
  countdown->gameObject().SetActive(true);
}

void Game::AttachPause() {
  assert(goPausa && "A match scene builds its pause panel (BuildMatchUI) before the match starts.");
  auto* pausa = goPausa->GetComponent<Ctrl_Pausa>();
  assert(pausa && "The pause panel carries its Ctrl_Pausa.");
  pausa->juego = this;
}

void Game::AddPuntos(int iJugador, int iPuntos) {
  // The test is on the decided result, not on terminado_: points added after Terminar but before
  // LateUpdate still count.
  if (resultadoDecidido_) return;
  assert(scoreboard &&
         "A match scene builds its scoreboard (BuildMatchUI) before points are scored.");
  scoreboard->AddPuntos(iJugador, iPuntos);
}

void Game::Terminar() {
  if (terminado_) return;
  terminado_ = true;
  GameManager::Services().DestroyBanner();
}

void Game::LateUpdate() {
  if (terminado_ && !resultadoDecidido_) DecidirResultado();
}

void Game::DecidirResultado() {
  // Set first, so LateUpdate cannot decide twice and AddPuntos can no longer change the score the
  // winner is read from.
  resultadoDecidido_ = true;
  AttachPause();
  assert(resultado &&
         "A match scene builds its result screen (BuildMatchUI) before the match ends.");
  resultado->SetResultado(this);
  party::OnMatchDecided(engine(), *this, scoreboard->ObtPlayerGanador());
  if (MatchTape::Instance) MatchTape::Instance->MatchDecided(*this);
  if (party::replaying) {
    resultado->MostrarBotones();  // back to the result as it was: no wait, no ad
  } else {
    StartCoroutine(EsperarVolverMenu());
  }
}

engine::Routine Game::EsperarVolverMenu() {
  co_await engine::WaitRealtime(4.0f);
  GameManager* session = GameManager::Instance;
  if (session) session->menuDesdeJuego = true;
  // The podium follows a cup's last match at once: no ad in between.
  if (session && !party::HoldInterstitial(engine()) && session->MostrarIntersticial())
    co_await engine::WaitRealtime(1.0f);
  resultado->MostrarBotones();
}

float Game::playSeconds() const {
  return static_cast<float>(engine().time().time() - tInicio_);
}

void Game::CLickPausa() {
  Pausar();
  if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

// Stops game time without a sound; CLickPausa is the same step with the click added.
void Game::Pausar() {
  engine().time().SetTimeScale(0.0f);
  assert(goPausa && "A match scene builds its pause panel (BuildMatchUI) before play.");
  goPausa->SetActive(true);
  GameManager::Services().DestroyBanner();
}

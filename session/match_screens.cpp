/*
 * Runs the shared overlays of a match from countdown to result, with the clock's time scale as the
 * state they hand to each other. The countdown stops the clock, and its end starts it again and
 * marks the match as begun, which is what lets the pause control act. The pause panel and the
 * result screen stop it once more, and leaving through either restores it before a scene loads.
 * Points collect in the scoreboard, where the result screen finds the winner for its badges, the
 * session tally and the challenge progress.
 */
#include "session/match_screens.h"

#include <cassert>

#include <nlohmann/json.hpp>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "session/game.h"
#include "session/game_manager.h"
#include "session/match_input.h"
#include "session/party.h"

namespace {

void PlayClick() {
  // Without an AudioManager the click is skipped, so the buttons still work in a scene that runs
  // without one.
  if (AudioManager::Instance)
    AudioManager::Instance->PlaySound(AudioManager::Instance->audioClick, 1.0f, true);
}

void PlayEffect(const engine::AudioClipPtr& clip) {
  if (AudioManager::Instance && clip) AudioManager::Instance->PlaySound(clip, 1.0f, true);
}

void ShowBanner() {
  GameManager::Services().ShowBanner();
}

/// The result screen's and the pause panel's way out of the match: time runs again, the click
/// sounds, and the match scene starts over or the menu loads.
void LeaveMatch(engine::Engine& e, bool toMenu) {
  // Both screens that lead here have set the time scale to zero. It goes back to 1 before the load
  // because the next countdown opens with a wait in game time, which would not end on a stopped
  // clock.
  e.time().SetTimeScale(1.0f);
  PlayClick();
  if (toMenu) {
    e.LoadScene("Menu");
  } else {
    e.ReloadScene();
  }
}

void SetTrigger(engine::Component& owner, const char* trigger) {
  // The animator is looked up on the owner's own object, and the trigger must be one that
  // BuildMatchUI gives that object's transitions: iniciar, Pause_Out or botones.
  auto* animator = owner.GetComponent<engine::Animator>();
  assert(animator && "The match overlays are built with their animators (BuildMatchUI).");
  animator->SetTrigger(trigger);
}

}  // namespace

// ---- countdown -------------------------------------------------------------------------------

void Ctrl_Countdown::OnEnable() {
  // The first activation alone starts the count. Without the flag, enabling the overlay again
  // would run a second countdown and stop the clock once more.
  if (started_) return;
  started_ = true;
  StartCoroutine(EsperarIniciar());
}

engine::Routine Ctrl_Countdown::EsperarIniciar() {
  // A first-time tutorial stops game time; this wait holds the countdown until it is dismissed.
  co_await engine::WaitSeconds(0.001f);
  // From here until Terminar the match stands still, while the count goes on because its animator
  // runs on real time.
  engine().time().SetTimeScale(0.0f);
  SetTrigger(*this, "iniciar");
  StartCoroutine(EsperarSonido());
  ShowBanner();
}

engine::Routine Ctrl_Countdown::EsperarSonido() {
  // Real time is needed because the clock has just been stopped. The 0.3 s equal kBeatStart in
  // match_ui.cpp, so the sound begins as the 3 appears; change the two together.
  co_await engine::WaitRealtime(0.3f);
  PlayEffect(audio_Countdown);
}

void Ctrl_Countdown::Terminar() {
  engine().Log(">>>Terminar");
  engine().time().SetTimeScale(1.0f);
  assert(game && "Game::Iniciar tells the countdown its match before showing it.");
  // This flag is what CanPause waits for, so pausing becomes possible from this point.
  game->iniciado = true;
  gameObject().SetActive(false);
}

// ---- scoreboard ------------------------------------------------------------------------------

void Ctrl_Scoreboard::Iniciar() {
  lPuntos = {0, 0};
  ActualizarPuntos();
}

void Ctrl_Scoreboard::AddPuntos(int iJugador, int iPuntos) {
  if (iJugador != 1 && iJugador != 2) {
    engine().ReportError("AddPuntos for player " + std::to_string(iJugador) +
                         ", which is not 1 or 2");
    return;
  }
  // Players count from 1 and the list from 0, so player 2's points go to index 1. They are added
  // to the total, so a negative iPuntos lowers it.
  lPuntos[static_cast<size_t>(iJugador - 1)] += iPuntos;
  ActualizarPuntos();
}

void Ctrl_Scoreboard::ActualizarPuntos() {
  assert(lTxtPuntos.size() == 2 && lTxtPuntos[0] && lTxtPuntos[1] &&
         "The scoreboard is built with one score label per player (BuildMatchUI).");
  for (size_t i = 0; i < lTxtPuntos.size() && i < lPuntos.size(); ++i) {
    lTxtPuntos[i]->text = std::to_string(lPuntos[i]);
  }
  // The event carries the totals and not the change, and it goes out on each refresh, so Iniciar
  // reports 0 and 0 at the start.
  engine().events().Emit("score", {{"p1", lPuntos[0]}, {"p2", lPuntos[1]}});
}

int Ctrl_Scoreboard::ObtPlayerGanador() const {
  if (lPuntos[0] > lPuntos[1]) return 1;
  if (lPuntos[1] > lPuntos[0]) return 2;
  return 0;
}

// ---- badges ----------------------------------------------------------------------------------

void Ctrl_PlayerResultado::SetEstado(estado estadoAct) {
  assert(goPerder && goEmpatar && goGanar &&
         "An outcome badge is built with its three states (BuildMatchUI).");
  // All three go off first, so a badge that is set a second time still shows a single state.
  for (engine::GameObject* go : {goPerder, goEmpatar, goGanar}) go->SetActive(false);
  engine::GameObject* shown = nullptr;
  switch (estadoAct) {
    case estado::ganar:
      shown = goGanar;
      break;
    case estado::empatar:
      shown = goEmpatar;
      break;
    case estado::perder:
      shown = goPerder;
      break;
  }
  if (shown) shown->SetActive(true);
}

// ---- result screen ---------------------------------------------------------------------------

void Ctrl_Resultado::SetResultado(Game* juego) {
  assert(juego && juego->scoreboard && "The result screen is given the match that ended.");
  assert(goPanel1Player && goPanel2Players && p1vsCPU && lPlayersVS.size() == 2 && lPlayersVS[0] &&
         lPlayersVS[1] &&
         "The result screen is built with both layouts and their badges (BuildMatchUI).");
  engine::Engine& e = engine();
  e.time().SetTimeScale(0.0f);
  GameManager* session = GameManager::Instance;
  // Without a session the match counts as an ordinary one: the badges and the result event still
  // appear, but nothing is tallied or saved.
  const bool challenge = session && session->menuDesdeChallenge;
  const int winner = juego->scoreboard->ObtPlayerGanador();
  using estado = Ctrl_PlayerResultado::estado;

  // A replayed finish shows its result again and counts nothing.
  const bool counted = !party::replaying;
  auto tally = [&](size_t position) {
    // The tally counts matches, not points: a 5 to 3 win for player 1 adds 1 at position 0, and a
    // draw adds 1 to both positions. Challenge matches stay out of it.
    if (!counted || challenge || !session || session->lPuntosJugadores.size() < 2) return;
    session->lPuntosJugadores[position] += 1;
  };

  const bool vsCPU = juego->vsCPU;
  if (vsCPU) {
    goPanel2Players->SetActive(false);
    goPanel1Player->SetActive(true);
    // Cleared before the outcome is looked at, so a loss, a draw or a win outside the challenge
    // leaves it false.
    if (session && counted) session->ultimoChallengeGanado = false;
    const char* word = "empatar";
    if (winner == 2) {
      p1vsCPU->SetEstado(estado::perder);
      tally(1);
      PlayEffect(audio_lose);
      word = "perder";
    } else if (winner == 1) {
      p1vsCPU->SetEstado(estado::ganar);
      tally(0);
      PlayEffect(audio_win);
      word = "ganar";
    } else {
      p1vsCPU->SetEstado(estado::empatar);
      tally(0);
      tally(1);
      PlayEffect(audio_draw);
    }
    if (winner == 1 && challenge && counted) {
      session->ultimoChallengeGanado = true;
      // The stored level can only rise here: with 5 saved, winning level 3 again writes nothing,
      // while winning level 6 stores 6.
      if (e.prefs().GetInt(kPrefNivelChallenge, 0) < session->nivelChallenge) {
        e.prefs().SetInt(kPrefNivelChallenge, session->nivelChallenge);
        e.prefs().Save();
      }
    }
    if (session && counted) {
      const std::string difficulty(DifficultyName(session->dificultadAct));
      session->services.LogGameEvent(
          "cpu_" + std::string(GameName(juego->juegoAct)) + "_" + difficulty, word);
    }
  } else {
    goPanel2Players->SetActive(true);
    goPanel1Player->SetActive(false);
    PlayEffect(audio_draw);
    // The two badges are opposites: winner 2 gives perder here and ganar below, while winner 0
    // gives empatar on both sides.
    const estado first = winner == 1   ? estado::ganar
                         : winner == 2 ? estado::perder
                                       : estado::empatar;
    const estado second = winner == 1   ? estado::perder
                          : winner == 2 ? estado::ganar
                                        : estado::empatar;
    lPlayersVS[0]->SetEstado(first);
    lPlayersVS[1]->SetEstado(second);
    if (winner == 1 || winner == 0) tally(0);
    if (winner == 2 || winner == 0) tally(1);
  }

  nlohmann::ordered_json result{
      {"game", std::string(GameName(juego->juegoAct))}, {"winner", winner}, {"vs_cpu", vsCPU}};
  // A two-player match sends an empty difficulty instead of dropping the key, so the event has the
  // same fields in both modes.
  result["difficulty"] = vsCPU ? std::string(DifficultyName(juego->cpuNivel)) : std::string();
  e.events().Emit("result", result);
  // Shown last, once the layout and the badges are set.
  gameObject().SetActive(true);
}

void Ctrl_Resultado::MostrarBotones() {
  SetTrigger(*this, "botones");
}

void Ctrl_Resultado::ClickReplay() {
  // In a cup the next game is the cup's to choose: both buttons lead to its screen.
  LeaveMatch(engine(), party::CupRunning(engine()));
}

void Ctrl_Resultado::ClickMenu() {
  LeaveMatch(engine(), true);
}

// ---- pause panel -----------------------------------------------------------------------------

void Ctrl_Pausa::OnEnable() {
  // Showing the panel is itself what stops the clock.
  engine().time().SetTimeScale(0.0f);
}

void Ctrl_Pausa::ClickContinuar() {
  // Time must run again before the panel is gone, because EsperarCerrar waits in game time and
  // would never finish on a stopped clock. Play therefore resumes under the fading panel.
  engine().time().SetTimeScale(1.0f);
  StartCoroutine(EsperarCerrar());
  ShowBanner();
  PlayClick();
}

engine::Routine Ctrl_Pausa::EsperarCerrar() {
  SetTrigger(*this, "Pause_Out");
  // The wait outlasts the 0.3 s Out clip, so the fade is complete before the object goes off.
  co_await engine::WaitSeconds(0.4f);
  gameObject().SetActive(false);
}

void Ctrl_Pausa::ClickRestart() {
  LeaveMatch(engine(), false);
}

void Ctrl_Pausa::ClickHome() {
  if (GameManager::Instance) GameManager::Instance->menuDesdeJuego = true;
  LeaveMatch(engine(), true);
}

void Ctrl_Pausa::ClickTutorial() {
  assert(juego && "Game::Iniciar tells the pause panel its match.");
  if (GameManager::Instance) GameManager::Instance->MostrarTutorial(juego->juegoAct, false);
}

// ---- pause control ---------------------------------------------------------------------------

bool MatchPauseControl::CanPause() const {
  const bool ended = game->resultado && game->resultado->gameObject().activeSelf();
  const bool paused = game->goPausa && game->goPausa->activeSelf();
  // The panel also counts as paused while it fades out, so no new pause can begin until
  // EsperarCerrar has switched it off.
  return game->iniciado && !ended && !paused;
}

void MatchPauseControl::OnApplicationPause(bool paused) {
  // Decided afresh rather than from the button: the loss may come before this frame's
  // LateUpdate has caught up with the countdown's end.
  if (paused && game && pauseButton && CanPause()) game->Pausar();
}

void MatchPauseControl::LateUpdate() {
  assert(game && pauseButton && continueButton && game->resultado && game->goPausa &&
         "BuildMatchUI wires the pause control to its match, buttons and panels.");
  const bool paused = game->goPausa->activeSelf();
  pauseButton->interactable = CanPause();
  const engine::Input& input = engine().input();
  // A pad that leaves mid-match stops the match until someone continues it.
  if (input.padRemoved() && pauseButton->interactable) {
    game->CLickPausa();
    return;
  }
  // Start on a pad works as the back key; B (or Back) only goes back from the pause panel, since
  // in play it is one of the game's own buttons.
  const bool padBack = paused && input.padBackPressed();
  if (!input.backPressed() && !input.AnyPadButtonDown(engine::PadButton::kStart) && !padBack)
    return;
  // An active panel with the clock running is already closing. Both branches then fail, since
  // CanPause is false as well, and a second press does not start another close.
  if (paused && engine().time().timeScale() == 0.0f) {
    if (!match_input::TapWouldBeTaken(engine(), *continueButton)) return;
    Ctrl_Pausa* pausa = game->goPausa->GetComponent<Ctrl_Pausa>();
    assert(pausa && "The pause panel carries its Ctrl_Pausa.");
    pausa->ClickContinuar();
  } else if (pauseButton->interactable) {
    game->CLickPausa();
  }
}

// The overlays every match scene shares: countdown, scoreboard, pause panel, result screen and
// its badges. The components here follow the match's rules; match_ui.cpp builds their widgets.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Game;
namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine

/// The 3-2-1-GO overlay. Its animator plays on real time and calls Terminar at its last frame.
class Ctrl_Countdown : public engine::Component {
 public:
  Game* game = nullptr;
  engine::AudioClipPtr audio_Countdown;

  /// Called by the countdown animation when it ends.
  void Terminar();

  void OnEnable() override;

 private:
  engine::Routine EsperarIniciar();
  engine::Routine EsperarSonido();
  bool started_ = false;
};

/// The shared two-player score.
class Ctrl_Scoreboard : public engine::Component {
 public:
  /// [0] shows player 1's score, [1] player 2's.
  std::vector<engine::Text*> lTxtPuntos;
  /// [0] player 1, [1] player 2.
  std::vector<int> lPuntos{0, 0};

  void Iniciar();
  /// iJugador is 1 or 2; anything else is ignored (and logged) instead of writing out of range.
  void AddPuntos(int iJugador, int iPuntos);
  void ActualizarPuntos();
  /// 1 or 2 for the higher score, 0 for a draw.
  int ObtPlayerGanador() const;
};

/// One side's outcome badge.
class Ctrl_PlayerResultado : public engine::Component {
 public:
  enum class estado { ganar = 0, empatar = 1, perder = 2 };

  engine::GameObject* goPerder = nullptr;
  engine::GameObject* goEmpatar = nullptr;
  engine::GameObject* goGanar = nullptr;

  void SetEstado(estado estadoAct);
};

/// The result screen: decides and shows the outcome, updates the session tally and the challenge
/// progress, and later shows its replay and menu buttons.
class Ctrl_Resultado : public engine::Component {
 public:
  engine::GameObject* goPanel2Players = nullptr;
  engine::GameObject* goPanel1Player = nullptr;
  Ctrl_PlayerResultado* p1vsCPU = nullptr;
  std::vector<Ctrl_PlayerResultado*> lPlayersVS;
  engine::AudioClipPtr audio_win;
  engine::AudioClipPtr audio_lose;
  engine::AudioClipPtr audio_draw;

  void SetResultado(Game* juego);
  void MostrarBotones();
  void ClickReplay();
  void ClickMenu();
};

/// The pause panel.
class Ctrl_Pausa : public engine::Component {
 public:
  Game* juego = nullptr;

  void OnEnable() override;
  void ClickContinuar();
  void ClickRestart();
  void ClickHome();
  void ClickTutorial();

 private:
  engine::Routine EsperarCerrar();
};

/// Keeps the pause button for the time of play: it takes taps only between the end of the
/// countdown and the end of the match (pausing inside the countdown would restart game time while
/// the count still runs). The back key pauses during play and continues from the pause panel.
/// Leaving the app while the pause button would take a tap pauses the match, so the player
/// comes back to the pause panel (under an app-open ad, when one is shown) and not to a match
/// that went on without them.
class MatchPauseControl : public engine::Component {
 public:
  Game* game = nullptr;
  engine::Button* pauseButton = nullptr;
  /// The pause panel's continue button: the back key continues only when a tap on it would be
  /// taken, so nothing standing above the pause panel (the tutorial) is left behind.
  engine::Button* continueButton = nullptr;

  /// After every Update, so the button is ready in the very frame the countdown ends.
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  bool CanPause() const;
};

/// Preference key of the highest challenge level won.
inline constexpr const char* kPrefNivelChallenge = "nivel_challenge";

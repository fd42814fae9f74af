// The match base shared by the six minigame controllers: it reads the mode chosen in the menu,
// shows the first-time tutorial, starts the countdown, keeps the score through the scoreboard and
// hands over to the result screen when the minigame decides the match.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Ctrl_Scoreboard;
class Ctrl_Countdown;
class Ctrl_Resultado;
namespace engine {
class GameObject;
}

/// How a match is played: fixed when its scene is built, before any component starts, so every
/// part of the scene sees the same mode and difficulty from its first hook on.
struct MatchSetup {
  /// Player 2 is the CPU (the session's `solo`); false when two people play (`players2`).
  bool vsCPU = false;
  /// The CPU's difficulty, GameManager::dificultadCPU as its value (0 facil, 1 normal,
  /// 2 dificil); 0 when two people play.
  int cpuNivel = 0;
};

class Game : public engine::Component {
 public:
  /// The six minigames; there is no member 0, and lists with one entry per game are indexed by
  /// value - 1. The member names are stored and sent as text.
  enum class game {
    GreenRedLight = 1,
    TugWar = 2,
    SpinBattle = 3,
    CapRace = 4,
    JumpRope = 5,
    Tag = 6
  };

  game juegoAct = game::GreenRedLight;
  /// True once the countdown has finished; never set back to false.
  bool iniciado = false;
  /// The match's setup (MatchSetup), given by the scene builder through ApplySetup.
  bool vsCPU = false;
  /// GameManager::dificultadCPU as its value (0 facil, 1 normal, 2 dificil).
  int cpuNivel = 0;
  Ctrl_Scoreboard* scoreboard = nullptr;
  Ctrl_Countdown* countdown = nullptr;
  Ctrl_Resultado* resultado = nullptr;
  /// The pause panel's object (it carries a Ctrl_Pausa); hidden until the pause button.
  engine::GameObject* goPausa = nullptr;

  /// Takes the match's mode and difficulty; the scene builder calls it as it creates the
  /// controller, before any component starts. They stay fixed for the scene's life.
  void ApplySetup(const MatchSetup& setup);
  /// Starts the match; the minigame controller calls it first thing in its Start.
  void Iniciar();
  /// Adds iPuntos to player iJugador (1 or 2). Never ends the match by itself. Points still
  /// count in the frame the match ends in, and are ignored once its result is decided.
  virtual void AddPuntos(int iJugador, int iPuntos);
  /// Ends the match. The first call decides: the banner goes at once, and the result screen
  /// compares the scores as they stand at the end of this frame (so two deciding points in one
  /// frame make a draw). Later calls change nothing.
  void Terminar();
  /// True from the first Terminar on.
  bool terminado() const { return terminado_; }
  /// True once the result screen has decided the outcome.
  bool resultadoDecidido() const { return resultadoDecidido_; }
  /// The pause button.
  void CLickPausa();
  /// Pauses as the pause button does, without its click (the app is leaving the screen).
  void Pausar();

  /// Seconds of game time since the match started (tutorial and countdown stand still).
  float playSeconds() const;

  /// Decides a pending result; a game that overrides LateUpdate calls this first.
  void LateUpdate() override;

 private:
  engine::Routine EsperarVolverMenu();
  void DecidirResultado();
  /// Tells the pause panel which match it pauses.
  void AttachPause();

  bool terminado_ = false;
  bool resultadoDecidido_ = false;
  double tInicio_ = 0.0;
};

/// The member name of `g` ("TugWar"); "" for a value outside the six.
std::string_view GameName(Game::game g);
/// The scene that plays `g` ("RedLightGreenLight" for GreenRedLight); "" outside the six.
std::string_view GameSceneName(Game::game g);
/// Every game kind in value order.
inline constexpr Game::game kAllGames[] = {Game::game::GreenRedLight, Game::game::TugWar,
                                           Game::game::SpinBattle,    Game::game::CapRace,
                                           Game::game::JumpRope,      Game::game::Tag};

// The cup's screens in the menu: the set-up panel ("cup": mode, difficulty, the games: picked,
// all six or three drawn at random), the standings between games ("cup.standings", mirrored for
// two players: each half reads upright for its player) and the podium ("cup.podium"). A running
// cup lives in the preference store (session/cup.h): the menu opens on its standings or podium
// whenever one is stored, also after a restart.
#pragma once

#include <array>
#include <vector>

#include "engine/scene/component.h"
#include "session/cup.h"
#include "session/game.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine
class Ctrl_Menu;
class PlayerBadge;

class Ctrl_Cup : public engine::Component {
 public:
  static inline Ctrl_Cup* Instance = nullptr;

  Ctrl_Menu* menu = nullptr;
  engine::GameObject* goSetup = nullptr;
  engine::GameObject* goStandings = nullptr;
  engine::GameObject* goPodium = nullptr;

  // Set-up panel.
  engine::Button* bTwoPlayers = nullptr;
  engine::Button* bVsCpu = nullptr;
  engine::GameObject* goDifficulty = nullptr;
  std::array<engine::Button*, 3> bDifficulty{};
  std::array<engine::Button*, 6> bGames{};
  engine::Button* bStart = nullptr;

  /// One per half of the standings (the far half first), and the podium's.
  struct StandingsView {
    engine::GameObject* root = nullptr;
    engine::Text* title = nullptr;
    engine::Text* score = nullptr;
    engine::Image* nextIcon = nullptr;
    engine::Text* nextName = nullptr;
    std::array<PlayerBadge*, 2> badges{};
  };
  std::array<StandingsView, 2> standings;
  /// The games row of the standings: icon and result ring per slot.
  std::vector<engine::Image*> slotIcons;
  std::vector<engine::Image*> slotRings;
  /// Stands in the far half's place in a cup against the CPU.
  engine::GameObject* goSoloTop = nullptr;

  // Podium.
  std::array<PlayerBadge*, 2> podiumBadges{};  // [0] winner, [1] runner-up
  engine::Text* podiumScore = nullptr;
  engine::Text* podiumCups = nullptr;
  std::vector<engine::GameObject*> podiumRows;

  void ClickAbrir();
  void ClickCerrar();
  void ClickModo(bool vsCpu);
  void ClickDificultad(int difficulty);
  void ClickJuego(Game::game game);
  void ClickTodos();
  void ClickAleatorio();
  void ClickEmpezar();
  void ClickSiguiente();
  void ClickAbandonar();
  void ClickCerrarPodio();

  /// Opens the standings or the podium when a cup is stored; true when it did.
  bool MostrarAlIniciar();
  /// The back key on a cup screen; true when it took it.
  bool ClickBackKey();

  void Awake() override;
  void OnDestroy() override;

 private:
  void RefreshSetup();
  void RefreshStandings(const cup::State& s);
  void RefreshPodium(const cup::State& s);
  void PlayNext(const cup::State& s);

  bool vsCpu_ = false;
  int difficulty_ = 1;
  std::vector<Game::game> chosen_;
};

Ctrl_Cup* BuildCupScreens(engine::Engine& e, engine::GameObject& root, Ctrl_Menu& menu);

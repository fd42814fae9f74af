// The main menu of the scene "Menu": start panel, game list, the chosen game's card, the
// difficulty panel, the challenge ladder, the ranking panel, the rating prompt and the panel
// that congratulates on finishing the ladder. The menu writes the next match's mode and
// difficulty into the session, sends the start-of-match analytics and loads the game's scene;
// back from a match it reopens the list the player left.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/render/painter.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "session/game.h"
#include "session/game_manager.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class Ctrl_Settings;
class Ctrl_Cup;
class Ctrl_Players;
class Ctrl_Records;
class PlayerBadge;

/// Preference key: 1 once the player has answered the rating prompt (either way).
inline constexpr const char* kPrefRateMostrado = "rate_mostrado";

/// The chosen game's card: picture, name, summary and tinted background.
class Ctrl_MenuJuegoAct : public engine::Component {
 public:
  engine::Image* imgFondo = nullptr;
  engine::Text* txtNombre = nullptr;
  engine::Text* txtResumen = nullptr;
  /// One entry per game, at position game value - 1, taken from the catalogue when the card is
  /// made (the catalogue is where a game's picture, texts and colour are written).
  std::vector<engine::Sprite> lImagenesJuegos;
  std::vector<std::string> lTxtResumenesJuegos;
  std::vector<std::string> lTxtNombresjuegos;
  std::vector<engine::Color> lColoresJuegosFondo;
  engine::Image* bgImage = nullptr;
  /// A "coming soon" ribbon, shown for a game whose scene is not in this build.
  engine::GameObject* goProximamente = nullptr;
  Game::game juegoAct = Game::game::GreenRedLight;

  /// Fills the four lists from the catalogue.
  void Awake() override;
  /// Fills the card for `juego` (picture, name, summary, colour). A value outside the lists is
  /// logged and ignored.
  void SetJuego(Game::game juego);
  /// Hides the card; click.
  void ClickBack();
};

/// Whether the scene that plays `juego` is part of this build.
bool GameInBuild(Game::game juego);

/// The difficulty panel: a three-step slider, a face that shows the step, tinted background and
/// fill, and the step's name.
class Ctrl_DificultadCPU : public engine::Component {
 public:
  GameManager::dificultadCPU dificultadAct = GameManager::dificultadCPU::facil;
  /// The face's animator; integer parameter "dificultad 0" = the step.
  engine::Animator* animCareto = nullptr;
  /// Whole-number steps 0, 1, 2.
  engine::Slider* sliderDificultad = nullptr;
  /// Three entries each, in step order.
  std::vector<engine::Color> lColoresDificultad;
  std::vector<engine::Color> lColoresBarra;
  std::vector<engine::Sprite> lSpritesBotonSlider;
  engine::Image* imgBotonSlider = nullptr;
  engine::Image* imgFondoDificultad = nullptr;
  engine::Image* imgFillDificultad = nullptr;
  engine::Text* txtDificultad = nullptr;
  /// The text codes "easy", "medium", "hard", set when the component is created.
  std::array<std::string, 3> aDificultades;

  /// Brings face, colours, handle picture and name in line with the slider's value.
  void ValorSLiderCambiado();

  void Awake() override;
  void Start() override;
};

/// The ranking panel (the session tally); it carries no logic.
class Ctrl_Ranking : public engine::Component {
 public:
  /// Hides the panel (no click).
  void ClickCerrarRanking();
};

class Ctrl_Menu : public engine::Component {
 public:
  /// The menu of the loaded menu scene; null in any other scene.
  static inline Ctrl_Menu* Instance = nullptr;

  engine::GameObject* goMenuIni = nullptr;
  /// Carries an animator (disabled between entrances) that plays the list's entrance.
  engine::GameObject* goListaJuegos = nullptr;
  /// Carries a Ctrl_MenuJuegoAct.
  engine::GameObject* goOpcionesJuego = nullptr;
  engine::GameObject* goSettings = nullptr;
  engine::GameObject* goRate = nullptr;
  /// Carries a Ctrl_Ranking.
  engine::GameObject* goRanking = nullptr;
  Ctrl_DificultadCPU* goDificultadesCPU = nullptr;
  Game::game juegoAct = Game::game::GreenRedLight;
  /// The session tally: [0] player 1, [1] player 2 or the CPU.
  std::vector<engine::Text*> lTxtPuntos;
  engine::GameObject* goNiveles = nullptr;
  engine::AudioClipPtr audio_cancion;
  engine::GameObject* goChallengeWin = nullptr;

  /// The settings panel's controller (opened by ClickSettings); null shows goSettings directly.
  Ctrl_Settings* settings = nullptr;
  /// The ranking panel's copy of the tally, same order as lTxtPuntos.
  std::vector<engine::Text*> lTxtPuntosRanking;
  /// The party panels (players picker, records, cup screens) and the tally's player badges.
  Ctrl_Players* players = nullptr;
  Ctrl_Records* records = nullptr;
  Ctrl_Cup* cup = nullptr;
  std::vector<PlayerBadge*> tallyBadges;

  void ClickGames();
  void ClickBackGames();
  /// iJuego is a Game::game value, 1 to 6.
  void ClickJuego(int iJuego);
  void ClickBackJuego();
  void ClickPlayVsCPU();
  void ClickBackVsCPU();
  void ClickCPUDificultadOk();
  void ClickPlay2Players();
  /// Stops the music, sends "jugarjuego" and "modojuego" and loads juegoAct's scene. A game
  /// whose scene is not part of this build is an `error` event and the menu stays as it is.
  void IniciarJuegoAct();
  void ClickChallenge();
  void ClickBackChallenge();
  void ClickSettings();
  void MostrarRate();
  /// Stores the answer ("rate_mostrado" = 1, saved at once), hides the prompt and, on yes,
  /// starts the rating flow.
  void ClickRate(bool rate);
  void MostrarRanking();
  void ClickMoreGamesRemote();
  void ClickVerTutorial();
  /// The device's back key: closes the panel on top, one step back towards the start panel.
  void ClickBackKey();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine EsperarAnimListaJuegos();
  void MostrarPuntos();
};

/// Shows `panel`: through its MenuPanel (entrance animation) when it has one.
void ShowMenuPanel(engine::GameObject* panel);
/// Hides `panel`: through its MenuPanel (exit animation, then hidden) when it has one.
void HideMenuPanel(engine::GameObject* panel);
/// True when `scene` can be loaded in this build; otherwise writes an `error` event naming
/// `what` and returns false.
bool SceneAvailable(engine::Engine& engine, const std::string& scene, const std::string& what);

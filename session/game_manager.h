// The session object: exactly one lives for the whole run. It carries what the menu chose for
// the next match, the current language, the tally of results in this run, the flags that tell
// the menu how to reopen after a match and the challenge level being played.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "localisation/language_code.h"
#include "services/service_calls.h"
#include "session/game.h"

class GameTextsContainer;
class Ctrl_Tutorial;

class GameManager : public engine::Component {
 public:
  enum class modoJuego { solo = 0, players2 = 1 };
  enum class dificultadCPU { facil = 0, normal = 1, dificil = 2 };
  enum class SocialNetworks { FACEBOOK = 0, TWITTER = 1, INSTAGRAM = 2 };

  static inline GameManager* Instance = nullptr;

  modoJuego modoJuegoAct = modoJuego::solo;
  dificultadCPU dificultadAct = dificultadCPU::facil;
  Texts::LanguageCode language_ = Texts::LanguageCode::EN;
  static inline const std::string PP_audioOnOff = "PP_audioOnOff";
  GameTextsContainer* textsContainer_ = nullptr;
  static inline const std::string PP_language = "PP_language";
  std::string facebookLink;
  std::string twitterLink;
  std::string instagramLink;
  /// Matches won in this run: [0] player 1, [1] player 2 or the CPU (a draw counts for both).
  std::vector<int> lPuntosJugadores;
  bool menuDesdeJuego = false;
  bool menuDesdeChallenge = false;
  int nivelChallenge = -1;
  bool ultimoChallengeGanado = false;
  /// The tutorial overlay, built the first time anything asks for it (most runs never show
  /// one); lives with this object.
  class LazyTutorial {
   public:
    /// Builds the overlay (set at boot; unset: there is none).
    std::function<Ctrl_Tutorial*()> make;
    Ctrl_Tutorial* get() {
      if (!built_ && make) built_ = make();
      return built_;
    }
    /// The overlay if it has been built, without building it.
    Ctrl_Tutorial* built() const { return built_; }
    operator Ctrl_Tutorial*() { return get(); }
    Ctrl_Tutorial* operator->() { return get(); }
    LazyTutorial& operator=(Ctrl_Tutorial* overlay) {
      built_ = overlay;
      return *this;
    }

   private:
    Ctrl_Tutorial* built_ = nullptr;
  };
  LazyTutorial tutorial;
  /// The services' calls (banner, interstitial, analytics), wired at boot to the real managers.
  ServiceCalls services;

  /// The session's service calls; calls that do nothing while there is no session object.
  static const ServiceCalls& Services();

  /// Writes "Debug: " + v to the debug log.
  void DebugPrint(const std::string& v);
  void PressSocialNetworkButton(SocialNetworks socialNetwork);
  /// Shows an interstitial when the ads would show one now; true when it did.
  bool MostrarIntersticial();
  /// The text for textCode in the current language (with the table's fall-backs).
  std::string sTraduccion(const std::string& textCode) const;
  void MostrarTutorial(Game::game juego, bool pausar);

  void Start() override;
  void OnDestroy() override;
};

/// Member names as stored and sent ("solo", "normal", ...).
std::string_view ModeName(GameManager::modoJuego m);
std::string_view DifficultyName(GameManager::dificultadCPU d);
/// Same, from the int a match keeps in Game::cpuNivel; "" outside 0..2.
std::string_view DifficultyName(int cpuNivel);
bool ParseModeName(std::string_view name, GameManager::modoJuego& out);
bool ParseDifficultyName(std::string_view name, GameManager::dificultadCPU& out);

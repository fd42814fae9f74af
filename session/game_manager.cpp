/*
 * Starts and ends the one session object and answers the lookups that depend on it. Start claims
 * Instance, restores the saved language and gives SetText a callback that reads the session;
 * OnDestroy gives up the claim and the callback. The name tables at the top serve both directions
 * of the text conversion, so a name written from an enum value parses back to the same value.
 */
#include "session/game_manager.h"

#include <array>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "localisation/game_texts_container.h"
#include "localisation/set_text.h"
#include "session/ctrl_tutorial.h"

namespace {
// A name's position is its enum value, so the order here must match the enum; changing a text
// would stop names stored earlier from parsing.
constexpr std::array<std::string_view, 2> kModeNames = {"solo", "players2"};
constexpr std::array<std::string_view, 3> kDifficultyNames = {"facil", "normal", "dificil"};
}  // namespace

std::string_view ModeName(GameManager::modoJuego m) {
  // A negative value turns into a huge size_t here, so the single bound check covers both ends.
  const auto i = static_cast<size_t>(m);
  return i < kModeNames.size() ? kModeNames[i] : std::string_view{};
}

std::string_view DifficultyName(GameManager::dificultadCPU d) {
  return DifficultyName(static_cast<int>(d));
}

std::string_view DifficultyName(int cpuNivel) {
  if (cpuNivel < 0 || cpuNivel >= static_cast<int>(kDifficultyNames.size())) return {};
  return kDifficultyNames[static_cast<size_t>(cpuNivel)];
}

bool ParseModeName(std::string_view name, GameManager::modoJuego& out) {
  for (size_t i = 0; i < kModeNames.size(); ++i) {
    if (kModeNames[i] == name) {
      out = static_cast<GameManager::modoJuego>(i);
      return true;
    }
  }
  return false;
}

bool ParseDifficultyName(std::string_view name, GameManager::dificultadCPU& out) {
  for (size_t i = 0; i < kDifficultyNames.size(); ++i) {
    if (kDifficultyNames[i] == name) {
      out = static_cast<GameManager::dificultadCPU>(i);
      return true;
    }
  }
  return false;
}

void GameManager::Start() {
  engine::Engine& e = engine();
  // A second session object removes itself and leaves the first in charge. One already marked
  // destroyed does not count, so a new object can take over before the old one's OnDestroy has
  // run.
  if (Instance && Instance != this && !Instance->destroyed()) {
    e.Destroy(&gameObject());
    return;
  }
  e.platform().SetKeepAwake(true);
  lPuntosJugadores.push_back(0);
  lPuntosJugadores.push_back(0);
  facebookLink = "https://www.facebook.com/recessplayground";
  twitterLink = "https://twitter.com/recessplayground";
  instagramLink = "https://www.instagram.com/recessplayground";
  Instance = this;
  textsContainer_ = GetComponent<GameTextsContainer>();

  const std::string systemDefault(
      Texts::LanguageCodeName(Texts::Texts::GetSystemLanguage(e.platform())));
  const std::string stored = e.prefs().GetString(PP_language, systemDefault);
  if (auto code = Texts::ParseLanguageCode(stored)) {
    language_ = *code;
  } else {
    // Only the settings panel writes this key, always with a member name; anything else is a
    // damaged store, so we fall back to the device's language and leave the entry for the player
    // to overwrite from the settings.
    e.ReportError("PP_language holds \"" + stored + "\", which names no language; using " +
                  systemDefault);
    language_ = Texts::ParseLanguageCode(systemDefault).value_or(Texts::LanguageCode::EN);
  }
  e.DontDestroyOnLoad(&gameObject());
  // Self-localising labels follow this object's language and table.
  SetText::findSession = [](engine::Engine&) -> std::optional<SetText::Session> {
    // Instance is read at each call rather than captured, so the callback never holds on to a
    // session that has gone.
    const GameManager* session = Instance;
    if (!session || !session->textsContainer_) return std::nullopt;
    return SetText::Session{session->language_, &session->textsContainer_->texts_};
  };
}

void GameManager::OnDestroy() {
  // A rejected duplicate, or an old session already replaced, must not clear what the current one
  // has set up.
  if (Instance != this) return;
  Instance = nullptr;
  SetText::findSession = nullptr;
}

void GameManager::DebugPrint(const std::string& v) {
  engine().Log("Debug: " + v);
}

void GameManager::PressSocialNetworkButton(SocialNetworks socialNetwork) {
  const std::string* link = &facebookLink;
  if (socialNetwork == SocialNetworks::TWITTER) link = &twitterLink;
  if (socialNetwork == SocialNetworks::INSTAGRAM) link = &instagramLink;
  engine().platform().OpenURL(*link);
}

bool GameManager::MostrarIntersticial() {
  return services.ShowInterstitial();
}

const ServiceCalls& GameManager::Services() {
  // Static, because the function hands out a reference that must outlive the call.
  static const ServiceCalls kNone;
  return Instance ? Instance->services : kNone;
}

std::string GameManager::sTraduccion(const std::string& textCode) const {
  if (!textsContainer_) return Texts::Texts().GetText(language_, textCode);
  return textsContainer_->texts_.GetText(language_, textCode);
}

void GameManager::MostrarTutorial(Game::game juego, bool pausar) {
  // get() may build the overlay here; with no factory set and no overlay assigned it gives null,
  // and the request is dropped.
  if (Ctrl_Tutorial* overlay = tutorial.get()) overlay->IniciarTutorialJuego(juego, pausar);
}

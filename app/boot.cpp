#include "app/boot.h"

#include <iostream>

#include "app/ads_setup.h"
#include "audio/audio_manager.h"
#include "audio/sound_bank.h"
#include "engine/automation/command_line.h"
#include "engine/automation/script.h"
#include "engine/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/render/art_probe_cache.h"
#include "engine/render/text_metrics_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "localisation/game_texts_container.h"
#include "services/ads/admob_ads_manager.h"

#include "services/android_rate.h"
#include "services/firebase_manager.h"
#include "session/ctrl_tutorial.h"
#include "session/game_manager.h"
#include "session/match_ui.h"
#include "session/replay.h"

namespace {

engine::GameObject* Persistent(engine::Engine& e, const char* name) {
  engine::GameObject* go = e.CreateObject(name);
  e.DontDestroyOnLoad(go);
  return go;
}

void CreateAudioManager(engine::Engine& e) {
  engine::GameObject* go = Persistent(e, "AudioManager");
  go->SetActive(false);  // the manager's creation reads the clips set below
  auto* audio = go->AddComponent<AudioManager>();
  const SoundBank& bank = SoundBank::Get();
  audio->audioClick = bank.audioClick;
  audio->audioWrong = bank.audioWrong;
  audio->audioPuntos = bank.audioPuntos;
  audio->audioTerminarJuego = bank.audioTerminarJuego;
  audio->audio_cancionMenu = bank.audio_cancionMenu;
  go->SetActive(true);
}

/// Keyboard and pad focus over every panel, above everything (ads included), for the whole run.
void CreateFocusNavigator(engine::Engine& e) {
  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "FocusCanvas", .sortingOrder = 1100});
  e.DontDestroyOnLoad(&canvas->gameObject());
  auto* nav = canvas->gameObject().AddComponent<engine::FocusNavigator>();
  // Each panel's main button, so that Enter, Enter, Enter from the start panel plays Red Light
  // for two: Play, the first game, two players.
  nav->preferred = {"menu.games", "games.GreenRedLight", "card.two_players", "difficulty.ok",
                    // The party's panels: start the cup, play its next game, close the rest.
                    "cup.start", "cup.next", "podium.close", "records.close", "players.close"};
  // On the ladder, the level to play next: the highest one that takes a tap.
  for (int level = 18; level >= 1; --level)
    nav->preferred.push_back("ladder.level." + std::to_string(level));
  for (const char* id :
       {"challenge_win.close", "ranking.close", "rate.yes", "consent.accept", "tutorial.ok",
        "settings.lang_prev", "pause.continue", "result.replay", "ad.close"})
    nav->preferred.push_back(id);
  // Enter and Space pull in Tug of War, and pads' face buttons play every game: a key still
  // mashed or held when the match ends must not replay it or leave it.
  nav->settleFirst = {"result."};
}

/// Points the session's calls at the real managers, looked up at each call: a manager that is
/// gone (or never made) makes its calls do nothing.
void WireServiceCalls(GameManager& session) {
  using Brackwyn::AdmobAdsManager;
  session.services.showBanner = [] {
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->ShowBanner();
  };
  session.services.destroyBanner = [] {
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->DestroyBanner();
  };
  session.services.showInterstitial = [] {
    AdmobAdsManager* ads = AdmobAdsManager::Instance;
    if (!ads || !ads->WillInterstitialBeShown()) return false;
    ads->ShowInterstitialAd();
    return true;
  };
  session.services.logEvent = [](const std::string& name, const std::string& parameter,
                                 const std::string& value) {
    if (FirebaseManager::Instance) FirebaseManager::Instance->FirebaseEvent(name, parameter, value);
  };
  session.services.logGameEvent = [](const std::string& name, const std::string& value) {
    if (FirebaseManager::Instance) FirebaseManager::Instance->PinwickGameEvent(name, value);
  };
}

}  // namespace

const char kMatchOptionsUsage[] =
    "  --mode solo|players2    with --scene: the play mode for that match\n"
    "  --difficulty facil|normal|dificil   with --scene: the CPU difficulty\n";

bool CheckMatchOptions(const engine::AppOptions& options, std::string& error) {
  GameManager::modoJuego mode{};
  GameManager::dificultadCPU difficulty{};
  if (!options.mode.empty() && !ParseModeName(options.mode, mode)) {
    error = "--mode must be solo or players2, not '" + engine::ShownScriptWord(options.mode) + "'";
    return false;
  }
  if (!options.difficulty.empty() && !ParseDifficultyName(options.difficulty, difficulty)) {
    error = "--difficulty must be facil, normal or dificil, not '" +
            engine::ShownScriptWord(options.difficulty) + "'";
    return false;
  }
  return true;
}

bool BootGame(engine::Engine& e, const engine::AppOptions& options) {
  if (std::string error; !CheckMatchOptions(options, error)) {
    std::cerr << "recess: " << error << "\n";
    return false;
  }
  // Navigation meshes, the art's trial rasters and text measurements come from fixed data: keep
  // them between runs in the user's cache.
  if (std::string cache = engine::DefaultCacheDir(); !cache.empty()) {
    engine::NavMesh::SetCacheFolder(cache + "/navmesh");
    engine::ArtProbeCache::SetFolder(cache);
    engine::TextMetricsCache::SetFolder(cache);
  }
  GameManager::modoJuego mode = GameManager::modoJuego::solo;
  GameManager::dificultadCPU difficulty = GameManager::dificultadCPU::facil;
  if (!options.mode.empty()) ParseModeName(options.mode, mode);
  if (!options.difficulty.empty()) ParseDifficultyName(options.difficulty, difficulty);

  // The session object carries the text table and points at the tutorial overlay.
  engine::GameObject* session = Persistent(e, "GameManager");
  session->AddComponent<GameTextsContainer>();
  auto* manager = session->AddComponent<GameManager>();
  manager->modoJuegoAct = mode;
  manager->dificultadAct = difficulty;
  // Built the first time a tutorial shows: most runs never show one.
  manager->tutorial.make = [&e] { return BuildTutorialOverlay(e); };
  // The overlay lives for the whole run, so a script may name its button before it first shows.
  e.ui().DeclareIds({"tutorial.ok"});
  // The first scene is built before the session's Start runs; it already reads the mode from
  // the session (one camera or two), so the session is reachable from here on.
  if (!GameManager::Instance) GameManager::Instance = manager;

  CreateAudioManager(e);
  auto* firebase = Persistent(e, "FirebaseManager")->AddComponent<FirebaseManager>();
  firebase->debugPrint = [&e](const std::string& text) {
    if (GameManager::Instance) {
      GameManager::Instance->DebugPrint(text);
    } else {
      e.Log("Debug: " + text);
    }
  };
  Brackwyn::CreateAdsManager(e);
  WireServiceCalls(*manager);
  CreateFocusNavigator(e);
  CreateMatchTape(e);
  Persistent(e, "AndroidRate")->AddComponent<AndroidRate>();
  // A phone reports a return to the foreground right after launch, and a desktop window its
  // first focus; a headless run has neither, so it gets that launch resume here. A script's
  // `focus lost` / `focus gained` is then an ordinary trip out of the app and back.
  if (options.headless) e.SendApplicationPause(false);
  return true;
}

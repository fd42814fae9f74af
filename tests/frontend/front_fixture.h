// The whole game booted in process over FrontTestScene (settings panel, more-games button,
// consent window), with the locale country, remote configuration and stored preferences the
// test asks for. The data directory survives Restart, so a test can start the app again.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "frontend/consent_window.h"
#include "frontend/more_games.h"
#include "frontend/settings_panel.h"
#include "services/firebase_manager.h"
#include "session/game_manager.h"
#include "support/event_recorder.h"
#include "support/front_test_scene.h"
#include "support/script_driver.h"

namespace testing_support {

class FrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = (std::filesystem::temp_directory_path() /
               ("recess_front_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++)))
                  .string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // Keep the promotion picture off the internet: nothing listens on port 1.
    WriteRemoteConfig(R"({"pinwick_cross_promo_img_android": "http://127.0.0.1:1/promo.png"})");
  }
  void TearDown() override {
    Shutdown();
    std::filesystem::remove_all(dataDir);
  }

  /// Writes the remote configuration that a fetch returns (key → string).
  void WriteRemoteConfig(const std::string& json) {
    std::ofstream(std::filesystem::path(dataDir) / "remote_config.json") << json;
  }

  /// Boots the game and builds FrontTestScene without running a frame, so the test can still
  /// change components before they start. `prefs` are "KEY=VALUE" lines stored first.
  void Boot(std::vector<std::string> prefs = {}) {
    Shutdown();
    e = std::make_unique<engine::Engine>(engine::EngineSettings{.dataDir = dataDir,
                                                                .systemLanguage = "English",
                                                                .offline = offline,
                                                                .localeCountry = localeCountry});
    e->events().echoErrors = false;
    recorder = std::make_unique<EventRecorder>(*e);
    for (const auto& p : prefs) e->prefs().ApplyOverride(p);
    ASSERT_TRUE(BootGame(*e, engine::AppOptions{}));
    ASSERT_TRUE(e->LoadSceneImmediately(kFrontTestScene));
  }
  /// Boots and runs the first frame (everything starts).
  void Start(std::vector<std::string> prefs = {}) {
    Boot(std::move(prefs));
    RunFrames(*e, 1);
  }
  /// Ends the run (the store is saved) and starts the app again on the same data directory.
  void Restart() { Start(); }
  void Shutdown() {
    recorder.reset();
    e.reset();
    frontTestSettings = nullptr;
  }

  Ctrl_Settings* settings() const { return frontTestSettings; }
  GameManager* session() const { return GameManager::Instance; }
  /// The more-games button of the scene with `id` ("menu.more_games", "settings.more_games").
  Ctrl_BotonRemoteConfigMoreGames* moreGames(const std::string& name = "menu.more_games") const {
    for (const auto& object : e->objects()) {
      if (object->name != name) continue;
      if (auto* c = object->GetComponent<Ctrl_BotonRemoteConfigMoreGames>()) return c;
    }
    return nullptr;
  }
  GDPR* gdpr() const { return e->FindObjectOfType<GDPR>(); }

  /// The last `panel` event for `id` (see EventRecorder::PanelState).
  std::optional<bool> PanelState(const std::string& id) const { return recorder->PanelState(id); }
  /// Every link the game opened (the `log` lines "open link: ...").
  std::vector<std::string> OpenedLinks() const {
    std::vector<std::string> out;
    for (const std::string& line : recorder->Logs()) {
      if (line.rfind("open link: ", 0) == 0) out.push_back(line.substr(11));
    }
    return out;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& ev : recorder->OfKind("error")) out.push_back(ev["text"]);
    return out;
  }
  /// Values of the analytics parameter `param` in the events that reached the service.
  std::vector<std::string> AnalyticsValues(const std::string& param) const {
    std::vector<std::string> out;
    for (const auto& ev : recorder->OfKind("analytics")) {
      if (ev["params"].contains(param)) out.push_back(ev["params"][param]);
    }
    return out;
  }
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : recorder->Logs()) n += l == line;
    return n;
  }
  /// The preference store as written to disk.
  engine::Json StoredPrefs() const {
    std::ifstream in(std::filesystem::path(dataDir) / "prefs.json");
    if (!in) return engine::Json::object();
    return engine::Json::parse(in, nullptr, false);
  }

  /// The locale country the device reports ("" none); the default is outside the list.
  std::optional<std::string> localeCountry = std::string("US");
  /// The game runs with --offline.
  bool offline = false;
  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<EventRecorder> recorder;
  std::string dataDir;

 private:
  static inline int counter_ = 0;
};

}  // namespace testing_support

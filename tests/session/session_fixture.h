// A whole game booted in process (session, audio, ads, analytics, tutorial overlay) with a small
// match scene whose points the test decides.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "session/game.h"
#include "session/game_manager.h"
#include "support/event_recorder.h"
#include "support/script_driver.h"

namespace testing_support {

/// The test match: a Tug of War by name whose points and end the test calls.
class TestGame : public Game {
 public:
  void Start() override { Iniciar(); }
};

inline constexpr const char* kTestMatchScene = "SessionTestMatch";

class SessionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    recorder.reset();
    e.reset();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }

  /// Boots the game with `prefs` ("KEY=VALUE") already stored, then loads `scene`.
  void Boot(std::vector<std::string> prefs = {}, const std::string& mode = "solo",
            const std::string& difficulty = "normal", const std::string& scene = kTestMatchScene,
            const std::string& systemLanguage = "English") {
    dataDir = (std::filesystem::temp_directory_path() /
               ("recess_session_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++)))
                  .string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    if (!adsJson.empty()) {
      std::ofstream(std::filesystem::path(dataDir) / "ads.json") << adsJson;
    }
    e = std::make_unique<engine::Engine>(
        engine::EngineSettings{.dataDir = dataDir, .systemLanguage = systemLanguage});
    recorder = std::make_unique<EventRecorder>(*e);
    for (const auto& p : prefs) e->prefs().ApplyOverride(p);
    engine::AppOptions options;
    options.headless = headless;
    options.mode = mode;
    options.difficulty = difficulty;
    ASSERT_TRUE(BootGame(*e, options));
    e->LoadSceneImmediately(scene);
    e->RunFrame(1.0 / 60.0, {});  // the session object starts on the first frame
  }

  /// The match of the current scene (the test match or a real game).
  Game* game() const { return e->FindObjectOfType<Game>(); }
  GameManager* session() const { return GameManager::Instance; }

  /// Runs until the countdown has finished (the tutorial must have been seen already).
  void PlayThroughCountdown() {
    for (int i = 0; i < 60 * 10 && !(game() && game()->iniciado); ++i) e->RunFrame(1.0 / 60.0, {});
    ASSERT_TRUE(game() && game()->iniciado) << "the countdown never finished";
  }

  /// The last `panel` event for `id` (see EventRecorder::PanelState).
  std::optional<bool> PanelState(const std::string& id) const { return recorder->PanelState(id); }

  /// Real time of the first event of `kind` whose `field` equals `value`; -1 when none.
  double TimeOf(const std::string& kind, const std::string& field,
                const engine::Json& value) const {
    for (const auto& ev : recorder->events) {
      if (ev["kind"] == kind && ev.contains(field) && ev[field] == value)
        return ev["t"].get<double>();
    }
    return -1.0;
  }

  /// Written as the data directory's ads.json before boot; empty = the game's default ads.
  /// Most tests keep interstitials out of the way; the ones about them clear this.
  std::string adsJson = R"({"use_interstitial": false})";
  /// Boot as `recess --headless` does (the launch resume is given at boot).
  bool headless = false;
  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<EventRecorder> recorder;
  std::string dataDir;

 private:
  static inline int counter_ = 0;
};

}  // namespace testing_support

// A whole game booted in process (session, audio, ads, analytics, tutorial overlay) with a small
// match scene whose points the test decides.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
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
  void TearDown() override;

  /// Boots the game with `prefs` ("KEY=VALUE") already stored, then loads `scene`.
  void Boot(std::vector<std::string> prefs = {}, const std::string& mode = "solo",
            const std::string& difficulty = "normal", const std::string& scene = kTestMatchScene,
            const std::string& systemLanguage = "English");

  /// The match of the current scene (the test match or a real game).
  Game* game() const { return e->FindObjectOfType<Game>(); }
  GameManager* session() const { return GameManager::Instance; }

  /// Runs until the countdown has finished (the tutorial must have been seen already).
  void PlayThroughCountdown();

  /// The last `panel` event for `id` (see EventRecorder::PanelState).
  std::optional<bool> PanelState(const std::string& id) const { return recorder->PanelState(id); }

  /// Real time of the first event of `kind` whose `field` equals `value`; -1 when none.
  double TimeOf(const std::string& kind, const std::string& field, const engine::Json& value) const;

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

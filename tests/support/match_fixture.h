// What every game's own test fixture starts from: a fresh engine booted as the app boots it, in
// process and seeded, with the game's tutorial already seen and its scene loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "session/game.h"
#include "session/game_catalogue.h"
#include "support/event_recorder.h"

namespace testing_support {

class MatchFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    recorder.reset();
    e.reset();
  }

  /// Boots `game`'s scene for `mode` and `difficulty` with `seed`, in `language` ("" keeps the
  /// device's English), and runs its first frame. With `quiet`, expected error events are not
  /// echoed to the test's output.
  void BootScene(Game::game game, const std::string& mode, const std::string& difficulty,
                 uint64_t seed, const std::string& language = "", bool quiet = false) {
    const GameInfo& info = GameInfoOf(game);
    e = std::make_unique<engine::Engine>(
        engine::EngineSettings{.seed = seed, .systemLanguage = "English"});
    if (quiet) e->events().echoErrors = false;
    recorder = std::make_unique<EventRecorder>(*e);
    e->prefs().ApplyOverride("tutorial_" + std::string(info.name) + "=1");
    if (!language.empty()) e->prefs().ApplyOverride("PP_language=" + language);
    engine::AppOptions options;
    options.mode = mode;
    options.difficulty = difficulty;
    ASSERT_TRUE(BootGame(*e, options));
    ASSERT_TRUE(e->LoadSceneImmediately(std::string(info.scene)));
    e->RunFrame(1.0 / 60.0, {});
  }

  /// Events of `kind` (with `clip` when given) logged from the `from`-th event on.
  size_t Count(const std::string& kind, const std::string& clip = "", size_t from = 0) const {
    size_t n = 0;
    for (size_t i = from; i < recorder->events.size(); ++i) {
      const auto& ev = recorder->events[i];
      if (ev["kind"] == kind && (clip.empty() || ev.value("clip", "") == clip)) ++n;
    }
    return n;
  }
  /// Game times at which `clip` was played.
  std::vector<double> SoundTimes(const std::string& clip) const {
    std::vector<double> out;
    for (const auto& ev : recorder->OfKind("sound")) {
      if (ev["clip"] == clip) out.push_back(ev["gt"].get<double>());
    }
    return out;
  }

  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<EventRecorder> recorder;
};

}  // namespace testing_support

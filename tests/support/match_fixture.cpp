// What every game's own test fixture starts from: a fresh engine booted as the app boots it.
#include "support/match_fixture.h"

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/prefs/prefs.h"
#include "session/game_catalogue.h"

namespace testing_support {

// The recorder was built on the engine, so it is destroyed before the engine.
void MatchFixture::TearDown() {
  recorder.reset();
  e.reset();
}

void MatchFixture::BootScene(Game::game game, const std::string& mode,
                             const std::string& difficulty, uint64_t seed,
                             const std::string& language, bool quiet) {
  const GameInfo& info = GameInfoOf(game);
  e = std::make_unique<engine::Engine>(
      engine::EngineSettings{.seed = seed, .systemLanguage = "English"});
  if (quiet) e->events().echoErrors = false;
  // Made before the boot and the scene load, so it is already there when they log events.
  recorder = std::make_unique<EventRecorder>(*e);
  e->prefs().ApplyOverride("tutorial_" + std::string(info.name) + "=1");
  if (!language.empty()) e->prefs().ApplyOverride("PP_language=" + language);
  engine::AppOptions options;
  options.mode = mode;
  options.difficulty = difficulty;
  // A failed ASSERT returns from BootScene alone; the calling test runs on unless it checks
  // HasFatalFailure().
  ASSERT_TRUE(BootGame(*e, options));
  ASSERT_TRUE(e->LoadSceneImmediately(std::string(info.scene)));
  e->RunFrame(1.0 / 60.0, {});
}

// Passing the recorder's event count taken before an action as `from` counts just what the action
// logged; a `from` past the end gives 0. An event without a clip reads as "" and so matches no
// named clip.
size_t MatchFixture::Count(const std::string& kind, const std::string& clip, size_t from) const {
  size_t n = 0;
  for (size_t i = from; i < recorder->events.size(); ++i) {
    const auto& ev = recorder->events[i];
    if (ev["kind"] == kind && (clip.empty() || ev.value("clip", "") == clip)) ++n;
  }
  return n;
}

std::vector<double> MatchFixture::SoundTimes(const std::string& clip) const {
  std::vector<double> out;
  for (const auto& ev : recorder->OfKind("sound")) {
    if (ev["clip"] == clip) out.push_back(ev["gt"].get<double>());
  }
  return out;
}

}  // namespace testing_support

// A whole game booted in process with a small match scene whose points the test decides.
#include "session/session_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/prefs/prefs.h"

namespace testing_support {

// Builds a complete game in a private data directory for one test and removes it afterwards. Boot
// prepares the files and preferences, starts the game and loads the scene; the other helpers then
// advance it or search the recorded events. The recorder is released before the engine because its
// destructor still calls into the engine's event log.
void SessionTest::TearDown() {
  recorder.reset();
  e.reset();
  if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
}

void SessionTest::Boot(std::vector<std::string> prefs, const std::string& mode,
                       const std::string& difficulty, const std::string& scene,
                       const std::string& systemLanguage) {
  // Process id and counter together keep parallel test processes, and repeated boots within one,
  // out of each other's directories.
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
  // Attached before the game boots, so events written during boot are recorded as well.
  recorder = std::make_unique<EventRecorder>(*e);
  // Stored before BootGame, so the game already finds these values while starting.
  for (const auto& p : prefs) e->prefs().ApplyOverride(p);
  engine::AppOptions options;
  options.headless = headless;
  options.mode = mode;
  options.difficulty = difficulty;
  ASSERT_TRUE(BootGame(*e, options));
  e->LoadSceneImmediately(scene);
  e->RunFrame(1.0 / 60.0, {});  // the session object starts on the first frame
}

void SessionTest::PlayThroughCountdown() {
  // Gives up after 600 frames, ten seconds of game frames.
  for (int i = 0; i < 60 * 10 && !(game() && game()->iniciado); ++i) e->RunFrame(1.0 / 60.0, {});
  ASSERT_TRUE(game() && game()->iniciado) << "the countdown never finished";
}

double SessionTest::TimeOf(const std::string& kind, const std::string& field,
                           const engine::Json& value) const {
  for (const auto& ev : recorder->events) {
    // The contains check must come first: reading a missing key of a const JSON object is
    // undefined.
    if (ev["kind"] == kind && ev.contains(field) && ev[field] == value)
      return ev["t"].get<double>();
  }
  return -1.0;
}

}  // namespace testing_support

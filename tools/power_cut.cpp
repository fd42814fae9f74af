// recess_power_cut: plays the real game (in process, headless) on a simulated disk that loses
// power at a random moment while the game saves its preferences as fast as the settings panel
// allows, then brings the disk back up as a real one would (engine/platform/simulated_disk.h:
// only synced data and names of synced folders survive; unsynced data is torn) and checks the
// store: it holds exactly the last save the game reported done (a `save` event), or, when none
// was, nothing torn; the next game starts on it without setting anything aside.
//
//   recess_power_cut [--cuts N] [--seed S] [--taps T]
//
// Prints one summary line: cuts, cuts after a reported save, lost saves, torn stores. Exits 0
// when none was lost or torn, 1 otherwise, 2 on bad use.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "engine/automation/script.h"
#include "engine/engine.h"
#include "engine/platform/file_io.h"
#include "engine/platform/simulated_disk.h"
#include "engine/prefs/prefs.h"

#include "option_value.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  long cuts = 1000;
  unsigned long seed = 1;
  int taps = 24;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](long min, long max, long& out) {
      return tool_options::NextLong(argc, argv, i, min, max, out);
    };
    long v = 0;
    if (arg == "--cuts" && value(1, 10000000, v)) {
      o.cuts = v;
    } else if (arg == "--seed" && value(0, 1L << 40, v)) {
      o.seed = static_cast<unsigned long>(v);
    } else if (arg == "--taps" && value(1, 10000, v)) {
      o.taps = static_cast<int>(v);
    } else {
      std::fprintf(stderr, "usage: recess_power_cut [--cuts N] [--seed S] [--taps T]\n");
      return false;
    }
  }
  return true;
}

struct Run {
  long calls = 0;
  /// The store as the last save the game reported done wrote it.
  std::optional<std::string> lastSaved;
  bool cut = false;
};

// Plays the saving script on `data` until the script ends or the disk loses power.
Run Play(const std::string& data, const engine::Script& script, engine::SimulatedDisk& disk) {
  Run run;
  engine::UseFileSystem(&disk);
  {
    engine::Engine e(engine::EngineSettings{
        .dataDir = data, .systemLanguage = "English", .localeCountry = std::string("US")});
    e.events().echoErrors = false;
    const std::string store = engine::JoinPath(data, engine::Prefs::kFileName);
    e.events().AddObserver([&](const engine::Json& event) {
      if (event["kind"] != "save") return;
      // A save is reported after the file is in place: this is what it wrote.
      engine::FileReadResult now = engine::ReadWholeFile(store);
      if (now.status == engine::FileReadResult::Status::kOk) run.lastSaved = now.contents;
    });
    if (BootGame(e, engine::AppOptions{.headless = true}) && e.LoadSceneImmediately("Menu")) {
      engine::ScriptRunner runner(e, script, "", nullptr);
      for (int frame = 0; frame < 100000 && !runner.finished() && !runner.failed(); ++frame) {
        std::vector<engine::InputEvent> input;
        runner.BeforeFrame(input);
        e.RunFrame(1.0 / 60.0, input);
        runner.AfterFrame();
        if (disk.powerCut()) break;
      }
    }
  }  // the engine's last save meets the dead disk as well, when the power is gone
  engine::UseFileSystem(nullptr);
  run.calls = disk.calls();
  run.cut = disk.powerCut();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;
  std::string text = "frames 2\nclick menu.settings\nframes 2\n";
  for (int i = 0; i < o.taps; ++i) text += "click settings.sound\n";
  std::string error;
  std::optional<engine::Script> script = engine::ParseScript(text, "power-cut", error);
  if (!script) {
    std::fprintf(stderr, "recess_power_cut: %s\n", error.c_str());
    return 2;
  }
  const fs::path root = fs::temp_directory_path() / ("recess-power-" + std::to_string(::getpid()));
  const std::string data = (root / "data").string();
  std::mt19937_64 random(o.seed);

  // A run without a cut: how many calls a whole run makes.
  fs::remove_all(root);
  fs::create_directories(root);
  long whole = 0;
  {
    engine::SimulatedDisk disk(root.string(), 0, o.seed);
    whole = Play(data, *script, disk).calls;
  }
  long afterSaves = 0, lost = 0, torn = 0;
  std::string firstProblem;
  auto problem = [&](long& counter, const std::string& what) {
    ++counter;
    if (firstProblem.empty()) firstProblem = what;
  };
  for (long cut = 0; cut < o.cuts; ++cut) {
    fs::remove_all(root);
    fs::create_directories(root);
    const long at = std::uniform_int_distribution<long>(1, whole + 1)(random);
    engine::SimulatedDisk disk(root.string(), at, random());
    const Run run = Play(data, *script, disk);
    disk.Restore();
    const std::string where = "cut " + std::to_string(cut) + " at call " + std::to_string(at);

    std::error_code ec;
    afterSaves += run.lastSaved.has_value();
    engine::FileReadResult stored = engine::ReadWholeFile((fs::path(data) / "prefs.json").string());
    if (run.lastSaved) {
      if (stored.status != engine::FileReadResult::Status::kOk) {
        problem(lost, where + ": the store is gone after a save was reported");
        continue;
      }
      if (stored.contents != *run.lastSaved) {
        problem(lost, where + ": the store is not the last one reported saved (" +
                          std::to_string(stored.contents.size()) + " bytes, not " +
                          std::to_string(run.lastSaved->size()) + "): " + stored.contents);
        continue;
      }
    } else if (stored.status == engine::FileReadResult::Status::kOk) {
      const auto doc = nlohmann::json::parse(stored.contents, nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) {
        problem(torn, where + ": a torn store");
        continue;
      }
    }
    // The next game takes the store as it is: nothing set aside, nothing reported.
    {
      engine::Engine next(engine::EngineSettings{.dataDir = data});
      next.events().echoErrors = false;
    }
    for (const auto& entry : fs::directory_iterator(data, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("prefs.json.corrupt", 0) == 0)
        problem(torn, where + ": the next game set the store aside as " + name);
    }
  }
  fs::remove_all(root);
  std::printf(
      "cuts %ld (%ld after a reported save), lost %ld, torn %ld (a whole run makes %ld "
      "calls)\n",
      o.cuts, afterSaves, lost, torn, whole);
  if (!firstProblem.empty()) std::printf("first problem: %s\n", firstProblem.c_str());
  return lost == 0 && torn == 0 ? 0 : 1;
}

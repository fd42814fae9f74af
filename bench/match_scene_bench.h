// What the benchmarks over every match scene share: a booted game with the tutorial seen, and a
// main() that makes one benchmark per registered match scene and mode.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "session/game.h"
#include "session/game_catalogue.h"
#include "session/match_kit.h"

namespace match_bench {

/// Boots the game in `e` for `mode` ("solo", "players2") with a fixed seed and `info`'s tutorial
/// marked as seen; false (and the benchmark skipped) when the boot fails.
inline bool BootForMatch(benchmark::State& state, engine::Engine& e, const GameInfo& info,
                         const char* mode) {
  engine::AppOptions options;
  options.mode = mode;
  options.seed = 7;
  if (!BootGame(e, options)) {
    state.SkipWithError("boot failed");
    return false;
  }
  e.prefs().SetInt("tutorial_" + std::string(info.name), 1);
  return true;
}

using Benchmark = void (*)(benchmark::State&, Game::game, const char* mode);

/// The scenes register themselves while the program starts, so the benchmarks are made in main:
/// "PREFIX/Game/mode" for every registered match scene in both modes, then run.
inline int RunForEveryMatchScene(int argc, char** argv, const std::string& prefix, Benchmark run,
                                 benchmark::TimeUnit unit) {
  for (const match_kit::MatchSceneEntry& entry : match_kit::RegisteredMatchScenes()) {
    for (const char* mode : {"solo", "players2"}) {
      const std::string name = prefix + "/" + std::string(GameName(entry.game)) + "/" + mode;
      benchmark::RegisterBenchmark(name.c_str(), run, entry.game, mode)->Unit(unit);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace match_bench

// Cost of loading every registered match scene headless, in both modes, on the real game booted
// as the app boots it (tutorial seen): what the result screen's replay and the pause panel's
// restart pay, with the first frame after it (where the new scene's components start). The first
// load of each scene in the process is reported apart (counter `first_ms`), since whatever a scene
// builds from fixed data is built then and reused after.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "engine/engine.h"
#include "match_scene_bench.h"
#include "session/game.h"
#include "session/game_catalogue.h"

namespace {

void BM_SceneLoad(benchmark::State& state, Game::game game, const char* mode) {
  const GameInfo& info = GameInfoOf(game);
  engine::Engine e;
  if (!match_bench::BootForMatch(state, e, info, mode)) return;
  const std::string scene(info.scene);
  const auto t0 = std::chrono::steady_clock::now();
  const bool loaded = e.LoadSceneImmediately(scene);
  e.RunFrame(1.0 / 60.0, {});
  const auto t1 = std::chrono::steady_clock::now();
  if (!loaded) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (auto _ : state) {
    e.LoadSceneImmediately(scene);
    // The frame after a load is where the new scene's components start.
    e.RunFrame(1.0 / 60.0, {});
  }
  // The library runs a benchmark more than once; only the process's first load is a first load.
  static std::map<std::string, double> firstMs;
  firstMs.try_emplace(scene, std::chrono::duration<double, std::milli>(t1 - t0).count());
  state.counters["first_ms"] = firstMs[scene];
  state.SetLabel(std::string(info.name) + " " + mode);
}

}  // namespace

int main(int argc, char** argv) {
  return match_bench::RunForEveryMatchScene(argc, argv, "BM_SceneLoad", BM_SceneLoad,
                                            benchmark::kMillisecond);
}

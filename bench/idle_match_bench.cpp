// Cost of one headless frame of every registered match scene, in both modes, when nobody touches
// anything: the frames a scripted `wait 45` plays, countdown included, as the headless tools run
// them. Each 45 s of frames starts from a fresh scene load made outside the timed part, so the
// figure is the average frame of such a run (`one_match` in tools/perf_figures.py) without the
// process start and the scene load.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "match_scene_bench.h"
#include "session/game.h"
#include "session/game_catalogue.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kRunFrames = 60 * 45;

void BM_IdleMatchFrame(benchmark::State& state, Game::game game, const char* mode) {
  const GameInfo& info = GameInfoOf(game);
  engine::Engine e;
  if (!match_bench::BootForMatch(state, e, info, mode)) return;
  e.LoadSceneImmediately(std::string(info.scene));
  int64_t frame = 0;
  for (auto _ : state) {
    e.RunFrame(kFrame, {});
    if (++frame < kRunFrames) continue;
    state.PauseTiming();
    e.LoadSceneImmediately(std::string(info.scene));
    frame = 0;
    state.ResumeTiming();
  }
  state.SetLabel(std::string(info.name) + " " + mode);
}

}  // namespace

int main(int argc, char** argv) {
  return match_bench::RunForEveryMatchScene(argc, argv, "BM_IdleMatchFrame", BM_IdleMatchFrame,
                                            benchmark::kMicrosecond);
}

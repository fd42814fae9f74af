// Cost of one headless frame of a busy Jump Rope match (logic, physics, UI; no drawing): sets at
// the top speed, the CPU tapping player 2's lanes and player 1's lanes full of jumps.
#include <benchmark/benchmark.h>

#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "games/jumprope/ctrl_game_jump_rope.h"
#include "session/boot.h"

namespace {

void BM_JumpRopeMatchFrame(benchmark::State& state) {
  engine::Engine e(engine::EngineSettings{.seed = 3, .systemLanguage = "English"});
  e.events().echoErrors = false;
  engine::AppOptions options;
  options.headless = true;
  options.mode = "solo";
  options.difficulty = "dificil";
  if (!BootGame(e, options)) {
    state.SkipWithError("boot failed");
    return;
  }
  e.prefs().SetInt("tutorial_JumpRope", 1);
  e.LoadSceneImmediately("JumpRope");
  for (int i = 0; i < 60 * 5; ++i) e.RunFrame(1.0 / 60.0, {});
  Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
  if (!game || !game->iniciado) {
    state.SkipWithError("the match did not start");
    return;
  }
  game->puntosGanar = 1 << 30;
  game->fAceleracion = Ctrl_gameJumpRope::kAceleracionMax;
  for (int i = 0; i < 60 * 5; ++i) e.RunFrame(1.0 / 60.0, {});
  for (auto _ : state) {
    e.RunFrame(1.0 / 60.0, {});
  }
}
BENCHMARK(BM_JumpRopeMatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of one headless frame of a busy Tug of War match (logic, physics, UI; headless frames
// draw nothing): both players pull every few frames, so pushes overlap, the teams lean and the
// tier bursts and words play, with the arrows sweeping at full speed.
#include <benchmark/benchmark.h>

#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "games/tugwar/ctrl_fuerza_tug_war.h"
#include "games/tugwar/ctrl_game_tug_war.h"
#include "session/boot.h"

namespace {

void BM_TugWarMatchFrame(benchmark::State& state) {
  engine::Engine e(engine::EngineSettings{.seed = 5, .systemLanguage = "English"});
  e.events().echoErrors = false;
  e.prefs().ApplyOverride("tutorial_TugWar=1");
  engine::AppOptions options;
  options.mode = "players2";
  if (!BootGame(e, options) || !e.LoadSceneImmediately("TugWar")) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (int i = 0;
       i < 60 * 10 && !(Ctrl_GameTugWar::Instance && Ctrl_GameTugWar::Instance->iniciado); ++i) {
    e.RunFrame(1.0 / 60.0, {});
  }
  Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance;
  if (!game || !game->iniciado) {
    state.SkipWithError("the countdown never finished");
    return;
  }
  // Endless play: no win lines, arrows at their top speed.
  for (const char* line : {"Meta1", "Meta2"}) e.Find(line)->SetActive(false);
  for (Ctrl_FuerzaTugWar* bar : game->lBarrasMov) bar->velMov = 300.0f;
  int frame = 0;
  for (auto _ : state) {
    if (frame % 5 == 0) {
      const int player = 1 + (frame / 5) % 2;
      game->lBarrasMov[static_cast<size_t>(player - 1)]->clicked = false;
      game->ClickTirar(player);
    }
    e.RunFrame(1.0 / 60.0, {});
    ++frame;
  }
  state.SetLabel("two players pulling every 5 frames");
}
BENCHMARK(BM_TugWarMatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

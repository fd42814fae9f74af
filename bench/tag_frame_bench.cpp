// Cost of one headless frame of a Tag match against the CPU (logic, physics, navigation, UI; no
// rendering): the whole game booted, the countdown over, player 1 running in circles on the stick
// while the CPU runner plans and walks its path every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_system.h"
#include "games/tag/ctrl_game_tag.h"
#include "session/boot.h"

namespace {

void BM_TagMatchFrame(benchmark::State& state) {
  engine::Engine e(engine::EngineSettings{.seed = 3, .systemLanguage = "English"});
  e.events().echoErrors = false;
  e.prefs().ApplyOverride("tutorial_Tag=1");
  engine::AppOptions options;
  options.mode = "solo";
  options.difficulty = "dificil";
  if (!BootGame(e, options) || !e.LoadSceneImmediately("Tag")) {
    state.SkipWithError("the Tag scene did not load");
    return;
  }
  for (int i = 0; i < 60 * 5; ++i) e.RunFrame(1.0 / 60.0, {});
  Ctrl_GameTag* game = Ctrl_GameTag::Instance;
  if (!game || !game->iniciado) {
    state.SkipWithError("the match did not start");
    return;
  }
  game->puntosGanar = 1 << 30;  // keep the match going for as long as the benchmark runs
  using T = engine::InputEvent::Type;
  const engine::Vec2 stick{0.5f, 0.79f};
  e.RunFrame(1.0 / 60.0, {{.type = T::kTouchDown, .finger = 1, .x = stick.x, .y = stick.y}});
  int frame = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(frame++) * 0.02f;
    const std::vector<engine::InputEvent> input = {
        {.type = T::kTouchMove, .finger = 1, .x = stick.x + 0.08f * std::cos(a), .y = stick.y + 0.05f * std::sin(a)}};
    e.RunFrame(1.0 / 60.0, input);
  }
  state.SetLabel("solo, hard CPU, both runners moving");
}
BENCHMARK(BM_TagMatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

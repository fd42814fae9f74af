// Cost of drawing one frame of the real scenes into a 540×960 software target, the slowest
// renderer the game meets (screenshots); a window's accelerated renderer is faster still. The
// first draw of each size rasterises sprites and text, so the loop measures the steady state.
#include <benchmark/benchmark.h>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"

namespace {

void RenderScene(benchmark::State& state, const char* scene, const char* mode) {
  engine::Engine e;
  engine::AppOptions options;
  options.mode = mode;
  if (!BootGame(e, options)) {
    state.SkipWithError("boot failed");
    return;
  }
  e.prefs().SetInt("tutorial_GreenRedLight", 1);
  e.LoadSceneImmediately(scene);
  for (int i = 0; i < 300; ++i) e.RunFrame(1.0 / 60.0, {});
  auto target = e.renderer().CreateOffscreen(540, 960);
  if (!target) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  e.Render(target->sdl());
  for (auto _ : state) {
    e.Render(target->sdl());
  }
  // Overdraw: the window's worth of pixels the frame's draws cover (clears not counted).
  state.counters["screens"] = e.renderer().lastDrawStats().Screens();
}

void BM_RenderMenu(benchmark::State& state) {
  RenderScene(state, "Menu", "solo");
}
void BM_RenderRedLightMatch(benchmark::State& state) {
  RenderScene(state, "RedLightGreenLight", "players2");
}
BENCHMARK(BM_RenderMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderRedLightMatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

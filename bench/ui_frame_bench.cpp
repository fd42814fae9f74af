// Cost of the UI in a headless frame: 100 buttons in ten panels, idle, with a held finger, and
// with a fresh tap every frame (the hit test runs on each touch-down). Target: well under
// 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

struct HundredButtons {
  HundredButtons() : e(EngineSettings{.windowWidth = 540, .windowHeight = 960}) {
    Canvas* canvas = CreateCanvas(e);
    for (int row = 0; row < 10; ++row) {
      GameObject* panel = CreateUIObject(e, "Row" + std::to_string(row), canvas->gameObject());
      panel->AddComponent<CanvasGroup>();
      for (int col = 0; col < 10; ++col) {
        std::string id = "b." + std::to_string(row * 10 + col);
        CreateButton(e, id, *panel,
                     {.id = id,
                      .rect = RectSettings::At({0, 0}, {col * 108.0f, row * 192.0f}, {100, 180}),
                      .label = id,
                      .onClick = [this] { ++clicks; }});
      }
    }
  }
  void Frame(const std::vector<InputEvent>& input = {}) { e.RunFrame(1.0 / 60.0, input); }

  Engine e;
  int clicks = 0;
};

void BM_IdleFrame(benchmark::State& state) {
  HundredButtons scene;
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_IdleFrame);

void BM_FrameWithAHeldFinger(benchmark::State& state) {
  HundredButtons scene;
  // Held on the bottom-right button: the last one tried, so the hit test is at its worst.
  scene.Frame({{.type = InputEvent::Type::kTouchDown, .finger = 1, .x = 0.99f, .y = 0.99f}});
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_FrameWithAHeldFinger);

void BM_FrameWithATapEveryFrame(benchmark::State& state) {
  HundredButtons scene;
  bool down = false;
  for (auto _ : state) {
    down = !down;
    InputEvent::Type type = down ? InputEvent::Type::kTouchDown : InputEvent::Type::kTouchUp;
    scene.Frame({{.type = type, .finger = 1, .x = 0.03f, .y = 0.01f}});
  }
  benchmark::DoNotOptimize(scene.clicks);
}
BENCHMARK(BM_FrameWithATapEveryFrame);

void BM_SelectableAtMiss(benchmark::State& state) {
  HundredButtons scene;
  Vec2 corner = scene.e.screen().CanvasToScreen({1079, 1919});
  for (auto _ : state) benchmark::DoNotOptimize(scene.e.ui().SelectableAt(corner));
}
BENCHMARK(BM_SelectableAtMiss);

}  // namespace

BENCHMARK_MAIN();

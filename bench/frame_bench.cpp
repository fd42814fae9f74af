// Cost of one headless frame of a busy scene: 200 objects with a small per-frame component, 50
// physics bodies bouncing in a walled box, and 100 UI widgets (labels, images, buttons) on a
// canvas. Headless frames draw nothing (screenshots render on demand), so this is the frame's
// logic: input, starts, physics steps, updates, routines, late updates and the end of frame.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"

namespace {

class Wobble : public engine::Component {
 public:
  float phase = 0.0f;
  void Update() override {
    phase += engine().time().deltaTime();
    transform().localRotation = phase * 30.0f;
  }
};

void BuildBusyScene(engine::Engine& e) {
  for (int i = 0; i < 200; ++i) {
    auto* go = e.CreateObject("Obj" + std::to_string(i));
    go->transform().localPosition = {static_cast<float>(i % 20) * 0.5f,
                                     static_cast<float>(i / 20) * 0.5f};
    go->AddComponent<Wobble>()->phase = static_cast<float>(i);
  }
  const engine::Vec2 walls[4][2] = {
      {{0, -6}, {14, 1}}, {{0, 6}, {14, 1}}, {{-7, 0}, {1, 12}}, {{7, 0}, {1, 12}}};
  for (const auto& w : walls) {
    auto* go = e.CreateObject("Wall");
    go->transform().localPosition = w[0];
    go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::kStatic;
    go->AddComponent<engine::BoxCollider2D>()->size = w[1];
  }
  for (int i = 0; i < 50; ++i) {
    auto* go = e.CreateObject("Ball" + std::to_string(i));
    go->transform().localPosition = {-5.0f + static_cast<float>(i % 10),
                                     -4.0f + static_cast<float>(i / 10) * 1.5f};
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 0.0f;
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->radius = 0.3f;
    circle->bounciness = 0.9f;
    body->SetVelocity({static_cast<float>(i % 7) - 3.0f, static_cast<float>(i % 5) - 2.0f});
  }
  engine::Canvas* canvas = engine::CreateCanvas(e);
  for (int i = 0; i < 100; ++i) {
    const engine::Vec2 at{60.0f + static_cast<float>(i % 10) * 100.0f,
                          100.0f + static_cast<float>(i / 10) * 180.0f};
    const auto rect = engine::RectSettings::At({0, 0}, at, {90.0f, 90.0f});
    if (i % 3 == 0) {
      engine::CreateButton(
          e, "B" + std::to_string(i), canvas->gameObject(),
          {.id = "bench.b" + std::to_string(i), .rect = rect, .label = std::to_string(i)});
    } else if (i % 3 == 1) {
      engine::CreateLabel(e, "L" + std::to_string(i), canvas->gameObject(),
                          {.rect = rect, .text = "Label"});
    } else {
      engine::CreateImage(e, "I" + std::to_string(i), canvas->gameObject(),
                          {.rect = rect, .cornerRadius = 12.0f});
    }
  }
}

void BM_HeadlessFrame(benchmark::State& state) {
  engine::Engine e;
  BuildBusyScene(e);
  e.RunFrame(1.0 / 60.0, {});
  for (auto _ : state) {
    e.RunFrame(1.0 / 60.0, {});
  }
  state.SetLabel("200 objects, 50 bodies, 100 widgets");
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

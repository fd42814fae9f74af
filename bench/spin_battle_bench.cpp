// Cost of one headless Spin Battle match frame (logic, physics, UI; no drawing) while both players
// steer, and of drawing one frame into a 540×960 software target.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/spinbattle/ctrl_game_spin_battle.h"
#include "session/boot.h"

namespace {

using engine::InputEvent;
using engine::Vec2;

/// A two-player match past its countdown, each thumb on its stick.
bool StartMatch(engine::Engine& e) {
  engine::AppOptions options;
  options.mode = "players2";
  e.prefs().SetInt("tutorial_SpinBattle", 1);
  if (!BootGame(e, options) || !e.LoadSceneImmediately("SpinBattle")) return false;
  for (int i = 0; i < 60 * 5; ++i) e.RunFrame(1.0 / 60.0, {});
  Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
  if (!game || !game->iniciado) return false;
  // The match must outlast the measurement (points keep coming, the result never does).
  game->puntosGanar = 1 << 30;
  std::vector<InputEvent> down;
  for (int player = 0; player < 2; ++player) {
    const std::optional<engine::Rect> rect = e.ui().ScreenRect(game->lJoysticks[static_cast<size_t>(player)]->gameObject());
    if (!rect) return false;
    const Vec2 f = e.screen().ScreenToWindowFraction(rect->Center());
    down.push_back({.type = InputEvent::Type::kTouchDown, .finger = player + 1, .x = f.x, .y = f.y});
  }
  e.RunFrame(1.0 / 60.0, down);
  return true;
}

/// Each finger circles its stick's rim, so the tops keep moving and meeting.
std::vector<InputEvent> Steer(engine::Engine& e, int frame) {
  const Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
  std::vector<InputEvent> out;
  for (int player = 0; player < 2; ++player) {
    const Ctrl_JoyStick* stick = game->lJoysticks[static_cast<size_t>(player)];
    const Vec2 centre = e.ui().ScreenRect(stick->gameObject())->Center();
    const float angle = frame * 0.05f + player * 3.0f;
    const Vec2 at = centre + Vec2{std::cos(angle), std::sin(angle)} * 60.0f;
    const Vec2 f = e.screen().ScreenToWindowFraction(at);
    out.push_back({.type = InputEvent::Type::kTouchMove, .finger = player + 1, .x = f.x, .y = f.y});
  }
  return out;
}

void BM_SpinBattleMatchFrame(benchmark::State& state) {
  engine::Engine e;
  if (!StartMatch(e)) {
    state.SkipWithError("the match did not start");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    e.RunFrame(1.0 / 60.0, Steer(e, frame++));
  }
  state.SetLabel("two players steering");
}
BENCHMARK(BM_SpinBattleMatchFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderSpinBattleMatch(benchmark::State& state) {
  engine::Engine e;
  if (!StartMatch(e)) {
    state.SkipWithError("the match did not start");
    return;
  }
  for (int i = 0; i < 60; ++i) e.RunFrame(1.0 / 60.0, Steer(e, i));
  auto target = e.renderer().CreateOffscreen(540, 960);
  if (!target) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  e.Render(target->sdl());
  for (auto _ : state) {
    e.Render(target->sdl());
  }
}
BENCHMARK(BM_RenderSpinBattleMatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

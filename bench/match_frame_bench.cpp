// Cost of one busy headless frame of every registered match scene, in both modes: the real game
// booted as the app boots it, the tutorial already seen, the countdown over, and every control of
// the game pressed, dragged and released in turn while the CPU (against the CPU) plays. Headless
// frames draw nothing, so this is the match's logic, physics and UI. A match that ends is started
// again outside the timed part, so the loop always measures play; so is one the presses never end
// after three minutes of play (more than twice as long as matches last), so that what piles up in
// an endless match (Tag's boots) does not make the figure depend on how long the bench runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "match_scene_bench.h"
#include "session/game.h"
#include "session/game_catalogue.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kLongestMatchFrames = 60 * 180;

/// The centres of the game's visible controls, as window fractions.
std::vector<engine::Vec2> ControlCentres(engine::Engine& e, const GameInfo& info) {
  std::vector<engine::Vec2> out;
  const std::string prefix = std::string(info.idPrefix) + ".";
  for (const auto& w : e.ui().Dump()) {
    if (w.value("id", "").rfind(prefix, 0) != 0) continue;
    const auto& r = w["rect"];
    const engine::Vec2 centre{r[0].get<float>() + r[2].get<float>() * 0.5f,
                              r[1].get<float>() + r[3].get<float>() * 0.5f};
    out.push_back(e.screen().ScreenToWindowFraction(centre));
  }
  return out;
}

/// Loads the scene and plays through its countdown.
void StartMatch(engine::Engine& e, const GameInfo& info) {
  e.LoadSceneImmediately(std::string(info.scene));
  for (int i = 0; i < 60 * 4; ++i) e.RunFrame(kFrame, {});
}

void BM_MatchFrame(benchmark::State& state, Game::game game, const char* mode) {
  const GameInfo& info = GameInfoOf(game);
  engine::Engine e;
  if (!match_bench::BootForMatch(state, e, info, mode)) return;
  StartMatch(e, info);
  const std::vector<engine::Vec2> controls = ControlCentres(e, info);
  if (controls.empty()) {
    state.SkipWithError("the scene shows no controls");
    return;
  }

  // A press of 12 frames on each control in turn: down, a drag across it, up.
  using T = engine::InputEvent::Type;
  int64_t frame = 0;
  // The match is looked up once per scene load, not in every timed frame.
  const Game* running = nullptr;
  e.AddSceneLoadedListener([&running](const std::string&) { running = nullptr; });
  for (auto _ : state) {
    const engine::Vec2 at = controls[static_cast<size_t>(frame / 12) % controls.size()];
    const int64_t step = frame % 12;
    const float dx = 0.004f * static_cast<float>(step);
    std::vector<engine::InputEvent> input;
    if (step == 0)
      input.push_back({.type = T::kTouchDown, .finger = 3, .x = at.x, .y = at.y});
    else if (step == 11)
      input.push_back({.type = T::kTouchUp, .finger = 3, .x = at.x + dx, .y = at.y});
    else
      input.push_back({.type = T::kTouchMove, .finger = 3, .x = at.x + dx, .y = at.y - dx});
    e.RunFrame(kFrame, input);
    ++frame;
    if (!running) running = e.FindObjectOfType<Game>();
    if (!running || running->terminado() || frame >= kLongestMatchFrames) {
      state.PauseTiming();
      StartMatch(e, info);
      frame = 0;
      state.ResumeTiming();
    }
  }
  state.SetLabel(std::string(info.name) + " " + mode);
}

}  // namespace

int main(int argc, char** argv) {
  return match_bench::RunForEveryMatchScene(argc, argv, "BM_MatchFrame", BM_MatchFrame,
                                            benchmark::kMicrosecond);
}

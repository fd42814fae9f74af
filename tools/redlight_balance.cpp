// Balance of Red Light, Green Light, headless and seeded. For each CPU difficulty it reports how
// long the CPU alone takes to finish, how often it faults per red phase, and how it fares against
// a scripted player who taps at 6 steps per second, stops 0.25 s after the warning blink starts
// and resumes 0.25 s after green.
//
//   recess_redlight_balance [--matches N] [--seed S]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "session/boot.h"
#include "tools/balance_harness.h"
#include "tools/red_light_bot.h"

namespace {

struct MatchOutcome {
  int winner = -1;       // 0 draw, 1, 2; -1 when the match did not end in time
  double seconds = 0.0;  // game time from the end of the countdown to the result
  int reds = 0;          // changes to red while playing
  int cpuFaults = 0;
  int playerTaps = 0;
};

MatchOutcome PlayMatch(const char* difficulty, uint64_t seed, bool withPlayer) {
  engine::Engine e(engine::EngineSettings{.seed = seed, .systemLanguage = "English"});
  e.events().echoErrors = false;
  e.prefs().ApplyOverride("tutorial_GreenRedLight=1");
  engine::AppOptions options;
  options.mode = "solo";
  options.difficulty = difficulty;
  MatchOutcome out;
  if (!BootGame(e, options) || !e.LoadSceneImmediately("RedLightGreenLight")) return out;
  std::optional<double> startedAt;
  int faults = 0;
  int reds = 0;
  bool ended = false;
  const int handle = e.events().AddObserver([&](const engine::Json& ev) {
    const std::string kind = ev.value("kind", "");
    if (kind == "sound" && startedAt && !ended) {
      if (ev["clip"] == "audio_falta") ++faults;
      if (ev["clip"] == "audio_luzRoja") ++reds;
    }
    if (kind == "result") {
      ended = true;
      out.winner = ev["winner"].get<int>();
      out.seconds = ev["gt"].get<double>() - startedAt.value_or(0.0);
    }
  });
  std::unique_ptr<RedLightBot> bot;
  if (withPlayer) bot = std::make_unique<RedLightBot>(e, RedLightBotSettings{.player = 1});
  for (int frame = 0; frame < 60 * 300 && !ended; ++frame) {
    std::vector<engine::InputEvent> events;
    if (bot) bot->BeforeFrame(events);
    e.RunFrame(1.0 / 60.0, events);
    if (!startedAt && Ctrl_GameGreenRedLight::Instance &&
        Ctrl_GameGreenRedLight::Instance->iniciado) {
      startedAt = e.time().time();
    }
  }
  e.events().RemoveObserver(handle);
  out.reds = reds;
  out.cpuFaults = faults;
  out.playerTaps = bot ? bot->taps : 0;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<balance::Options> options = balance::ParseOptions(argc, argv);
  if (!options) return 2;
  const int matches = options->matches;
  const uint64_t seed = options->seed;
  std::printf("Red Light, Green Light balance: %d seeded matches per row, seeds %llu..%llu\n\n",
              matches, static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(seed + matches - 1));
  std::printf("%-8s | %-26s | %-16s | %-36s\n", "CPU", "CPU alone: finish s (min-max)",
              "faults per red", "vs 6 steps/s player: P wins/draws/CPU wins, mean s");
  for (const char* difficulty : {"facil", "normal", "dificil"}) {
    double aloneSum = 0.0, aloneMin = 1e9, aloneMax = 0.0;
    int reds = 0, faults = 0, unfinished = 0;
    int wins = 0, draws = 0, losses = 0;
    double vsSum = 0.0;
    for (int m = 0; m < matches; ++m) {
      const MatchOutcome alone = PlayMatch(difficulty, seed + static_cast<uint64_t>(m), false);
      if (alone.winner < 0) {
        ++unfinished;
      } else {
        aloneSum += alone.seconds;
        aloneMin = std::min(aloneMin, alone.seconds);
        aloneMax = std::max(aloneMax, alone.seconds);
      }
      reds += alone.reds;
      faults += alone.cpuFaults;
      const MatchOutcome vs = PlayMatch(difficulty, seed + static_cast<uint64_t>(m), true);
      if (vs.winner == 1) ++wins;
      if (vs.winner == 0) ++draws;
      if (vs.winner == 2) ++losses;
      if (vs.winner < 0) ++unfinished;
      vsSum += vs.seconds;
    }
    const int finished = matches - unfinished;
    char alone[64];
    std::snprintf(alone, sizeof alone, "%.1f (%.1f-%.1f)", finished ? aloneSum / finished : 0.0,
                  aloneMin, aloneMax);
    char vs[64];
    std::snprintf(vs, sizeof vs, "%d / %d / %d, %.1f", wins, draws, losses, vsSum / matches);
    std::printf("%-8s | %-26s | %-16.3f | %-36s\n", difficulty, alone,
                reds ? static_cast<double>(faults) / reds : 0.0, vs);
    if (unfinished) std::printf("         (%d matches did not finish within 300 s)\n", unfinished);
  }
  return 0;
}

/*
 * Runs seeded matches without a display and turns their results into a Markdown table. RunVsCpu
 * parses the arguments, then for each difficulty plays one PlayMatch per seed and adds the result
 * to a Tally. PlayMatch owns its engine for the length of a match: an event observer fills in the
 * result while the frame loop feeds it the player's input. The touch helpers and PlayerRandom
 * serve the scripted players and keep no state in common with the match loop.
 */
#include "tools/balance_harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "session/boot.h"
#include "session/game.h"

namespace balance {

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  bool ok = true;
  for (int i = 1; i < argc && ok; ++i) {
    char* end = nullptr;
    if (std::strcmp(argv[i], "--matches") == 0 && i + 1 < argc) {
      const long n = std::strtol(argv[++i], &end, 10);
      // The range is tested on the long, before the cast to int. An empty argument parses as 0 and
      // is refused by n >= 1, and "20x" is refused because parsing stops at the x.
      ok = *end == '\0' && n >= 1 && n <= 100000;
      o.matches = static_cast<int>(n);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      const char* text = argv[++i];
      o.seed = std::strtoull(text, &end, 10);
      // The first character must be a digit because strtoull also accepts a sign and would turn
      // "-1" into a huge seed.
      ok = *text >= '0' && *text <= '9' && *end == '\0';
    } else {
      // Also reached when a known flag comes last with no value after it.
      ok = false;
    }
  }
  if (ok) return o;
  std::fprintf(stderr, "usage: %s [--matches N (1-100000, default 200)] [--seed S (default 1)]\n",
               argv[0]);
  return std::nullopt;
}

MatchResult PlayMatch(
    const MatchSetup& setup, const std::function<Player(engine::Engine&)>& makePlayer,
    const std::function<void(engine::Engine&, const std::string&, const std::string&)>& observe) {
  engine::Engine e(engine::EngineSettings{.seed = setup.seed, .systemLanguage = "English"});
  e.events().echoErrors = false;
  MatchResult out;
  engine::AppOptions options;
  options.headless = true;
  options.mode = setup.mode;
  options.difficulty = setup.difficulty;
  for (const std::string& p : setup.prefs) e.prefs().ApplyOverride(p);
  // The result still has winner -1 here, so a scene that fails to start is tallied as unfinished.
  if (!BootGame(e, options) || !e.LoadSceneImmediately(setup.scene)) {
    std::fprintf(stderr, "balance: cannot start scene %s\n", setup.scene.c_str());
    return out;
  }
  Game* game = nullptr;
  std::optional<double> startedAt;
  bool ended = false;
  // The lambda writes to this function's locals by reference, so it is removed before they go out
  // of scope.
  const int handle = e.events().AddObserver([&](const engine::Json& ev) {
    const std::string kind = ev.value("kind", "");
    if (observe) observe(e, kind, ev.dump());
    if (kind == "score") {
      out.p1 = ev.value("p1", 0);
      out.p2 = ev.value("p2", 0);
    }
    // Only the first result counts; a later one in the same frame can't overwrite the winner or
    // the time.
    if (kind == "result" && !ended) {
      ended = true;
      out.winner = ev["winner"].get<int>();
      out.seconds = ev["gt"].get<double>() - startedAt.value_or(0.0);
    }
  });
  Player player;
  // Caps the loop even if the match never starts: the default 300 s plus 30 s of slack gives 19800
  // frames.
  const int maxFrames = static_cast<int>((setup.maxSeconds + 30.0) * 60.0);
  for (int frame = 0; frame < maxFrames && !ended; ++frame) {
    std::vector<engine::InputEvent> events;
    if (player) player(e, events);
    e.RunFrame(1.0 / 60.0, events);
    // The search runs after the frame and stops once it succeeds, so makePlayer is called at most
    // once and the player's first input goes into the following frame.
    if (!game) {
      game = e.FindObjectOfType<Game>();
      if (game && makePlayer) player = makePlayer(e);
    }
    // The clock starts at the first frame that ends with iniciado set, which keeps the time before
    // it out of both the match length and the maxSeconds limit.
    if (!startedAt && game && game->iniciado) startedAt = e.time().time();
    if (startedAt && e.time().time() - *startedAt > setup.maxSeconds) break;
  }
  e.events().RemoveObserver(handle);
  if (!ended) out.winner = -1;
  return out;
}

// Unfinished matches add nothing to secondsSum or finished, so the mean covers decided and drawn
// matches only.
void Tally::Add(const MatchResult& r) {
  if (r.winner < 0) {
    ++unfinished;
    return;
  }
  if (r.winner == 1) ++wins;
  if (r.winner == 0) ++draws;
  if (r.winner == 2) ++losses;
  secondsSum += r.seconds;
  ++finished;
}

int RunVsCpu(int argc, char** argv, const VsCpuSettings& s) {
  const std::optional<Options> o = ParseOptions(argc, argv);
  if (!o) return 2;
  std::printf("%s balance: %d seeded matches per difficulty, seeds %llu..%llu\n", s.title.c_str(),
              o->matches, static_cast<unsigned long long>(o->seed),
              static_cast<unsigned long long>(o->seed + static_cast<uint64_t>(o->matches) - 1));
  std::printf("Reference player: %s\n\n", s.player.c_str());
  std::printf("| CPU | player wins | draws | CPU wins | unfinished | mean match s |\n");
  std::printf("| --- | --- | --- | --- | --- | --- |\n");
  for (const char* difficulty : {"facil", "normal", "dificil"}) {
    Tally tally;
    for (int m = 0; m < o->matches; ++m) {
      // Every difficulty replays the same seeds, so the rows differ by difficulty and not by the
      // seeds drawn: seed 1 with 200 matches uses 1 to 200 each time.
      const uint64_t seed = o->seed + static_cast<uint64_t>(m);
      MatchSetup setup{.scene = s.scene,
                       .mode = "solo",
                       .difficulty = difficulty,
                       .seed = seed,
                       .prefs = {"tutorial_" + s.game + "=1"}};
      const auto make = [&s, seed](engine::Engine& e) {
        return s.makePlayer ? s.makePlayer(e, seed) : Player{};
      };
      tally.Add(PlayMatch(setup, make));
    }
    std::printf("| %s | %d | %d | %d | %d | %.1f |\n", difficulty, tally.wins, tally.draws,
                tally.losses, tally.unfinished, tally.MeanSeconds());
    // Shows each row as soon as its difficulty is done, even when the output is piped.
    std::fflush(stdout);
  }
  return 0;
}

engine::Vec2 ButtonFraction(engine::Engine& engine, const engine::Button& button) {
  return engine.screen().ScreenToWindowFraction(engine.ui().ScreenCenter(button));
}

engine::Vec2 CanvasFraction(engine::Engine& engine, engine::Vec2 canvasPoint) {
  return engine.screen().ScreenToWindowFraction(engine.screen().CanvasToScreen(canvasPoint));
}

engine::InputEvent TouchDown(int64_t finger, engine::Vec2 f) {
  return {.type = engine::InputEvent::Type::kTouchDown, .finger = finger, .x = f.x, .y = f.y};
}
engine::InputEvent TouchMove(int64_t finger, engine::Vec2 f) {
  return {.type = engine::InputEvent::Type::kTouchMove, .finger = finger, .x = f.x, .y = f.y};
}
engine::InputEvent TouchUp(int64_t finger, engine::Vec2 f) {
  return {.type = engine::InputEvent::Type::kTouchUp, .finger = finger, .x = f.x, .y = f.y};
}

namespace {
// splitmix64's output function: small, fast and the same on every platform.
uint64_t Scramble(uint64_t z) {
  // Each xor-shift and each multiplication by an odd constant can be undone, so different inputs
  // never give the same output.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

// A stream begins at its seed run through the mixer: the generator's counter moves by one fixed
// step a draw, so seeds a few steps apart would otherwise give one stream shifted by a few draws.
PlayerRandom::PlayerRandom(uint64_t seed) : state_(Scramble(seed ^ 0x243F6A8885A308D3ull)) {}

uint64_t PlayerRandom::Next() {
  // The step is odd, so the counter passes through all 2^64 values before it repeats.
  return Scramble(state_ += 0x9E3779B97F4A7C15ull);
}

double PlayerRandom::Uniform() {
  // Keeps the top 53 bits, as many as a double holds exactly; the largest result is 1 - 2^-53, so
  // 1.0 is never returned.
  return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

// Each call takes two draws from the stream, so adding or removing a call shifts every later draw
// of that player.
double PlayerRandom::Normal(double mean, double sd) {
  // Box-Muller with the first of the pair; u1 kept away from 0.
  const double u1 = 1.0 - Uniform();
  const double u2 = Uniform();
  return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace balance

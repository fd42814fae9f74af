// Balance of Tug of War, headless and seeded: per CPU difficulty, the CPU against a scripted
// player who taps player 1's pull button once per sweep, aiming at the moment the arrow crosses
// the centre, with a human timing error; then two such players against each other, for the
// length of a match between two people.
//
//   recess_tugwar_balance [--matches N] [--seed S]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "games/tugwar/ctrl_fuerza_tug_war.h"
#include "games/tugwar/ctrl_game_tug_war.h"
#include "tools/balance_harness.h"

namespace {

/// How the reference player times a tap.
struct TimingSettings {
  /// Mean and standard deviation of a tap's offset from the arrow's centre crossing, seconds
  /// (positive = late).
  double meanOffset = 0.02;
  double sdOffset = 0.05;
};

/// Watches one player's arrow as a person would (where it is, which way and how fast it goes) and
/// plans one tap per sweep: a touch on the pull button that lifts at the planned moment.
class TugWarReference {
 public:
  TugWarReference(int player, uint64_t seed, TimingSettings settings)
      : player_(player), random_(seed), s_(settings) {}

  void BeforeFrame(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    const int64_t finger = 100 + player_;
    if (lifting_) {
      events.push_back(balance::TouchUp(finger, at_));
      lifting_ = false;
      return;
    }
    Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance;
    if (!game || !game->iniciado || game->terminado()) return;
    const Ctrl_FuerzaTugWar* bar = game->lBarrasMov[static_cast<size_t>(player_ - 1)];
    const double now = e.time().time();
    if (bar->rebotes() != sweep_) {
      // A new sweep: the arrow leaves a bound (or stands at its start) and heads for the centre.
      sweep_ = bar->rebotes();
      const float x = bar->goFlecha->transform().localPosition.x;
      const double toCentre = -x * static_cast<float>(bar->iDir) / bar->velMov;
      tapAt_ = now + std::max(0.0, toCentre) + random_.Normal(s_.meanOffset, s_.sdOffset);
      tapped_ = false;
    }
    // The touch goes down a frame early, so the tap (on the lift) comes at the planned moment.
    if (tapped_ || now + 1.0 / 60.0 < tapAt_) return;
    engine::Button* button = e.ui().FindButton("tugwar.p" + std::to_string(player_) + ".pull");
    if (!button) return;
    at_ = balance::ButtonFraction(e, *button);
    events.push_back(balance::TouchDown(finger, at_));
    lifting_ = true;
    tapped_ = true;
  }

 private:
  int player_;
  balance::PlayerRandom random_;
  TimingSettings s_;
  int sweep_ = -1;
  double tapAt_ = 0.0;
  bool tapped_ = true;
  bool lifting_ = false;
  engine::Vec2 at_{};
};

balance::Player MakePlayers(uint64_t seed, bool both) {
  auto p1 = std::make_shared<TugWarReference>(1, seed, TimingSettings{});
  std::shared_ptr<TugWarReference> p2;
  if (both) p2 = std::make_shared<TugWarReference>(2, seed * 7919u + 13u, TimingSettings{});
  return [p1, p2](engine::Engine& e, std::vector<engine::InputEvent>& events) {
    p1->BeforeFrame(e, events);
    if (p2) p2->BeforeFrame(e, events);
  };
}

}  // namespace

int main(int argc, char** argv) {
  const int code = balance::RunVsCpu(
      argc, argv,
      {.title = "Tug of War",
       .scene = "TugWar",
       .game = "TugWar",
       .player =
           "taps once per sweep, aiming at the arrow's centre crossing, N(+0.02 s, 0.05 s) off it",
       .makePlayer = [](engine::Engine&, uint64_t seed) { return MakePlayers(seed, false); }});
  if (code != 0) return code;
  // Two reference players: how long a match between two people who tap well lasts.
  const balance::Options options = *balance::ParseOptions(argc, argv);
  balance::Tally tally;
  for (int m = 0; m < options.matches; ++m) {
    const uint64_t seed = options.seed + static_cast<uint64_t>(m);
    tally.Add(balance::PlayMatch(
        {.scene = "TugWar", .mode = "players2", .seed = seed, .prefs = {"tutorial_TugWar=1"}},
        [seed](engine::Engine&) { return MakePlayers(seed, true); }));
  }
  std::printf(
      "\nTwo reference players: player 1 wins %d, draws %d, player 2 wins %d, unfinished %d, mean "
      "match %.1f s\n",
      tally.wins, tally.draws, tally.losses, tally.unfinished, tally.MeanSeconds());
  return 0;
}

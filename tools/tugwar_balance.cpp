// Balance of Tug of War, headless and seeded: the three reference people against every CPU
// difficulty, two equal people against each other and an idle player (balance::RunPeople), then a
// first-timer who mashes the pull button without looking at the arrow.
//
// A person watches their arrow: when it leaves a bound they aim their tap at the moment it will
// cross the centre, off that moment by their timing error. A sweep shorter than their reaction
// time is caught late: the tap comes no sooner than their reaction time after the bounce.
//
//   recess_tugwar_balance [--matches N] [--seed S] [--jobs J]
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

/// One person on one side: a tap aimed at each centre crossing, or (`mash`) taps at the person's
/// sustained rate whatever the arrow does.
class TugWarPerson {
 public:
  TugWarPerson(int side, uint64_t seed, const balance::Person& person, bool mash)
      : side_(side), random_(seed), person_(person), mash_(mash) {}

  void BeforeFrame(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    const int64_t finger = 100 + side_;
    if (lifting_) {
      events.push_back(balance::TouchUp(finger, at_));
      lifting_ = false;
      return;
    }
    Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance;
    if (!game || !game->iniciado || game->terminado()) return;
    const Ctrl_FuerzaTugWar* bar = game->lBarrasMov[static_cast<size_t>(side_ - 1)];
    const double now = e.time().time();
    if (mash_) {
      if (now < tapAt_) return;
      tapAt_ = now + 1.0 / person_.tapsPerSecond;
    } else {
      if (bar->rebotes() != sweep_) {
        // A new sweep: the arrow leaves a bound (or stands at its start) and heads for the centre.
        sweep_ = bar->rebotes();
        const float x = bar->goFlecha->transform().localPosition.x;
        const double toCentre =
            std::max(0.0, static_cast<double>(-x * static_cast<float>(bar->iDir) / bar->velMov));
        tapAt_ = now + std::max(toCentre, person_.reactionSeconds) +
                 random_.Normal(0.0, person_.timingSdSeconds);
        tapped_ = false;
      }
      // The touch goes down a frame early, so the tap (on the lift) comes at the planned moment.
      if (tapped_ || now + 1.0 / 60.0 < tapAt_) return;
      tapped_ = true;
    }
    engine::Button* button = e.ui().FindButton("tugwar.p" + std::to_string(side_) + ".pull");
    if (!button) return;
    at_ = balance::ButtonFraction(e, *button);
    events.push_back(balance::TouchDown(finger, at_));
    lifting_ = true;
  }

 private:
  int side_;
  balance::PlayerRandom random_;
  balance::Person person_;
  bool mash_;
  int sweep_ = -1;
  double tapAt_ = 0.0;
  bool tapped_ = true;
  bool lifting_ = false;
  engine::Vec2 at_{};
};

balance::Player MakePerson(uint64_t seed, const balance::Person& person, int side, bool mash) {
  auto p = std::make_shared<TugWarPerson>(side, seed, person, mash);
  return [p](engine::Engine& e, std::vector<engine::InputEvent>& events) {
    p->BeforeFrame(e, events);
  };
}

}  // namespace

int main(int argc, char** argv) {
  const int code = balance::RunPeople(
      argc, argv,
      {.title = "Tug of War",
       .game = Game::game::TugWar,
       .player = "taps once per sweep, aiming at the arrow's centre crossing (no sooner than the "
                 "person's reaction time after the bounce), off it by the person's timing error",
       .makePlayer = [](engine::Engine&, uint64_t seed, const balance::Person& person, int side) {
         return MakePerson(seed, person, side, false);
       }});
  if (code == 2) return code;
  // A first-timer who has not yet seen what the arrow is for: taps at their sustained rate.
  const balance::Options o = balance::ParsePeopleOptions(argc, argv)->run;
  const balance::Person& first = balance::People().front();
  std::printf(
      "\n| first-timer mashing %.0f taps/s | CPU | wins | draws | losses | mean s | shortest "
      "s |\n",
      first.tapsPerSecond);
  std::printf("| --- | --- | --- | --- | --- | --- | --- |\n");
  for (const char* difficulty : {"facil", "normal", "dificil"}) {
    balance::Tally tally;
    double shortest = 1e9;
    for (int m = 0; m < o.matches; ++m) {
      const uint64_t seed = o.seed + static_cast<uint64_t>(m);
      const balance::MatchResult r =
          balance::PlayMatch({.game = Game::game::TugWar, .difficulty = difficulty, .seed = seed},
                             [&](engine::Engine&) { return MakePerson(seed, first, 1, true); });
      tally.Add(r);
      if (r.winner >= 0) shortest = std::min(shortest, r.seconds);
    }
    std::printf("| mashing | %s | %d | %d | %d | %.1f | %.1f |\n", difficulty, tally.wins,
                tally.draws, tally.losses, tally.MeanSeconds(), tally.finished ? shortest : 0.0);
  }
  return code;
}

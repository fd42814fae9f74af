// Balance of Jump Rope, headless and seeded: for each CPU difficulty, the CPU against a scripted
// player who sees every jump of their lanes slide down, taps its lane when its centre should
// meet the button's centre with a human timing error, and now and then lets one through.
//
//   recess_jumprope_balance [--matches N] [--seed S]
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "games/jumprope/ctrl_carril_jump_rope.h"
#include "games/jumprope/ctrl_game_jump_rope.h"
#include "games/jumprope/ctrl_salto_jump_rope.h"
#include "tools/balance_harness.h"

namespace {

/// How a scripted person plays.
struct Style {
  /// Standard deviation of the tap time around the perfect moment, seconds.
  double timingSd = 0.07;
  /// Chance of letting a jump through untapped.
  double skip = 0.03;
};
/// The reference player of the table; the casual one only measures two people's match length.
constexpr Style kReference{};
constexpr Style kCasual{.timingSd = 0.10, .skip = 0.08};

struct PlannedTap {
  double at = 0.0;  // game time of the press
  int lane = 1;
};

class ReferencePlayer {
 public:
  /// Plays player `player`'s lanes (1 or 2).
  ReferencePlayer(uint64_t seed, int player, Style style)
      : random_(seed * 2 + static_cast<uint64_t>(player)), player_(player), style_(style) {}

  void BeforeFrame(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
    if (!game) return;
    // Fingers pressed last frame lift now.
    for (int lane : down_) events.push_back(balance::TouchUp(Finger(lane), Fraction(e, lane)));
    down_.clear();
    const double now = e.time().time();
    // Forget jumps that are gone, so a new one at a reused address counts as new.
    std::map<const void*, bool> live;
    for (Ctrl_CarrilJumpRope* carril : game->Carriles(player_)) {
      for (Ctrl_SaltoJumpRope* salto : carril->lSaltos) {
        if (seen_.count(salto)) live[salto] = true;
      }
    }
    seen_.swap(live);
    for (Ctrl_CarrilJumpRope* carril : game->Carriles(player_)) {
      for (Ctrl_SaltoJumpRope* salto : carril->lSaltos) {
        if (seen_.count(salto)) continue;
        seen_[salto] = true;
        if (random_.Uniform() < style_.skip) continue;
        // Distance still to slide, along the lane (player 2's lanes run the other way on screen).
        const float dy =
            salto->transform().localPosition.y - carril->goBoton->transform().localPosition.y;
        const double arrive = now + dy / salto->fVelocidad;
        plan_.push_back({arrive + random_.Normal(0.0, style_.timingSd), carril->iCalle});
      }
    }
    // A finger presses in the frame whose game time first passes the planned moment.
    const double next = now + e.time().timeScale() / 60.0;
    for (size_t i = 0; i < plan_.size();) {
      if (plan_[i].at <= next && !Pressed(plan_[i].lane)) {
        events.push_back(balance::TouchDown(Finger(plan_[i].lane), Fraction(e, plan_[i].lane)));
        down_.push_back(plan_[i].lane);
        plan_.erase(plan_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }

 private:
  bool Pressed(int lane) const {
    for (int l : down_) {
      if (l == lane) return true;
    }
    return false;
  }
  int64_t Finger(int lane) const { return player_ * 10 + lane; }
  engine::Vec2 Fraction(engine::Engine& e, int lane) const {
    engine::Button* button =
        e.ui().FindButton("jumprope.p" + std::to_string(player_) + ".lane" + std::to_string(lane));
    return button ? balance::ButtonFraction(e, *button) : engine::Vec2{0.5f, 0.5f};
  }

  balance::PlayerRandom random_;
  int player_;
  Style style_;
  std::map<const void*, bool> seen_;
  std::vector<PlannedTap> plan_;
  std::vector<int> down_;
};

/// Mean length of `matches` seeded matches between two scripted people of `style`, seconds.
double TwoPeople(const balance::Options& options, Style style) {
  double sum = 0.0;
  int finished = 0;
  for (int m = 0; m < options.matches; ++m) {
    const uint64_t seed = options.seed + static_cast<uint64_t>(m);
    const balance::MatchResult r = balance::PlayMatch(
        {.scene = "JumpRope", .mode = "players2", .seed = seed, .prefs = {"tutorial_JumpRope=1"}},
        [seed, style](engine::Engine&) {
          auto one = std::make_shared<ReferencePlayer>(seed, 1, style);
          auto two = std::make_shared<ReferencePlayer>(seed, 2, style);
          return balance::Player(
              [one, two](engine::Engine& e, std::vector<engine::InputEvent>& events) {
                one->BeforeFrame(e, events);
                two->BeforeFrame(e, events);
              });
        });
    if (r.winner < 0) continue;
    sum += r.seconds;
    ++finished;
  }
  return finished ? sum / finished : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int code = balance::RunVsCpu(
      argc, argv,
      {.title = "Jump Rope",
       .scene = "JumpRope",
       .game = "JumpRope",
       .player = "sees each jump from where it appears and taps its lane when its centre meets the "
                 "button, timing error normal with sd 0.07 s, lets 3 % of the jumps through",
       .makePlayer = [](engine::Engine&, uint64_t seed) {
         auto player = std::make_shared<ReferencePlayer>(seed, 1, kReference);
         return balance::Player(
             [player](engine::Engine& e, std::vector<engine::InputEvent>& events) {
               player->BeforeFrame(e, events);
             });
       }});
  if (code != 0) return code;
  const std::optional<balance::Options> options = balance::ParseOptions(argc, argv);
  if (!options) return 2;
  std::printf(
      "\nTwo people, %d matches: two reference players %.1f s on average; two casual players "
      "(sd 0.10 s, 8 %% let through) %.1f s.\n",
      options->matches, TwoPeople(*options, kReference), TwoPeople(*options, kCasual));
  return 0;
}

// Balance of Jump Rope, headless and seeded: for each CPU difficulty, the CPU against a scripted
// player who sees every jump of their lanes slide down, taps its lane when its centre should
// meet the button's centre with a human timing error, and now and then lets one through.
//
//   recess_jumprope_balance [--matches N] [--seed S]
#include <cmath>
#include <map>
#include <memory>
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

/// Standard deviation of the tap time around the perfect moment, seconds.
constexpr double kTimingSd = 0.07;
/// Chance that the player lets a jump through untapped.
constexpr double kSkip = 0.03;

struct PlannedTap {
  double at = 0.0;  // game time of the press
  int lane = 1;
};

class ReferencePlayer {
 public:
  explicit ReferencePlayer(uint64_t seed) : random_(seed) {}

  void BeforeFrame(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
    if (!game) return;
    // Fingers pressed last frame lift now.
    for (int lane : down_) {
      events.push_back(balance::TouchUp(lane, Fraction(e, lane)));
    }
    down_.clear();
    const double now = e.time().time();
    // Forget jumps that are gone, so a new one at a reused address counts as new.
    std::map<const void*, bool> live;
    for (Ctrl_CarrilJumpRope* carril : game->lCarrilesP1) {
      for (Ctrl_SaltoJumpRope* salto : carril->lSaltos) {
        if (seen_.count(salto)) live[salto] = true;
      }
    }
    seen_.swap(live);
    for (Ctrl_CarrilJumpRope* carril : game->lCarrilesP1) {
      for (Ctrl_SaltoJumpRope* salto : carril->lSaltos) {
        if (seen_.count(salto)) continue;
        seen_[salto] = true;
        if (random_.Uniform() < kSkip) continue;
        const float dy =
            salto->transform().position().y - carril->goBoton->transform().position().y;
        const double arrive = now + dy / salto->fVelocidad;
        plan_.push_back({arrive + random_.Normal(0.0, kTimingSd), carril->iCalle});
      }
    }
    // A finger presses in the frame whose game time first passes the planned moment.
    const double next = now + e.time().timeScale() / 60.0;
    for (size_t i = 0; i < plan_.size();) {
      if (plan_[i].at <= next && !Pressed(plan_[i].lane)) {
        events.push_back(balance::TouchDown(plan_[i].lane, Fraction(e, plan_[i].lane)));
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
  engine::Vec2 Fraction(engine::Engine& e, int lane) {
    engine::Button* button = e.ui().FindButton("jumprope.p1.lane" + std::to_string(lane));
    return button ? balance::ButtonFraction(e, *button) : engine::Vec2{0.5f, 0.9f};
  }

  balance::PlayerRandom random_;
  std::map<const void*, bool> seen_;
  std::vector<PlannedTap> plan_;
  std::vector<int> down_;
};

}  // namespace

int main(int argc, char** argv) {
  return balance::RunVsCpu(
      argc, argv,
      {.title = "Jump Rope",
       .scene = "JumpRope",
       .game = "JumpRope",
       .player = "sees each jump from where it appears and taps its lane when its centre meets the "
                 "button, "
                 "timing error normal with sd 0.07 s, lets 3 % of the jumps through",
       .makePlayer = [](engine::Engine&, uint64_t seed) {
         auto player = std::make_shared<ReferencePlayer>(seed);
         return balance::Player(
             [player](engine::Engine& e, std::vector<engine::InputEvent>& events) {
               player->BeforeFrame(e, events);
             });
       }});
}

// Balance of Jump Rope, headless and seeded: the three reference people against every CPU
// difficulty, two equal people against each other and an idle player (balance::RunPeople).
//
// A person sees every jump of their lanes from where it appears (it is in sight for 1.7 s at the
// start down to about 0.7 s at top speed, longer than any reaction time) and taps its lane when
// its centre should meet the button's centre, off that moment by their timing error.
//
//   recess_jumprope_balance [--matches N] [--seed S] [--jobs J]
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

struct PlannedTap {
  double at = 0.0;  // game time of the press
  int lane = 1;
};

class ReferencePlayer {
 public:
  /// Plays player `player`'s lanes (1 or 2).
  ReferencePlayer(uint64_t seed, int player, double timingSd)
      : random_(seed), player_(player), timingSd_(timingSd) {}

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
        // Distance still to slide, along the lane (player 2's lanes run the other way on screen).
        const float dy =
            salto->transform().localPosition.y - carril->goBoton->transform().localPosition.y;
        const double arrive = now + dy / salto->fVelocidad;
        plan_.push_back({arrive + random_.Normal(0.0, timingSd_), carril->iCalle});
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
  double timingSd_;
  std::map<const void*, bool> seen_;
  std::vector<PlannedTap> plan_;
  std::vector<int> down_;
};

}  // namespace

int main(int argc, char** argv) {
  return balance::RunPeople(
      argc, argv,
      {.title = "Jump Rope",
       .game = Game::game::JumpRope,
       .player = "sees each jump from where it appears and taps its lane when its centre should "
                 "meet the button's centre, off by the person's timing error",
       .makePlayer = [](engine::Engine&, uint64_t seed, const balance::Person& person,
                        int side) -> balance::Player {
         auto player = std::make_shared<ReferencePlayer>(seed, side, person.timingSdSeconds);
         return [player](engine::Engine& e, std::vector<engine::InputEvent>& events) {
           player->BeforeFrame(e, events);
         };
       }});
}

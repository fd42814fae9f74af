// Balance of Cap Race, headless and seeded: the three reference people against every CPU
// difficulty, two equal people against each other and an idle player (balance::RunPeople).
//
// A person plays their own half: once their cap is ready they take their reaction time (off by
// their timing error) to see it and pick a target, the checkpoint farthest along the track within
// a full shot's reach (6 world units) in a straight line, then drag back for a quarter of a second
// by 50 pixels per world unit (what a full 300-pixel drag carries) and let go. The direction is off
// by their aiming error and the length by the same error read as a share (sd 15 degrees: 26 %).
//
//   recess_caprace_balance [--matches N] [--seed S] [--jobs J]
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "games/caprace/ctrl_chapa.h"
#include "games/caprace/ctrl_game_cap_race.h"
#include "tools/balance_harness.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// World units a person trusts a shot to carry: a full drag (300 pixels, the arrow at its longest)
/// slides a cap about this far, and the arrow shows it, so a person aims as far as the CPU does.
constexpr float kReach = 6.0f;
constexpr float kPixelsPerUnit = 50.0f;
constexpr int kDragFrames = 15;

/// One side's person: waits for a ready cap, then one drag per shot.
class ReferencePlayer {
 public:
  ReferencePlayer(uint64_t seed, const balance::Person& person, int side)
      : random_(seed), person_(person), side_(side) {}

  void BeforeFrame(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
    if (!game || !game->EnJuego() || game->lChapas.empty()) return;
    if (game->lChapas.size() < static_cast<size_t>(side_)) return;
    Ctrl_Chapa* cap = game->lChapas[static_cast<size_t>(side_ - 1)];
    if (dragFrame_ >= 0) {
      Drag(e, events);
      return;
    }
    if (!cap->PuedeApuntar()) {
      waitFrames_ = -1;
      return;
    }
    if (waitFrames_ < 0) {
      const double wait =
          std::max(0.1, random_.Normal(person_.reactionSeconds, person_.timingSdSeconds));
      waitFrames_ = static_cast<int>(wait * 60.0);
    }
    if (waitFrames_-- > 0) return;
    Plan(*game, *cap);
  }

 private:
  void Plan(const Ctrl_GameCapRace& game, const Ctrl_Chapa& cap) {
    const engine::Vec2 at = cap.transform().position();
    const engine::GameObject* target = nullptr;
    for (size_t i = game.lCheckpoints.size(); i-- > 0;) {
      const engine::GameObject* check = game.lCheckpoints[i];
      if ((check->transform().position() - at).Length() <= kReach) target = check;
    }
    // Nothing trusted in reach (knocked far off): a short hop towards the nearest checkpoint.
    if (!target) {
      float best = 1e9f;
      for (const engine::GameObject* check : game.lCheckpoints) {
        const float d = (check->transform().position() - at).Length();
        if (d < best) best = d, target = check;
      }
    }
    if (!target) return;
    const engine::Vec2 to = target->transform().position() - at;
    const double aimSd = person_.aimSdDegrees * kPi / 180.0;
    const float angle = std::atan2(to.y, to.x) + static_cast<float>(random_.Normal(0.0, aimSd));
    const float length = std::min(to.Length(), 6.0f) * kPixelsPerUnit *
                         static_cast<float>(std::max(0.2, random_.Normal(1.0, aimSd)));
    // The drag goes opposite to the shot. Player 1's view is unturned (canvas y points down);
    // player 2's is turned by half a turn.
    const float sign = side_ == 1 ? 1.0f : -1.0f;
    dragTo_ = {From().x - sign * length * std::cos(angle),
               From().y + sign * length * std::sin(angle)};
    dragFrame_ = 0;
  }

  void Drag(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    const int64_t finger = 20 + side_;
    const engine::Vec2 from = From();
    if (dragFrame_ == 0) {
      events.push_back(balance::TouchDown(finger, balance::CanvasFraction(e, from)));
    } else if (dragFrame_ < kDragFrames) {
      const float t = static_cast<float>(dragFrame_) / static_cast<float>(kDragFrames - 1);
      events.push_back(
          balance::TouchMove(finger, balance::CanvasFraction(e, from + (dragTo_ - from) * t)));
    } else {
      events.push_back(balance::TouchUp(finger, balance::CanvasFraction(e, dragTo_)));
      dragFrame_ = -1;
      waitFrames_ = -1;
      return;
    }
    ++dragFrame_;
  }

  /// Where the finger lands: the middle of the lower part of the person's half (player 2's half
  /// is the top one).
  engine::Vec2 From() const {
    return side_ == 1 ? engine::Vec2{540.0f, 1250.0f} : engine::Vec2{540.0f, 670.0f};
  }

  balance::PlayerRandom random_;
  balance::Person person_;
  int side_;
  int waitFrames_ = -1;
  int dragFrame_ = -1;
  engine::Vec2 dragTo_;
};

}  // namespace

int main(int argc, char** argv) {
  return balance::RunPeople(
      argc, argv,
      {.title = "Cap Race",
       .game = Game::game::CapRace,
       .player = "after the person's reaction time aims at the farthest checkpoint within 6 units, "
                 "50 px of drag per unit in 0.25 s; direction off by the aiming error, length by "
                 "the same error as a share",
       .makePlayer = [](engine::Engine&, uint64_t seed, const balance::Person& person,
                        int side) -> balance::Player {
         auto player = std::make_shared<ReferencePlayer>(seed, person, side);
         return [player](engine::Engine& e, std::vector<engine::InputEvent>& events) {
           player->BeforeFrame(e, events);
         };
       }});
}

// Balance of Spin Battle, headless and seeded: the three reference people against every CPU
// difficulty, two equal people against each other and an idle player (balance::RunPeople).
//
// A person keeps a thumb on their stick for the whole match and acts on what they saw one
// reaction time ago: they steer at where the other top will be by then (its seen position moved
// on by its seen speed), with the thumb at 90 % of the stick's travel and their aiming error
// redrawn every 0.5 s. They steer back to the centre while the other top is off the floor, and
// brake (steer against their own top's motion) when, braking at 8 units/s² once their thumb can
// act, it would come to rest past 90 % of the floor's radius (unless they are pushing the other
// top out: touching it and further in than it).
//
//   recess_spinbattle_balance [--matches N] [--seed S] [--jobs J]
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/spinbattle/ctrl_game_spin_battle.h"
#include "games/spinbattle/ctrl_peonza.h"
#include "games/spinbattle/spin_battle_tunables.h"
#include "tools/balance_harness.h"

namespace {

using engine::Vec2;

constexpr double kAimEvery = 0.5;     // seconds between two draws of the aiming error
constexpr float kDeflection = 0.9f;   // share of the stick's travel the thumb uses
constexpr float kRescueShare = 0.9f;  // coming to rest past this share of the radius: brake
constexpr float kBraking = 8.0f;      // units/s² they expect their top to brake at
constexpr float kEngaged = 1.6f;      // tops closer than this, the other one further out: pushing
constexpr float kBeyond = 0.6f;       // how far past the other top (from the centre) they aim
constexpr float kInside = 0.2f;       // further out than the other top by this: they are outside
constexpr float kSidestep = 0.7f;     // how hard they veer away from the other top going home

struct Seen {
  double at = 0.0;
  Vec2 own, other;
  bool otherOut = false;
};

/// One reference person on the stick of `player` (1 or 2).
class ReferencePlayer {
 public:
  ReferencePlayer(engine::Engine& e, int player, uint64_t seed, const balance::Person& person)
      : player_(player),
        random_(seed * 2 + static_cast<uint64_t>(player)),
        reaction_(person.reactionSeconds),
        aimSd_(person.aimSdDegrees),
        // The floor's edge as the person sees it on screen.
        arenaRadius_(LoadSpinBattleTunables(e).arenaRadius) {}

  void operator()(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    const Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
    if (!game || game->lPeonzas.size() < 2 || game->lJoysticks.size() < 2 || !game->iniciado)
      return;
    const Ctrl_Peonza* own = game->lPeonzas[static_cast<size_t>(player_ - 1)];
    const Ctrl_Peonza* other = game->lPeonzas[static_cast<size_t>(2 - player_)];
    const Ctrl_JoyStick* stick = game->lJoysticks[static_cast<size_t>(player_ - 1)];
    const double now = e.time().time();

    const Vec2 otherAt = other->transform().position();
    seen_.push_back({now, own->transform().position(), otherAt,
                     otherAt.Length() > arenaRadius_ || !other->img->activeInHierarchy()});
    while (seen_.size() > 1 && seen_[1].at <= now - reaction_) seen_.pop_front();
    const Seen& view = seen_.front();
    // How their own top was moving when they saw it: from the sight a tenth of a second before.
    past_.push_back(view);
    while (past_.size() > 2 && past_[1].at <= view.at - 0.1) past_.pop_front();
    Vec2 ownVelocity, otherVelocity;
    if (view.at - past_.front().at > 0.05) {
      const float per = static_cast<float>(1.0 / (view.at - past_.front().at));
      ownVelocity = (view.own - past_.front().own) * per;
      otherVelocity = (view.other - past_.front().other) * per;
    }
    // Where they expect the other top to be by the time their thumb acts, and a little beyond
    // it as seen from the centre: a hit from the inside sends the other top towards the edge.
    const Vec2 ahead = view.other + otherVelocity * static_cast<float>(reaction_);
    const Vec2 target = ahead + ahead.Normalized() * kBeyond;

    if (now >= nextAim_) {
      aimError_ = static_cast<float>(random_.Normal(0.0, aimSd_) * 3.14159265358979 / 180.0);
      nextAim_ = now + kAimEvery;
    }
    // Near the edge and sliding outwards they save their own top first.
    // Pushing the other top towards the edge is worth the risk; being the outer one is not.
    const bool pushing =
        (view.other - view.own).Length() < kEngaged && view.other.Length() > view.own.Length();
    // Where their top would come to rest if they braked once their thumb can act.
    const float speed = ownVelocity.Length();
    const float stopping =
        speed * static_cast<float>(reaction_) + speed * speed / (2.0f * kBraking);
    const Vec2 rest = speed > 0.0f ? view.own + ownVelocity * (stopping / speed) : view.own;
    const bool rescue = !pushing && rest.Length() > kRescueShare * arenaRadius_ &&
                        Vec2::Dot(view.own, ownVelocity) > 0.0f;
    // Hitting the other top only pays from the inside: from the outside they first get back
    // between it and the centre, sidestepping it.
    const bool outside = view.own.Length() > ahead.Length() + kInside;
    Vec2 dir = target - view.own;
    if (view.otherOut) {
      dir = -view.own;
    } else if (rescue) {
      dir = -ownVelocity;
    } else if (outside) {
      dir = (-view.own).Normalized() + (view.own - view.other).Normalized() * kSidestep;
    }
    if (dir.SqrLength() < 1e-6f) dir = {0.0f, player_ == 1 ? 1.0f : -1.0f};
    dir = dir.Normalized();
    const float c = std::cos(aimError_), s = std::sin(aimError_);
    dir = {dir.x * c - dir.y * s, dir.x * s + dir.y * c};

    const std::optional<engine::Rect> rect = e.ui().ScreenRect(stick->gameObject());
    if (!rect) return;
    const Vec2 centre = e.ui().ScreenToCanvas(rect->Center());
    if (!down_) {
      events.push_back(balance::TouchDown(finger(), balance::CanvasFraction(e, centre)));
      down_ = true;
      return;
    }
    // World and screen share directions here (the arena's view is not turned); screen y is down.
    const Vec2 knob = centre + Vec2{dir.x, -dir.y} * (stick->movMax * kDeflection);
    events.push_back(balance::TouchMove(finger(), balance::CanvasFraction(e, knob)));
  }

 private:
  int64_t finger() const { return 10 + player_; }

  int player_;
  balance::PlayerRandom random_;
  double reaction_;
  double aimSd_;
  float arenaRadius_;
  std::deque<Seen> seen_;
  std::deque<Seen> past_;
  double nextAim_ = 0.0;
  float aimError_ = 0.0f;
  bool down_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  return balance::RunPeople(
      argc, argv,
      {.title = "Spin Battle",
       .game = Game::game::SpinBattle,
       .player = "thumb at 90 % of the stick's travel, steering at where the other top will be "
                 "after the person's reaction time, aiming error redrawn every 0.5 s; back to the "
                 "centre while the other top is off the floor; brakes when their own top would not "
                 "stop before 90 % of the floor's radius (unless pushing the other out)",
       .makePlayer = [](engine::Engine& e, uint64_t seed, const balance::Person& person,
                        int side) -> balance::Player {
         auto p = std::make_shared<ReferencePlayer>(e, side, seed, person);
         return [p](engine::Engine& en, std::vector<engine::InputEvent>& ev) { (*p)(en, ev); };
       }});
}

// Balance of Tag, headless and seeded: the three reference people against every CPU difficulty,
// two equal people against each other and an idle player (balance::RunPeople). A person steers
// their stick through real touches: they go for the cap while it lies on the ground and for the
// other runner while it wears the cap, along the playground's navigation mesh, and run to the
// spot furthest from the other runner while they wear it themselves. They decide on what they saw
// one reaction time earlier, re-plan five times a second, aim off by their aiming error (redrawn
// at each plan) and ignore boots and mud.
//
//   recess_tag_balance [--matches N] [--seed S] [--jobs J]
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/nav/nav_surface.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"
#include "games/tag/ctrl_corredor_tag.h"
#include "games/tag/ctrl_game_tag.h"
#include "tools/balance_harness.h"

namespace {

using engine::Vec2;

constexpr int kReplanFrames = 12;       // five decisions a second
constexpr float kStickTravel = 100.0f;  // the stick's knob travel, canvas units
// The sandbox in the middle of the playground, and the loop they run round it (world units).
constexpr Vec2 kSandbox{0.0f, 0.0f};
constexpr float kLoop = 7.0f;
// A boot this close (world units) draws them off their way unless they wear the cap.
constexpr float kBootDetour = 6.0f;

/// What the player saw in one frame.
struct Seen {
  Vec2 self, rival, cap;
  bool capOnGround = true;
  bool selfWears = false;
  bool rivalWears = false;
  /// The nearest boot on the ground, when there is one.
  std::optional<Vec2> boot;
};

class TagPlayer {
 public:
  TagPlayer(uint64_t seed, const balance::Person& person, int side)
      : random_(seed),
        reactionFrames_(static_cast<int>(std::lround(person.reactionSeconds * 60.0))),
        aimSd_(person.aimSdDegrees),
        side_(side) {}

  void operator()(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    Ctrl_GameTag* game = Ctrl_GameTag::Instance;
    if (!game || game->lCorredores.size() < 2 || !game->iniciado || game->terminado()) {
      Lift(events);
      return;
    }
    if (!stick_ && !FindStick(e)) return;
    const Ctrl_CorredorTag* self = game->lCorredores[static_cast<size_t>(side_ - 1)];
    const Ctrl_CorredorTag* rival = game->lCorredores[static_cast<size_t>(2 - side_)];
    history_.push_back({self->transform().position(), rival->transform().position(),
                        game->goGorra->transform().position(), game->goGorra->activeSelf(),
                        self->conGorra, rival->conGorra,
                        NearestBoot(self->transform().position())});
    if (static_cast<int>(history_.size()) > reactionFrames_ + 1) history_.pop_front();
    if (static_cast<int>(history_.size()) <= reactionFrames_) return;

    if (--untilReplan_ <= 0) {
      untilReplan_ = kReplanFrames;
      Plan(e, history_.front(), self->transform().position());
    }
    Steer(e, events, self->transform().position());
  }

 private:
  bool FindStick(engine::Engine& e) {
    for (const auto& w : e.ui().Dump()) {
      if (w.value("id", "") != "tag.p" + std::to_string(side_) + ".stick") continue;
      const auto& r = w["rect"];
      stick_ = Vec2{r[0].get<float>() + r[2].get<float>() * 0.5f,
                    r[1].get<float>() + r[3].get<float>() * 0.5f};
      return true;
    }
    return false;
  }

  /// Chooses where to go from what was seen, and the path there.
  void Plan(engine::Engine& e, const Seen& seen, Vec2 here) {
    const auto* surface = e.FindObjectOfType<engine::NavSurface>();
    if (!surface || !surface->navMesh().built()) return;
    Vec2 goal = seen.cap;
    if (seen.selfWears) {
      // Keep the sandbox between them and the other runner: run for the point of a loop round
      // it opposite the other runner, which moves on ahead of them as the other runner comes.
      const Vec2 from = seen.rival - kSandbox;
      const Vec2 away = from.SqrLength() > 1e-4f ? -from.Normalized() : Vec2{0.0f, -1.0f};
      goal = kSandbox + away * kLoop;
    } else {
      if (seen.rivalWears || !seen.capOnGround) goal = seen.rival;
      // A boot close by is worth the detour: it doubles their speed for a while.
      if (seen.boot && Vec2::Distance(*seen.boot, seen.self) <= kBootDetour) goal = *seen.boot;
    }
    path_ = surface->navMesh().FindPath(here, goal).corners;
    aimError_ = static_cast<float>(random_.Normal(0.0, aimSd_));
  }

  void Steer(engine::Engine& e, std::vector<engine::InputEvent>& events, Vec2 here) {
    while (path_.size() > 1 && Vec2::Distance(path_.front(), here) < 0.4f)
      path_.erase(path_.begin());
    if (path_.empty()) {
      Lift(events);
      return;
    }
    Vec2 dir = path_.front() - here;
    if (dir.SqrLength() < 1e-4f) {
      Lift(events);
      return;
    }
    dir = dir.Normalized().Rotated(aimError_);
    // Player 2's half is turned towards them: their stick's up is the world's down.
    if (side_ == 2) dir = -dir;
    const engine::Screen& screen = e.screen();
    const Vec2 knob = *stick_ + Vec2{dir.x, -dir.y} * (kStickTravel * screen.canvasScale());
    const Vec2 centre = screen.ScreenToWindowFraction(*stick_);
    const Vec2 to = screen.ScreenToWindowFraction(knob);
    if (!down_) {
      events.push_back(balance::TouchDown(finger(), centre));
      down_ = true;
    } else {
      events.push_back(balance::TouchMove(finger(), to));
    }
    last_ = to;
  }

  static std::optional<Vec2> NearestBoot(Vec2 from) {
    std::optional<Vec2> best;
    for (const engine::GameObject* b : Ctrl_GameTag::Instance->lGOBotas) {
      const Vec2 p = b->transform().position();
      if (!best || Vec2::Distance(p, from) < Vec2::Distance(*best, from)) best = p;
    }
    return best;
  }

  void Lift(std::vector<engine::InputEvent>& events) {
    if (!down_) return;
    events.push_back(balance::TouchUp(finger(), last_));
    down_ = false;
  }

  int64_t finger() const { return 40 + side_; }

  balance::PlayerRandom random_;
  int reactionFrames_;
  double aimSd_;
  int side_;
  std::optional<Vec2> stick_;
  std::deque<Seen> history_;
  std::vector<Vec2> path_;
  int untilReplan_ = 0;
  float aimError_ = 0.0f;
  bool down_ = false;
  Vec2 last_;
};

}  // namespace

int main(int argc, char** argv) {
  return balance::RunPeople(
      argc, argv,
      {.title = "Tag",
       .game = Game::game::Tag,
       .player = "goes for the cap, or for the other runner while it wears it, along the "
                 "navigation mesh, and runs to the spot furthest from the other runner while "
                 "wearing it; decides on what it saw one reaction time earlier, re-plans 5 times a "
                 "second, aims off by the person's aiming error, ignores boots and mud",
       .makePlayer = [](engine::Engine&, uint64_t seed, const balance::Person& person,
                        int side) -> balance::Player {
         auto player = std::make_shared<TagPlayer>(seed, person, side);
         return [player](engine::Engine& e, std::vector<engine::InputEvent>& events) {
           (*player)(e, events);
         };
       }});
}

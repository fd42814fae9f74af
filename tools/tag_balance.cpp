// Balance of Tag, headless and seeded: per CPU difficulty, the CPU runner against a scripted
// reference player who steers player 1's stick through real touches. The player goes for the cap
// while it lies on the ground and for the CPU while the CPU wears it, along the playground's
// navigation mesh, and runs to the spot furthest from the CPU while it wears the cap itself. It
// decides on what it saw 0.25 s earlier, re-plans five times a second and aims with a normal
// error of 10 degrees; it ignores boots and mud.
//
//   recess_tag_balance [--matches N] [--seed S]
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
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

constexpr int kReactionFrames = 15;      // 0.25 s at 60 frames a second
constexpr int kReplanFrames = 12;        // five decisions a second
constexpr double kAimErrorDegrees = 10;  // standard deviation of the aim
constexpr float kStickTravel = 100.0f;   // the stick's knob travel, canvas units
constexpr int64_t kFinger = 41;

/// What the player saw in one frame.
struct Seen {
  Vec2 self, cpu, cap;
  bool capOnGround = true;
  bool selfWears = false;
  bool cpuWears = false;
};

class TagPlayer {
 public:
  explicit TagPlayer(uint64_t seed) : random_(seed) {}

  void operator()(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    Ctrl_GameTag* game = Ctrl_GameTag::Instance;
    if (!game || game->lCorredores.size() < 2 || !game->iniciado || game->terminado()) {
      Lift(events);
      return;
    }
    if (!stick_ && !FindStick(e)) return;
    const Ctrl_CorredorTag* self = game->lCorredores[0];
    const Ctrl_CorredorTag* cpu = game->lCorredores[1];
    history_.push_back({self->transform().position(), cpu->transform().position(),
                        game->goGorra->transform().position(), game->goGorra->activeSelf(),
                        self->conGorra, cpu->conGorra});
    if (static_cast<int>(history_.size()) > kReactionFrames + 1) history_.pop_front();
    if (static_cast<int>(history_.size()) <= kReactionFrames) return;

    if (--untilReplan_ <= 0) {
      untilReplan_ = kReplanFrames;
      Plan(e, history_.front(), self->transform().position());
    }
    Steer(e, events, self->transform().position());
  }

 private:
  bool FindStick(engine::Engine& e) {
    for (const auto& w : e.ui().Dump()) {
      if (w.value("id", "") != "tag.p1.stick") continue;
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
    Ctrl_GameTag* game = Ctrl_GameTag::Instance;
    if (!surface || !surface->navMesh().built()) return;
    Vec2 goal = seen.cap;
    if (seen.selfWears) {
      // Run to the open spot furthest from the CPU, keeping it until another is clearly better.
      float best = -1.0f;
      for (engine::GameObject* spot : game->lPuntosPosibles) {
        const Vec2 p = spot->transform().position();
        const float d = Vec2::Distance(p, seen.cpu);
        if (d > best) {
          best = d;
          goal = p;
        }
      }
      if (fleeGoal_ && Vec2::Distance(*fleeGoal_, seen.cpu) > best - 3.0f) goal = *fleeGoal_;
      fleeGoal_ = goal;
    } else {
      fleeGoal_.reset();
      if (seen.cpuWears || !seen.capOnGround) goal = seen.cpu;
    }
    path_ = surface->navMesh().FindPath(here, goal).corners;
    aimError_ = static_cast<float>(random_.Normal(0.0, kAimErrorDegrees));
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
    const engine::Screen& screen = e.screen();
    const Vec2 knob = *stick_ + Vec2{dir.x, -dir.y} * (kStickTravel * screen.canvasScale());
    const Vec2 centre = screen.ScreenToWindowFraction(*stick_);
    const Vec2 to = screen.ScreenToWindowFraction(knob);
    if (!down_) {
      events.push_back(balance::TouchDown(kFinger, centre));
      down_ = true;
    } else {
      events.push_back(balance::TouchMove(kFinger, to));
    }
    last_ = to;
  }

  void Lift(std::vector<engine::InputEvent>& events) {
    if (!down_) return;
    events.push_back(balance::TouchUp(kFinger, last_));
    down_ = false;
  }

  balance::PlayerRandom random_;
  std::optional<Vec2> stick_;
  std::deque<Seen> history_;
  std::vector<Vec2> path_;
  std::optional<Vec2> fleeGoal_;
  int untilReplan_ = 0;
  float aimError_ = 0.0f;
  bool down_ = false;
  Vec2 last_;
};

}  // namespace

int main(int argc, char** argv) {
  return balance::RunVsCpu(
      argc, argv,
      {.title = "Tag",
       .scene = "Tag",
       .game = "Tag",
       .player =
           "goes for the cap, or for the CPU while it wears it, along the navigation mesh, and "
           "runs to "
           "the spot furthest from the CPU while wearing it; reacts to what it saw 0.25 s earlier, "
           "re-plans 5 times a second, aims with a 10 degree normal error, ignores boots and mud",
       .makePlayer = [](engine::Engine&, uint64_t seed) -> balance::Player {
         auto player = std::make_shared<TagPlayer>(seed);
         return [player](engine::Engine& e, std::vector<engine::InputEvent>& events) {
           (*player)(e, events);
         };
       }});
}

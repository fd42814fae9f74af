// Balance of Cap Race, headless and seeded: per CPU difficulty, the CPU against a scripted
// reference player on player 1's half, with wins, draws, losses and the mean match length overall
// and per layout.
//
// The reference player plays as a careful person does: once their cap is ready they take a
// moment (0.45 s plus a half-normal 0.25 s), then aim at the checkpoint farthest along the track
// that lies within 5 world units in a straight line (a little short of a full shot, to stay on
// the road), drag back for a quarter of a second by 50 pixels per world unit (what a full 300-pixel
// drag carries), and release. Their aim is off by a normal error of 7 degrees and their drag
// length by a normal 12 %.
//
//   recess_caprace_balance [--matches N] [--seed S]
#include <cmath>
#include <cstdio>
#include <map>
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

struct ReferenceSettings {
  double reactionSeconds = 0.45;
  double reactionSpread = 0.25;  // sd of a half-normal added to the reaction
  float reach = 5.0f;            // world units the player trusts a shot to carry
  float pixelsPerUnit = 50.0f;
  double angleErrorDegrees = 7.0;
  double forceError = 0.12;
  int dragFrames = 15;
};

/// Player 1 in the bottom half: waits for a ready cap, then one drag per shot.
class ReferencePlayer {
 public:
  ReferencePlayer(uint64_t seed, ReferenceSettings s) : random_(seed), s_(s) {}

  void BeforeFrame(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
    if (!game || !game->EnJuego() || game->lChapas.empty()) return;
    Ctrl_Chapa* cap = game->lChapas[0];
    if (dragFrame_ >= 0) {
      Drag(e, events);
      return;
    }
    if (!cap->PuedeApuntar()) {
      waitFrames_ = -1;
      return;
    }
    if (waitFrames_ < 0) {
      const double wait = s_.reactionSeconds + std::fabs(random_.Normal(0.0, s_.reactionSpread));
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
      if ((check->transform().position() - at).Length() <= s_.reach) target = check;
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
    const float angle =
        std::atan2(to.y, to.x) +
        static_cast<float>(random_.Normal(0.0, s_.angleErrorDegrees)) * kPi / 180.0f;
    const float length = std::min(to.Length(), 6.0f) * s_.pixelsPerUnit *
                         static_cast<float>(std::max(0.2, random_.Normal(1.0, s_.forceError)));
    // Player 1's view is unturned: the drag goes opposite to the shot (canvas y points down).
    dragTo_ = {kFrom.x - length * std::cos(angle), kFrom.y + length * std::sin(angle)};
    dragFrame_ = 0;
  }

  void Drag(engine::Engine& e, std::vector<engine::InputEvent>& events) {
    constexpr int64_t kFinger = 21;
    if (dragFrame_ == 0) {
      events.push_back(balance::TouchDown(kFinger, balance::CanvasFraction(e, kFrom)));
    } else if (dragFrame_ < s_.dragFrames) {
      const float t = static_cast<float>(dragFrame_) / static_cast<float>(s_.dragFrames - 1);
      events.push_back(
          balance::TouchMove(kFinger, balance::CanvasFraction(e, kFrom + (dragTo_ - kFrom) * t)));
    } else {
      events.push_back(balance::TouchUp(kFinger, balance::CanvasFraction(e, dragTo_)));
      dragFrame_ = -1;
      waitFrames_ = -1;
      return;
    }
    ++dragFrame_;
  }

  static constexpr engine::Vec2 kFrom{540.0f, 1250.0f};
  balance::PlayerRandom random_;
  ReferenceSettings s_;
  int waitFrames_ = -1;
  int dragFrame_ = -1;
  engine::Vec2 dragTo_;
};

struct LayoutStats {
  double seconds = 0.0;
  int matches = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<balance::Options> o = balance::ParseOptions(argc, argv);
  if (!o) return 2;
  std::printf("Cap Race balance: %d seeded matches per difficulty, seeds %llu..%llu\n", o->matches,
              static_cast<unsigned long long>(o->seed),
              static_cast<unsigned long long>(o->seed + static_cast<uint64_t>(o->matches) - 1));
  std::printf(
      "Reference player: 0.45 s + half-normal 0.25 s to react, aims at the farthest checkpoint "
      "within 5 "
      "units, 50 px of drag per unit in 0.25 s, angle error sd 7 deg, length error sd 12 %%\n\n");
  std::printf(
      "| CPU | player wins | draws | CPU wins | unfinished | mean match s | layout 1 s | layout 2 "
      "s | layout 3 s |\n");
  std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
  for (const char* difficulty : {"facil", "normal", "dificil"}) {
    balance::Tally tally;
    std::map<int, LayoutStats> layouts;
    for (int m = 0; m < o->matches; ++m) {
      const uint64_t seed = o->seed + static_cast<uint64_t>(m);
      balance::MatchSetup setup{.scene = "CapRace",
                                .mode = "solo",
                                .difficulty = difficulty,
                                .seed = seed,
                                .prefs = {"tutorial_CapRace=1"}};
      int layout = 0;
      const auto make = [seed](engine::Engine&) -> balance::Player {
        auto player = std::make_shared<ReferencePlayer>(seed * 7919 + 3, ReferenceSettings{});
        return [player](engine::Engine& e, std::vector<engine::InputEvent>& events) {
          player->BeforeFrame(e, events);
        };
      };
      const auto observe = [&layout](engine::Engine&, const std::string& kind,
                                     const std::string& line) {
        const std::string mark = ">>Mapa ->";
        const size_t at = line.find(mark);
        if (kind == "log" && at != std::string::npos) layout = line[at + mark.size()] - '0';
      };
      const balance::MatchResult r = balance::PlayMatch(setup, make, observe);
      tally.Add(r);
      if (r.winner >= 0) {
        layouts[layout].seconds += r.seconds;
        ++layouts[layout].matches;
      }
    }
    auto mean = [&layouts](int k) {
      const LayoutStats& s = layouts[k];
      return s.matches ? s.seconds / s.matches : 0.0;
    };
    std::printf("| %s | %d | %d | %d | %d | %.1f | %.1f (%d) | %.1f (%d) | %.1f (%d) |\n",
                difficulty, tally.wins, tally.draws, tally.losses, tally.unfinished,
                tally.MeanSeconds(), mean(1), layouts[1].matches, mean(2), layouts[2].matches,
                mean(3), layouts[3].matches);
    std::fflush(stdout);
  }
  return 0;
}

// The real Spin Battle scene booted headless in process with the whole game around it, seeded,
// with the tutorial already seen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_system.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/spinbattle/ctrl_game_spin_battle.h"
#include "games/spinbattle/ctrl_peonza.h"
#include "support/event_recorder.h"
#include "support/match_fixture.h"

namespace testing_support {

class SpinBattleTest : public MatchFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void Boot(const std::string& mode, const std::string& difficulty = "normal", uint64_t seed = 7) {
    BootScene(Game::game::SpinBattle, mode, difficulty, seed);
    if (HasFatalFailure()) return;
    ASSERT_NE(game(), nullptr);
  }

  Ctrl_GameSpinBattle* game() const { return Ctrl_GameSpinBattle::Instance; }
  Ctrl_Peonza* top(int player) const { return game()->lPeonzas[static_cast<size_t>(player - 1)]; }
  Ctrl_JoyStick* stick(int player) const {
    return game()->lJoysticks[static_cast<size_t>(player - 1)];
  }
  engine::Vec2 At(int player) const { return top(player)->transform().position(); }
  double Now() const { return e->time().time(); }

  void Frame(const std::vector<engine::InputEvent>& input = {}) { e->RunFrame(kFrame, input); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Runs frames until `done` holds (at most `seconds` of real time); false when it never did.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
    return done();
  }
  void PlayThroughCountdown() {
    ASSERT_TRUE(RunUntil([this] { return game()->iniciado; })) << "no countdown end";
  }

  /// Puts a top at `at` (world units), at rest.
  void Place(int player, engine::Vec2 at) {
    top(player)->transform().SetPosition(at);
    top(player)->body->SetVelocity({});
  }

  /// A raw touch at a point of the 1080×1920 canvas.
  engine::InputEvent Touch(engine::InputEvent::Type type, int64_t finger,
                           engine::Vec2 canvasPoint) const {
    const engine::Vec2 f =
        e->screen().ScreenToWindowFraction(e->screen().CanvasToScreen(canvasPoint));
    return {.type = type, .finger = finger, .x = f.x, .y = f.y};
  }
  /// The centre of player `player`'s stick, canvas units.
  engine::Vec2 StickCentre(int player) const {
    return e->ui().ScreenToCanvas(e->ui().ScreenRect(stick(player)->gameObject())->Center());
  }
  /// The `score` events.
  std::vector<engine::Json> Scores() const { return recorder->OfKind("score"); }
};

}  // namespace testing_support

// The real Cap Race scene booted headless in process with the whole game around it, seeded, with
// the tutorial already seen, plus touch helpers in reference-canvas points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/input/input_event.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"
#include "games/caprace/ctrl_chapa.h"
#include "games/caprace/ctrl_game_cap_race.h"
#include "games/caprace/ctrl_mini_mapa.h"
#include "games/caprace/ctrl_tirador_chapas.h"
#include "support/event_recorder.h"
#include "support/match_fixture.h"

namespace testing_support {

class CapRaceTest : public MatchFixture {
 protected:
  using T = engine::InputEvent::Type;

  void Boot(const std::string& mode, const std::string& difficulty = "normal", uint64_t seed = 7,
            const std::string& language = "EN") {
    BootScene(Game::game::CapRace, mode, difficulty, seed, language, true);
    if (HasFatalFailure()) return;
    ASSERT_NE(game(), nullptr);
  }

  Ctrl_GameCapRace* game() const { return Ctrl_GameCapRace::Instance; }
  Ctrl_Chapa* cap(int player) const { return game()->lChapas[static_cast<size_t>(player - 1)]; }
  Ctrl_TiradorChapas* shooter(int player) const {
    return game()->lTiradoresChapas[static_cast<size_t>(player - 1)];
  }

  void Frame(const std::vector<engine::InputEvent>& events = {}) {
    e->RunFrame(1.0 / 60.0, events);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void PlayThroughCountdown() {
    for (int i = 0; i < 60 * 10 && !game()->iniciado; ++i) Frame();
    ASSERT_TRUE(game()->iniciado) << "the countdown never finished";
  }
  /// Picks layout `k` (redrawing until the controller's draw lands on it) and places the caps on
  /// its start.
  void ChooseLayout(int k) {
    for (int i = 0; i < 200 && game()->mapaActual() != k; ++i) game()->MapaAleatorio();
    ASSERT_EQ(game()->mapaActual(), k);
    Frames(2);
  }
  /// Moves a cap at rest to `at` and lets the physics see it there.
  void PlaceCap(int player, engine::Vec2 at) {
    cap(player)->transform().SetPosition(at);
    cap(player)->body->SetVelocity({});
    Frames(2);
  }

  /// A point of the 1080×1920 reference canvas as the window fraction input events use.
  engine::Vec2 Fraction(engine::Vec2 canvas) const {
    return e->screen().ScreenToWindowFraction(e->ui().CanvasToScreen(canvas));
  }
  engine::InputEvent Touch(T type, int64_t finger, engine::Vec2 canvas) const {
    const engine::Vec2 f = Fraction(canvas);
    return {.type = type, .finger = finger, .x = f.x, .y = f.y};
  }
  /// A finger that lands at `from`, slides to `to` and lifts there, one frame each.
  void Drag(int64_t finger, engine::Vec2 from, engine::Vec2 to) {
    Frame({Touch(T::kTouchDown, finger, from)});
    Frame({Touch(T::kTouchMove, finger, to)});
    Frame({Touch(T::kTouchUp, finger, to)});
  }
  /// Runs frames until cap `player` is ready again (at most `seconds`).
  bool RunUntilReady(int player, double seconds = 10.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frame();
      if (cap(player)->PuedeApuntar()) return true;
    }
    return false;
  }

  size_t CountLog(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& line : recorder->Logs()) {
      if (line.rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }
};

}  // namespace testing_support

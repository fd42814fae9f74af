// The real Jump Rope scene booted headless in process with the whole game around it, seeded,
// with the tutorial already seen.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "engine/anim/animator.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "games/jumprope/ctrl_carril_jump_rope.h"
#include "games/jumprope/ctrl_game_jump_rope.h"
#include "games/jumprope/ctrl_salto_jump_rope.h"
#include "session/match_screens.h"
#include "support/event_recorder.h"
#include "support/match_fixture.h"
#include "support/script_driver.h"

namespace testing_support {

class JumpRopeTest : public MatchFixture {
 protected:
  void Boot(const std::string& mode, const std::string& difficulty = "normal", uint64_t seed = 7) {
    BootScene(Game::game::JumpRope, mode, difficulty, seed);
    if (HasFatalFailure()) return;
    ASSERT_NE(game(), nullptr);
  }

  Ctrl_gameJumpRope* game() const { return Ctrl_gameJumpRope::Instance; }
  Ctrl_CarrilJumpRope* lane(int player, int calle) const {
    return game()->Carriles(player)[static_cast<size_t>(calle - 1)];
  }
  int Score(int player) const { return game()->PuntosDe(player); }
  int Streak(int player) const { return game()->lPuntosRacha[static_cast<size_t>(player - 1)]; }

  void Frame() { e->RunFrame(1.0 / 60.0, {}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void PlayThroughCountdown() {
    for (int i = 0; i < 60 * 10 && !game()->iniciado; ++i) Frame();
    ASSERT_TRUE(game()->iniciado) << "the countdown never finished";
  }
  /// A motionless jump in `player`'s lane `calle`, `d` world units from the button's centre
  /// towards the lane's start, left two frames so the physics sees it over the button.
  Ctrl_SaltoJumpRope* ParkedJump(int player, int calle, float d) {
    Ctrl_SaltoJumpRope* salto = lane(player, calle)->CrearSalto();
    salto->fVelocidad = 0.0f;
    engine::Transform& button = lane(player, calle)->goBoton->transform();
    salto->transform().localPosition = {0.0f, button.localPosition.y + d};
    Frames(2);
    return salto;
  }
};

}  // namespace testing_support

// The real Red Light, Green Light scene booted headless in process with the whole game around it,
// seeded, with the tutorial already seen.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/prefs/prefs.h"
#include "games/greenredlight/ctrl_corredor_green_red_light.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "games/greenredlight/ctrl_ia_green_red_light.h"
#include "games/greenredlight/ctrl_luz_green_red_light.h"
#include "support/event_recorder.h"
#include "support/match_fixture.h"
#include "support/script_driver.h"

namespace testing_support {

class RedLightTest : public MatchFixture {
 protected:
  void Boot(const std::string& mode, const std::string& difficulty = "normal", uint64_t seed = 7) {
    BootScene(Game::game::GreenRedLight, mode, difficulty, seed);
    if (HasFatalFailure()) return;
    ASSERT_NE(game(), nullptr);
  }

  Ctrl_GameGreenRedLight* game() const { return Ctrl_GameGreenRedLight::Instance; }
  Ctrl_LuzGreenRedLight* luz() const { return game()->luz; }
  Ctrl_CorrerGreenRedLight* pair(int player) const {
    return game()->lBotonesCorrer[static_cast<size_t>(player - 1)];
  }
  Ctrl_CorredorGreenRedLight* runner(int player) const {
    return game()->lCorredores[static_cast<size_t>(player - 1)];
  }
  float RunnerY(int player) const { return runner(player)->transform().position().y; }

  void Frame() { e->RunFrame(1.0 / 60.0, {}); }
  void PlayThroughCountdown() {
    for (int i = 0; i < 60 * 10 && !game()->iniciado; ++i) Frame();
    ASSERT_TRUE(game()->iniciado) << "the countdown never finished";
  }
  /// Runs frames until a `sound` event of `clip` has been written (at most `seconds`).
  bool RunUntilSound(const std::string& clip, double seconds = 30.0) {
    const size_t before = Count("sound", clip);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frame();
      if (Count("sound", clip) > before) return true;
    }
    return false;
  }
  /// The id of the button that player `player` must tap next.
  std::string LitId(int player) const {
    return "redlight.p" + std::to_string(player) + (pair(player)->tocaDerecha ? ".right" : ".left");
  }
  std::string UnlitId(int player) const {
    return "redlight.p" + std::to_string(player) + (pair(player)->tocaDerecha ? ".left" : ".right");
  }
};

}  // namespace testing_support

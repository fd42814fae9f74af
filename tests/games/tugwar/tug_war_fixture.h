// The real Tug of War scene booted headless in process with the whole game around it, seeded,
// with the tutorial already seen.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/prefs/prefs.h"
#include "games/tugwar/ctrl_fuerza_tug_war.h"
#include "games/tugwar/ctrl_game_tug_war.h"
#include "support/event_recorder.h"
#include "support/match_fixture.h"
#include "support/script_driver.h"

namespace testing_support {

class TugWarTest : public MatchFixture {
 protected:
  void Boot(const std::string& mode, const std::string& difficulty = "normal", uint64_t seed = 7) {
    BootScene(Game::game::TugWar, mode, difficulty, seed);
    if (HasFatalFailure()) return;
    ASSERT_NE(game(), nullptr);
  }

  Ctrl_GameTugWar* game() const { return Ctrl_GameTugWar::Instance; }
  Ctrl_FuerzaTugWar* bar(int player) const {
    return game()->lBarrasMov[static_cast<size_t>(player - 1)];
  }
  engine::Rigidbody2D* rope() const { return game()->cuerdaBody; }
  float RopeY() const { return rope()->position().y; }
  float& ArrowX(int player) const { return bar(player)->goFlecha->transform().localPosition.x; }

  void Frame() { e->RunFrame(1.0 / 60.0, {}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void PlayThroughCountdown() {
    for (int i = 0; i < 60 * 10 && !game()->iniciado; ++i) Frame();
    ASSERT_TRUE(game()->iniciado) << "the countdown never finished";
  }
  /// Takes both win lines away, so a long run of sweeps never ends the match.
  void WithoutWinLines() {
    for (const char* name : {"Meta1", "Meta2"}) {
      engine::GameObject* line = e->Find(name);
      ASSERT_NE(line, nullptr) << name;
      line->SetActive(false);
    }
  }
  /// Runs frames until `bar`'s bounces reach `count` (at most 30 s).
  void RunUntilBounces(int player, int count) {
    for (int i = 0; i < 60 * 30 && bar(player)->rebotes() < count; ++i) Frame();
    ASSERT_GE(bar(player)->rebotes(), count) << "the arrow stopped bouncing";
  }
  /// Sounds of the rope (any entry of lAudios_cuerda).
  size_t RopeSounds() const {
    size_t n = 0;
    for (const auto& ev : recorder->OfKind("sound")) {
      if (ev.value("clip", "").rfind("lAudios_cuerda[", 0) == 0) ++n;
    }
    return n;
  }
  size_t TierSounds(int tier) const {
    return Count("sound", "lAudios_aciertos[" + std::to_string(tier) + "]");
  }
};

}  // namespace testing_support

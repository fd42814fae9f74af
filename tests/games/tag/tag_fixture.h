// The real Tag scene booted headless in process with the whole game around it, seeded, with the
// tutorial already seen, plus the moves a test needs: put a runner somewhere, hold a stick, run
// until something is heard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_system.h"
#include "games/tag/ctrl_corredor_tag.h"
#include "games/tag/ctrl_game_tag.h"
#include "games/tag/ia_corredor.h"
#include "session/match_screens.h"
#include "support/event_recorder.h"
#include "support/match_fixture.h"

namespace testing_support {

class TagTest : public MatchFixture {
 protected:
  void Boot(const std::string& mode, const std::string& difficulty = "normal", uint64_t seed = 7,
            const std::string& language = "EN") {
    BootScene(Game::game::Tag, mode, difficulty, seed, language, true);
    if (HasFatalFailure()) return;
    ASSERT_NE(game(), nullptr);
  }
  /// Boots and plays through the countdown.
  void Start(const std::string& mode, const std::string& difficulty = "normal", uint64_t seed = 7,
             const std::string& language = "EN") {
    Boot(mode, difficulty, seed, language);
    for (int i = 0; i < 60 * 10 && !game()->iniciado; ++i) Frame();
    ASSERT_TRUE(game()->iniciado) << "the countdown never finished";
  }

  Ctrl_GameTag* game() const { return Ctrl_GameTag::Instance; }
  Ctrl_CorredorTag* runner(int player) const {
    return game()->lCorredores[static_cast<size_t>(player - 1)];
  }
  IA_Corredor* cpu() const { return runner(2)->GetComponent<IA_Corredor>(); }
  engine::Vec2 Pos(int player) const { return runner(player)->transform().position(); }
  float Speed(int player) const { return runner(player)->body->velocity().Length(); }
  void Put(int player, engine::Vec2 at) { runner(player)->transform().SetPosition(at); }
  int Score(int player) const {
    return game()->scoreboard->lPuntos[static_cast<size_t>(player - 1)];
  }

  /// One frame, with `events` as its input (touches as window fractions).
  void Frame(const std::vector<engine::InputEvent>& events = {}) {
    e->RunFrame(1.0 / 60.0, events);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Runs frames while `keep` holds, at most `frames`; false when it still held at the end.
  template <class F>
  bool RunWhile(F keep, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (!keep()) return true;
      Frame();
    }
    return !keep();
  }

  /// Takes every boot off the ground, so none draws a runner or the CPU.
  void ClearBoots() {
    const std::vector<engine::GameObject*> boots = game()->lGOBotas;
    for (engine::GameObject* b : boots) game()->QuitarBota(b);
  }
  /// Makes one boot and puts it at `at`.
  engine::GameObject* BootAt(engine::Vec2 at) {
    game()->CrearBotaRandom();
    engine::GameObject* b = game()->lGOBotas.back();
    b->transform().SetPosition(at);
    return b;
  }

  /// The centre of a stick as a window fraction, from the UI dump (empty when not listed).
  std::optional<engine::Vec2> StickCentre(const std::string& id) const {
    for (const auto& w : e->ui().Dump()) {
      if (w.value("id", "") != id) continue;
      const auto& r = w["rect"];
      const engine::Vec2 centre{r[0].get<float>() + r[2].get<float>() * 0.5f,
                                r[1].get<float>() + r[3].get<float>() * 0.5f};
      return e->screen().ScreenToWindowFraction(centre);
    }
    return std::nullopt;
  }
};

}  // namespace testing_support

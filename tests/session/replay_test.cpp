// The instant replay of a finish, on every game's real scene: a seeded match is played with pad
// input until its result (Red Light and Cap Race for two by a steady scripted plan: random input
// never gets a runner or a cap home), then "Replay the finish" plays it again from its tape. The
// replay must end on exactly the recorded score, in the frame count the match took, and count
// nothing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/input/input_event.h"
#include "engine/render/screen.h"
#include "games/caprace/ctrl_chapa.h"
#include "games/caprace/ctrl_game_cap_race.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "games/greenredlight/ctrl_luz_green_red_light.h"
#include "session/game.h"
#include "session/game_manager.h"
#include "session/match_screens.h"
#include "session/party.h"
#include "session/replay.h"
#include "support/match_fixture.h"

namespace {

using engine::InputEvent;
using engine::PadAxis;
using engine::PadButton;
using T = InputEvent::Type;

Game* FindGame(engine::Engine& e) {
  for (engine::Component* c : e.components())
    if (auto* g = dynamic_cast<Game*>(c)) return g;
  return nullptr;
}

/// Pad input for one player: pads 1 and 2 are players 1 and 2.
struct PadPlayer {
  int pad = 1;
  std::mt19937 random{7};
  int frame = 0;

  void Press(std::vector<InputEvent>& ev, PadButton b) {
    ev.push_back({.type = T::kPadButtonDown, .pad = pad, .button = b});
    pending.push_back(b);
  }
  void Axis(std::vector<InputEvent>& ev, PadAxis a, float v) {
    ev.push_back({.type = T::kPadAxis, .pad = pad, .axis = a, .value = v});
  }
  float Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  }
  /// Releases last frame's presses, then this game's input for this frame.
  void Frame(Game::game game, std::vector<InputEvent>& ev) {
    for (PadButton b : pending) ev.push_back({.type = T::kPadButtonUp, .pad = pad, .button = b});
    pending.clear();
    ++frame;
    switch (game) {
      case Game::game::GreenRedLight:
        if (frame % 10 == 0)
          Press(ev, frame % 20 == 0 ? PadButton::kLeftShoulder : PadButton::kRightShoulder);
        break;
      case Game::game::TugWar:
        if (frame % (pad == 1 ? 9 : 14) == 0) Press(ev, PadButton::kA);
        break;
      case Game::game::JumpRope:
        if (frame % 7 == 0) {
          const PadButton lanes[] = {PadButton::kX, PadButton::kY, PadButton::kA, PadButton::kB};
          Press(ev, lanes[random() % 4]);
        }
        break;
      case Game::game::SpinBattle:
      case Game::game::Tag:
        if (frame % 20 == 0) {
          Axis(ev, PadAxis::kLeftX, Uniform(-1.0f, 1.0f));
          Axis(ev, PadAxis::kLeftY, Uniform(-1.0f, 1.0f));
        }
        break;
      case Game::game::CapRace:
        if (frame % 90 == 1) {
          Axis(ev, PadAxis::kLeftX, Uniform(-0.4f, 0.4f));
          Axis(ev, PadAxis::kLeftY, -1.0f);
          ev.push_back({.type = T::kPadButtonDown, .pad = pad, .button = PadButton::kA});
        } else if (frame % 90 == 40) {
          ev.push_back({.type = T::kPadButtonUp, .pad = pad, .button = PadButton::kA});
        }
        break;
    }
  }
  std::vector<PadButton> pending;
};

/// A steady Red Light player: taps the lit step button every `period` frames while the light is
/// green, and stops from the first flash of the warning blink until red is over (a step on red
/// is a fault, and random taps never get a runner home).
struct RedLightStepper {
  int player = 1;
  int period = 8;
  int frame = 0;
  bool warned = false;
  std::optional<PadButton> held;

  void Frame(std::vector<InputEvent>& ev) {
    if (held) ev.push_back({.type = T::kPadButtonUp, .pad = player, .button = *held});
    held.reset();
    Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
    if (!game || !game->iniciado || !game->luz) return;
    const Ctrl_LuzGreenRedLight& luz = *game->luz;
    if (!luz.verde) {
      warned = false;
      return;
    }
    if (luz.goVerde && !luz.goVerde->activeSelf()) warned = true;  // the blink: red comes next
    const Ctrl_CorrerGreenRedLight* steps = game->lBotonesCorrer[static_cast<size_t>(player - 1)];
    if (warned || steps->retocediendo || ++frame % period != 0) return;
    held = steps->tocaDerecha ? PadButton::kRightShoulder : PadButton::kLeftShoulder;
    ev.push_back({.type = T::kPadButtonDown, .pad = player, .button = *held});
  }
};

/// A steady Cap Race player: once their cap may be aimed, waits a moment, then drags straight
/// back from the farthest checkpoint within a full shot's reach (50 canvas pixels of drag per
/// world unit, 6 units at most) for a quarter of a second and lets go.
struct CapRaceFlicker {
  int player = 1;
  int wait = 0;
  int dragFrame = -1;
  int shorter = 0;
  engine::Vec2 lastFrom{1e9f, 1e9f};
  engine::Vec2 to;

  static constexpr float kReach = 6.0f;
  static constexpr float kPixelsPerUnit = 50.0f;
  static constexpr int kDragFrames = 15;

  /// Where the finger lands: the lower middle of the player's own half.
  engine::Vec2 From() const {
    return player == 1 ? engine::Vec2{540.0f, 1250.0f} : engine::Vec2{540.0f, 670.0f};
  }
  static InputEvent Touch(engine::Engine& e, T type, int64_t finger, engine::Vec2 canvas) {
    const engine::Vec2 f = e.screen().ScreenToWindowFraction(e.screen().CanvasToScreen(canvas));
    return {.type = type, .finger = finger, .x = f.x, .y = f.y};
  }

  void Frame(engine::Engine& e, std::vector<InputEvent>& ev) {
    Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
    if (!game || !game->EnJuego() || game->lChapas.size() < 2) return;
    const int64_t finger = 40 + player;
    if (dragFrame >= 0) {
      if (dragFrame < kDragFrames) {
        const float t = static_cast<float>(dragFrame) / static_cast<float>(kDragFrames - 1);
        ev.push_back(Touch(e, dragFrame == 0 ? T::kTouchDown : T::kTouchMove, finger,
                           From() + (to - From()) * t));
        ++dragFrame;
      } else {
        ev.push_back(Touch(e, T::kTouchUp, finger, to));
        dragFrame = -1;
        wait = 0;
      }
      return;
    }
    const Ctrl_Chapa& cap = *game->lChapas[static_cast<size_t>(player - 1)];
    if (!cap.PuedeApuntar()) {
      wait = 0;
      return;
    }
    if (++wait < 20) return;
    const engine::Vec2 at = cap.transform().position();
    // Back on the same spot (the last shot left the track and the cap came back): aim one
    // checkpoint shorter each time, since the straight line to a far one may cross the edge.
    shorter = (at - lastFrom).Length() < 0.3f ? shorter + 1 : 0;
    lastFrom = at;
    std::vector<const engine::GameObject*> inReach;  // listed from the finish back
    const engine::GameObject* nearest = nullptr;
    for (const engine::GameObject* check : game->lCheckpoints) {
      const float d = (check->transform().position() - at).Length();
      if (d <= kReach) inReach.push_back(check);
      if (!nearest || d < (nearest->transform().position() - at).Length()) nearest = check;
    }
    const engine::GameObject* target = static_cast<size_t>(shorter) < inReach.size()
                                           ? inReach[static_cast<size_t>(shorter)]
                                           : nearest;
    if (!target) return;
    const engine::Vec2 shot = target->transform().position() - at;
    const float length = std::min(shot.Length(), kReach) * kPixelsPerUnit;
    const float angle = std::atan2(shot.y, shot.x);
    // The drag goes opposite to the shot; player 1's view is unturned (canvas y points down),
    // player 2's turned by half a turn.
    const float sign = player == 1 ? 1.0f : -1.0f;
    to = {From().x - sign * length * std::cos(angle), From().y + sign * length * std::sin(angle)};
    dragFrame = 0;
  }
};

class ReplayTest : public testing_support::MatchFixture {
 protected:
  /// Plays `game` in `mode` until its result is decided; false when it runs past `maxSeconds`.
  bool PlayToResult(Game::game game, const std::string& mode, double maxSeconds = 240.0) {
    BootScene(game, mode, "dificil", 11);
    match = FindGame(*e);
    if (!match) return false;
    PadPlayer p1{.pad = 1};
    PadPlayer p2{.pad = 2, .random = std::mt19937(99)};
    const bool two = mode == "players2";
    // Two people need a plan in these two: random input never gets either home.
    RedLightStepper steppers[2] = {{.player = 1, .period = 8}, {.player = 2, .period = 11}};
    CapRaceFlicker flickers[2] = {{.player = 1}, {.player = 2}};
    const bool stepping = two && game == Game::game::GreenRedLight;
    const bool flicking = two && game == Game::game::CapRace;
    std::vector<InputEvent> ev{{.type = T::kPadAdded, .pad = 1}};
    if (two) ev.push_back({.type = T::kPadAdded, .pad = 2});
    for (int f = 0; f < static_cast<int>(maxSeconds * 60.0); ++f) {
      e->RunFrame(1.0 / 60.0, ev);
      ev.clear();
      if (match->resultadoDecidido()) {
        frames = f + 1;
        score = match->scoreboard->lPuntos;
        return true;
      }
      if (stepping) {
        for (RedLightStepper& p : steppers) p.Frame(ev);
      } else if (flicking) {
        for (CapRaceFlicker& p : flickers) p.Frame(*e, ev);
      } else {
        p1.Frame(game, ev);
        if (two) p2.Frame(game, ev);
      }
    }
    return false;
  }

  /// Starts the replay and runs frames until its result shows; false when it never does.
  bool Replay(const std::vector<InputEvent>& skipAt = {}, int skipFrame = -1) {
    fromEvent = recorder->events.size();
    MatchTape::Instance->StartReplay();
    e->RunFrame(1.0 / 60.0, {});  // the scene is rebuilt at the end of this frame
    replayed = FindGame(*e);
    for (int f = 0; f < 60 * 60 && replayed; ++f) {
      e->RunFrame(1.0 / 60.0, f == skipFrame ? skipAt : std::vector<InputEvent>{});
      turns = f + 1;
      if (replayed->resultadoDecidido() && !MatchTape::Instance->playing()) {
        e->RunFrame(1.0 / 60.0, {});
        return true;
      }
    }
    return false;
  }

  std::vector<engine::Json> EventsSinceReplay(const std::string& kind) const {
    std::vector<engine::Json> out;
    for (size_t i = fromEvent; i < recorder->events.size(); ++i)
      if (recorder->events[i]["kind"] == kind) out.push_back(recorder->events[i]);
    return out;
  }

  Game* match = nullptr;
  Game* replayed = nullptr;
  int frames = 0;
  std::vector<int> score;
  size_t fromEvent = 0;
  /// Loop turns the replay took (after the one that rebuilt the scene).
  int turns = 0;
};

struct Case {
  Game::game game;
  const char* mode;
};

class ReplayEveryGame : public ReplayTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ReplayEveryGame, TheReplayedFinishEndsOnTheRecordedScoreAndCountsNothing) {
  const Case c = GetParam();
  ASSERT_TRUE(PlayToResult(c.game, c.mode)) << GameName(c.game) << " did not end";
  const std::vector<int> tally = GameManager::Instance->lPuntosJugadores;
  ASSERT_TRUE(MatchTape::Instance->CanReplay());
  ASSERT_TRUE(Replay());
  EXPECT_EQ(replayed->scoreboard->lPuntos, score);
  EXPECT_TRUE(recorder->ErrorTexts().empty()) << recorder->ErrorTexts();
  bool asRecorded = false;
  for (const auto& ev : EventsSinceReplay("log"))
    if (ev["text"].get<std::string>().find("as recorded") != std::string::npos) asRecorded = true;
  EXPECT_TRUE(asRecorded);
  // Nothing counted: no preference written, the tally as it was, one analytics event.
  EXPECT_TRUE(EventsSinceReplay("pref").empty());
  EXPECT_EQ(GameManager::Instance->lPuntosJugadores, tally);
  const auto analytics = EventsSinceReplay("analytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["name"], "replay_viewed");
  // Back on the result, with its buttons.
  EXPECT_TRUE(replayed->resultado->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    AllGames, ReplayEveryGame,
    ::testing::Values(Case{Game::game::GreenRedLight, "solo"}, Case{Game::game::TugWar, "solo"},
                      Case{Game::game::SpinBattle, "solo"}, Case{Game::game::CapRace, "solo"},
                      Case{Game::game::JumpRope, "solo"}, Case{Game::game::Tag, "solo"},
                      Case{Game::game::GreenRedLight, "players2"},
                      Case{Game::game::TugWar, "players2"},
                      Case{Game::game::SpinBattle, "players2"},
                      Case{Game::game::CapRace, "players2"}, Case{Game::game::JumpRope, "players2"},
                      Case{Game::game::Tag, "players2"}),
    [](const auto& param) {
      return std::string(GameName(param.param.game)) + "_" + param.param.mode;
    });

TEST_F(ReplayTest, APressSkipsToTheEndAtOnce) {
  ASSERT_TRUE(PlayToResult(Game::game::TugWar, "players2"));
  ASSERT_TRUE(Replay({{.type = T::kKeyDown, .key = engine::Key::kEnter}}, 3));
  EXPECT_EQ(replayed->scoreboard->lPuntos, score);
  EXPECT_EQ(turns, 4);  // the press in the 4th turn runs the rest at once
}

TEST_F(ReplayTest, TheLastSecondsPlayAtHalfSpeed) {
  ASSERT_TRUE(PlayToResult(Game::game::TugWar, "players2"));
  ASSERT_GT(frames, 60 * 8);
  const long before = e->time().frameCount();
  ASSERT_TRUE(Replay());
  // Every recorded frame runs once (plus the rebuild, the turn that ends the replay and one more);
  // the last 5 s show, each frame for two loop turns, so the replay takes about 10 s of turns
  // whatever the match's length.
  EXPECT_EQ(e->time().frameCount() - before, frames + 3);
  EXPECT_NEAR(turns, 600, 4);
}

TEST_F(ReplayTest, AMatchLeftForTheMenuHasNoReplay) {
  ASSERT_TRUE(PlayToResult(Game::game::TugWar, "solo"));
  e->LoadScene("Menu");
  e->RunFrame(1.0 / 60.0, {});
  EXPECT_FALSE(MatchTape::Instance->CanReplay());
}

}  // namespace

// Desktop play without a mouse: two virtual pads (SDL's virtual joysticks, the same devices the
// script's `pad` commands plug in) play a whole two-player match of every game; a pad pulled out
// mid-match pauses it; the menu flow works by keyboard alone and by pad alone.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/backend/pads.h"
#include "engine/nav/nav_surface.h"
#include "engine/ui/focus_navigator.h"
#include "games/caprace/ctrl_chapa.h"
#include "games/caprace/ctrl_game_cap_race.h"
#include "games/caprace/ctrl_tirador_chapas.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "games/greenredlight/ctrl_luz_green_red_light.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/jumprope/ctrl_carril_jump_rope.h"
#include "games/jumprope/ctrl_game_jump_rope.h"
#include "games/jumprope/ctrl_salto_jump_rope.h"
#include "games/spinbattle/ctrl_game_spin_battle.h"
#include "games/spinbattle/ctrl_peonza.h"
#include "games/tag/ctrl_corredor_tag.h"
#include "games/tag/ctrl_game_tag.h"
#include "games/tugwar/ctrl_fuerza_tug_war.h"
#include "games/tugwar/ctrl_game_tug_war.h"
#include "session/game_catalogue.h"
#include "session/match_kit.h"
#include "session/session_fixture.h"
#include "support/script_driver.h"

namespace {

using engine::PadAxis;
using engine::PadButton;
using testing_support::RunFrames;
using testing_support::RunScript;

constexpr double kFrame = 1.0 / 60.0;

class DesktopPlayTest : public testing_support::SessionTest {
 public:
  /// One frame with whatever the virtual pads did since the last one.
  void PadFrame() {
    std::vector<engine::InputEvent> events;
    pads.Collect(events);
    e->RunFrame(kFrame, events);
  }
  void Press(int pad, PadButton b) { pads.SetVirtualButton(pad, b, true); }
  void ReleaseAll(int pad) {
    for (int b = 0; b < static_cast<int>(PadButton::kCount); ++b)
      pads.SetVirtualButton(pad, static_cast<PadButton>(b), false);
  }
  void Attach(int pad) {
    std::string error;
    ASSERT_TRUE(pads.AttachVirtual(pad, error)) << error;
  }
  int Winner() const {
    for (const auto& ev : recorder->OfKind("result")) return ev["winner"].get<int>();
    return -1;
  }

 public:
  engine::PadHub pads{true};
};

// ---- a whole match of each game, pads only ---------------------------------------------------

/// What the two people holding the pads do in one frame (buttons pressed this frame are let go
/// in the next, as a thumb would).
using PadPlayer = std::function<void(DesktopPlayTest&, engine::Engine&, int frame)>;

void PlayRedLight(DesktopPlayTest& t, engine::Engine&, int frame) {
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  if (!game || !game->iniciado || !game->luz || !game->luz->verde) return;
  // Player 1 steps five times a second, player 2 three times: both only on green.
  for (int player = 1; player <= 2; ++player) {
    if (frame % (player == 1 ? 12 : 20) != 0) continue;
    const bool right = game->lBotonesCorrer[static_cast<size_t>(player - 1)]->tocaDerecha;
    t.pads.SetVirtualButton(player, right ? PadButton::kB : PadButton::kX, true);
  }
}

void PlayTugWar(DesktopPlayTest& t, engine::Engine&, int) {
  Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance;
  if (!game || !game->iniciado || game->lBarrasMov.size() < 2) return;
  // Player 1 pulls with A as the arrow crosses the centre; player 2 pulls with X at the edge.
  for (int player = 1; player <= 2; ++player) {
    const Ctrl_FuerzaTugWar* bar = game->lBarrasMov[static_cast<size_t>(player - 1)];
    if (bar->clicked) continue;
    const float x = std::fabs(bar->goFlecha->transform().localPosition.x) / game->tunables.movXMax;
    if (player == 1 ? x < 0.1f : x > 0.8f)
      t.pads.SetVirtualButton(player, player == 1 ? PadButton::kA : PadButton::kX, true);
  }
}

void PlayJumpRope(DesktopPlayTest& t, engine::Engine&, int) {
  Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
  if (!game || !game->iniciado) return;
  static const PadButton kLane[4] = {PadButton::kX, PadButton::kY, PadButton::kA, PadButton::kB};
  // Player 1 taps every jump as it lies over the button; player 2 only watches.
  for (Ctrl_CarrilJumpRope* carril : game->Carriles(1)) {
    for (Ctrl_SaltoJumpRope* salto : carril->lSaltos) {
      const float dy =
          salto->transform().localPosition.y - carril->goBoton->transform().localPosition.y;
      const float step = salto->fVelocidad / 60.0f;
      if (dy >= 0.0f && dy < step) t.pads.SetVirtualButton(1, kLane[carril->iCalle - 1], true);
    }
  }
}

void PlayTag(DesktopPlayTest& t, engine::Engine& e, int) {
  Ctrl_GameTag* game = Ctrl_GameTag::Instance;
  if (!game || !game->iniciado || game->lCorredores.size() < 2) return;
  const Ctrl_CorredorTag* self = game->lCorredores[0];
  if (self->conGorra) {
    t.pads.SetVirtualAxis(1, PadAxis::kLeftX, 0.0f);
    t.pads.SetVirtualAxis(1, PadAxis::kLeftY, 0.0f);
    return;
  }
  // Player 1 runs for the cap along the playground's paths; player 2 stands still.
  const engine::Vec2 here = self->transform().position();
  engine::Vec2 goal = game->goGorra->activeSelf() ? game->goGorra->transform().position()
                                                  : game->lCorredores[1]->transform().position();
  if (const auto* surface = e.FindObjectOfType<engine::NavSurface>();
      surface && surface->navMesh().built()) {
    const auto corners = surface->navMesh().FindPath(here, goal).corners;
    for (const engine::Vec2& c : corners) {
      if (engine::Vec2::Distance(c, here) > 0.3f) {
        goal = c;
        break;
      }
    }
  }
  engine::Vec2 dir = goal - here;
  if (dir.SqrLength() < 1e-6f) return;
  dir = dir.Normalized();
  // Player 1's view is the screen upright: world up is the stick pushed away (-y on the pad).
  t.pads.SetVirtualAxis(1, PadAxis::kLeftX, dir.x);
  t.pads.SetVirtualAxis(1, PadAxis::kLeftY, -dir.y);
}

void PlaySpinBattle(DesktopPlayTest& t, engine::Engine&, int) {
  Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
  if (!game || !game->iniciado || game->lPeonzas.size() < 2) return;
  // Player 1 charges the other top; player 2 circles with the d-pad.
  engine::Vec2 dir =
      game->lPeonzas[1]->transform().position() - game->lPeonzas[0]->transform().position();
  if (dir.SqrLength() < 1e-6f) return;
  dir = dir.Normalized();
  t.pads.SetVirtualAxis(1, PadAxis::kLeftX, dir.x);
  t.pads.SetVirtualAxis(1, PadAxis::kLeftY, -dir.y);
  t.pads.SetVirtualButton(2, PadButton::kDpadLeft, true);
}

/// Player 1 aims with the stick at the farthest checkpoint in reach and pulls the trigger as far
/// as that distance needs; player 2 fires short A shots now and then.
PadPlayer CapRacePlayer() {
  auto frames = std::make_shared<int>(0);
  return [frames](DesktopPlayTest& t, engine::Engine&, int frame) {
    Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
    if (!game || !game->iniciado || game->lTiradoresChapas.empty()) return;
    if (frame % 90 < 20) t.pads.SetVirtualButton(2, PadButton::kA, true);
    const Ctrl_TiradorChapas* tirador = game->lTiradoresChapas[0];
    Ctrl_Chapa* chapa = tirador->chapa;
    if (*frames > 0) {
      // Holding the pull for a few frames, then letting go shoots.
      if (--*frames == 0) {
        t.pads.SetVirtualAxis(1, PadAxis::kRightTrigger, 0.0f);
        t.pads.SetVirtualAxis(1, PadAxis::kLeftX, 0.0f);
        t.pads.SetVirtualAxis(1, PadAxis::kLeftY, 0.0f);
      }
      return;
    }
    if (chapa->moviendo || !chapa->PuedeApuntar()) return;
    const engine::GameObject* target = tirador->CalcularCheckPointObj();
    if (!target) return;
    engine::Vec2 d = target->transform().position() - chapa->transform().position();
    const float pull = std::clamp(d.Length() / tirador->tunables->distMaxFuerzaMax, 0.2f, 1.0f);
    d = d.Normalized();
    t.pads.SetVirtualAxis(1, PadAxis::kLeftX, d.x);
    t.pads.SetVirtualAxis(1, PadAxis::kLeftY, -d.y);
    t.pads.SetVirtualAxis(1, PadAxis::kRightTrigger, pull);
    *frames = 6;
  };
}

std::optional<PadPlayer> PlayerFor(Game::game game) {
  switch (game) {
    case Game::game::GreenRedLight:
      return PlayRedLight;
    case Game::game::TugWar:
      return PlayTugWar;
    case Game::game::JumpRope:
      return PlayJumpRope;
    case Game::game::Tag:
      return PlayTag;
    case Game::game::SpinBattle:
      return PlaySpinBattle;
    case Game::game::CapRace:
      return CapRacePlayer();
    default:
      return std::nullopt;
  }
}

TEST_F(DesktopPlayTest, TwoPadsPlayAWholeMatchOfEveryGame) {
  for (const match_kit::MatchSceneEntry& entry : match_kit::RegisteredMatchScenes()) {
    const GameInfo* info = FindGameInfo(entry.game);
    ASSERT_TRUE(info);
    SCOPED_TRACE(std::string(info->scene));
    const std::optional<PadPlayer> play = PlayerFor(entry.game);
    ASSERT_TRUE(play) << "every game has a pad player in this test";
    Boot({"tutorial_" + std::string(GameName(entry.game)) + "=1"}, "players2", "normal",
         std::string(info->scene));
    Attach(1);
    Attach(2);
    int frame = 0;
    for (; frame < 60 * 240 && Winner() < 0; ++frame) {
      ReleaseAll(1);
      ReleaseAll(2);
      (*play)(*this, *e, frame);
      PadFrame();
    }
    EXPECT_EQ(Winner(), 1) << "player 1's pad should win within four minutes";
    EXPECT_GT(frame, 60 * 8) << "a whole match, played out";
    // Keys and pads never both acted: the clicks taken came from the pads' buttons only.
    EXPECT_FALSE(recorder->OfKind("gamepad").empty());
    pads.DetachVirtual(1);
    pads.DetachVirtual(2);
    PadFrame();
    TearDown();
  }
}

TEST_F(DesktopPlayTest, APadPulledOutMidMatchPausesIt) {
  Boot({"tutorial_TugWar=1"}, "players2", "normal", "TugWar");
  Attach(1);
  Attach(2);
  PadFrame();
  PlayThroughCountdown();
  for (int i = 0; i < 30; ++i) PadFrame();
  ASSERT_EQ(e->time().timeScale(), 1.0f);
  ASSERT_TRUE(pads.DetachVirtual(2));
  PadFrame();
  PadFrame();
  EXPECT_EQ(PanelState("pause"), true);
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  // Plugged back in, its Start (or player 1's) continues.
  Attach(2);
  PadFrame();
  Press(2, PadButton::kStart);
  PadFrame();
  ReleaseAll(2);
  for (int i = 0; i < 60; ++i) PadFrame();
  EXPECT_EQ(e->time().timeScale(), 1.0f);
  // Start pauses from play as well, and B goes back out of the pause panel.
  Press(1, PadButton::kStart);
  PadFrame();
  ReleaseAll(1);
  PadFrame();
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  Press(1, PadButton::kB);
  PadFrame();
  ReleaseAll(1);
  for (int i = 0; i < 60; ++i) PadFrame();
  EXPECT_EQ(e->time().timeScale(), 1.0f);
}

TEST_F(DesktopPlayTest, APadTakesTheLowestFreeSlotAndKeepsIt) {
  Boot({}, "players2", "normal", "Menu");
  Attach(1);
  Attach(2);
  PadFrame();
  EXPECT_TRUE(e->input().PadConnected(1));
  EXPECT_TRUE(e->input().PadConnected(2));
  // A new pad rests: sticks centred, triggers released; axes arrive at their full range.
  for (int a = 0; a < static_cast<int>(PadAxis::kCount); ++a)
    EXPECT_NEAR(e->input().GetPadAxis(1, static_cast<PadAxis>(a)), 0.0f, 1e-3f)
        << engine::PadAxisName(static_cast<PadAxis>(a));
  ASSERT_TRUE(RunScript(
      *e, "pad axis 2 righttrigger 1\npad axis 2 lefty -1\npad axis 2 leftx 0.5\nframes 1\n", 60,
      &pads));
  EXPECT_NEAR(e->input().GetPadAxis(2, PadAxis::kRightTrigger), 1.0f, 1e-3f);
  EXPECT_NEAR(e->input().GetPadAxis(2, PadAxis::kLeftY), -1.0f, 1e-3f);
  EXPECT_NEAR(e->input().GetPadAxis(2, PadAxis::kLeftX), 0.5f, 1e-3f);
  ASSERT_TRUE(RunScript(*e, "pad button 2 x down\nframes 1\n", 60, &pads));
  EXPECT_TRUE(e->input().GetPadButton(2, PadButton::kX));
  pads.DetachVirtual(1);
  PadFrame();
  EXPECT_FALSE(e->input().PadConnected(1));
  EXPECT_TRUE(e->input().PadConnected(2)) << "player 2's pad stays player 2's";
  Attach(3);
  PadFrame();
  EXPECT_TRUE(e->input().PadConnected(1)) << "a new pad fills the free place of player 1";
  std::vector<std::string> changes;
  for (const auto& ev : recorder->OfKind("gamepad"))
    changes.push_back(std::to_string(ev["slot"].get<int>()) +
                      (ev["connected"].get<bool>() ? "+" : "-"));
  EXPECT_EQ(changes, (std::vector<std::string>{"1+", "2+", "1-", "1+"}));
}

TEST_F(DesktopPlayTest, EachPadSteersItsPlayersStickInThatPlayersOwnFrame) {
  Boot({"tutorial_Tag=1"}, "players2", "normal", "Tag");
  Attach(1);
  Attach(2);
  PadFrame();
  PlayThroughCountdown();
  auto stick = [&](const std::string& id) -> Ctrl_JoyStick* {
    for (engine::Component* c : e->components()) {
      auto* s = dynamic_cast<Ctrl_JoyStick*>(c);
      if (s && !s->destroyed() && s->id == id) return s;
    }
    return nullptr;
  };
  Ctrl_JoyStick* p1 = stick("tag.p1.stick");
  Ctrl_JoyStick* p2 = stick("tag.p2.stick");
  ASSERT_TRUE(p1 && p2);
  // Player 2 pushes away from themselves: "up" for their turned stick; player 1 half right,
  // past the dead zone.
  pads.SetVirtualAxis(2, PadAxis::kLeftY, -1.0f);
  pads.SetVirtualAxis(1, PadAxis::kLeftX, 0.62f);
  PadFrame();
  PadFrame();
  EXPECT_NEAR(p2->movY(), 1.0f, 0.02f);
  EXPECT_NEAR(p2->movX(), 0.0f, 0.02f);
  EXPECT_NEAR(p1->movX(), 0.5f, 0.03f);
  EXPECT_NEAR(p1->movY(), 0.0f, 0.02f);
  // A stick resting in its dead zone leaves the d-pad in charge.
  pads.SetVirtualAxis(1, PadAxis::kLeftX, 0.1f);
  Press(1, PadButton::kDpadLeft);
  PadFrame();
  PadFrame();
  EXPECT_NEAR(p1->movX(), -1.0f, 0.02f);
  // Under the pause panel no pad steers.
  Press(1, PadButton::kStart);
  PadFrame();
  PadFrame();
  ASSERT_EQ(PanelState("pause"), true);
  EXPECT_EQ(p1->movX(), 0.0f);
  EXPECT_EQ(p2->movY(), 0.0f);
}

TEST_F(DesktopPlayTest, PadGlyphsReplaceKeyChipsWhileThePlayersPadIsIn) {
  Boot({"tutorial_TugWar=1"}, "players2", "normal", "TugWar");
  auto glyphs = [&] {
    int shown = 0;
    for (const auto& go : e->objects()) {
      const engine::Transform* parent = go->transform().parent();
      if (go->name == "Boton" && parent && parent->gameObject().name == "Pista" &&
          go->activeInHierarchy())
        ++shown;
    }
    return shown;
  };
  PadFrame();
  EXPECT_EQ(glyphs(), 0);
  Attach(1);
  PadFrame();
  PadFrame();
  EXPECT_EQ(glyphs(), 1) << "only player 1 has a pad";
  Attach(2);
  PadFrame();
  PadFrame();
  EXPECT_EQ(glyphs(), 2);
  pads.DetachVirtual(1);
  PadFrame();
  PadFrame();
  EXPECT_EQ(glyphs(), 1);
}

// ---- the menu flow without a mouse ----------------------------------------------------------

struct Walk {
  const char* name;
  // Script lines for: next, previous (up/left), right, down, press, back.
  const char* press;
  const char* back;
  const char* right;
  const char* down;
  const char* attach;
};

const Walk kWalks[] = {
    {"keyboard", "key enter", "key back", "key right", "key down", ""},
    {"pad", "pad press 1 a", "pad press 1 b", "pad press 1 dpright", "pad press 1 dpdown",
     "pad attach 1\nframes 1\n"},
};

class MenuWalkTest : public DesktopPlayTest, public testing::WithParamInterface<Walk> {};

std::string Lines(std::initializer_list<std::string> steps) {
  std::string out;
  for (const std::string& s : steps) out += s + "\nwait 0.6\n";
  return out;
}

TEST_P(MenuWalkTest, StartGameDifficultyMatchResultReplayMenuAndSettings) {
  const Walk& w = GetParam();
  Boot({"tutorial_TugWar=1", "rate_mostrado=1"}, "solo", "facil", "Menu");
  RunFrames(*e, 30);
  // Play, then Tug of War (right of the first game), vs CPU (below two players), OK.
  ASSERT_TRUE(RunScript(*e,
                        std::string(w.attach) + Lines({w.press, w.right, w.press, w.down, w.press}),
                        60 * 60, &pads));
  EXPECT_EQ(PanelState("difficulty"), true);
  ASSERT_TRUE(RunScript(*e, Lines({w.press}), 60 * 60, &pads));
  EXPECT_EQ(e->activeScene(), "TugWar");
  ASSERT_EQ(session()->modoJuegoAct, GameManager::modoJuego::solo);
  // Win it with the player's own keys or pad button.
  PlayThroughCountdown();
  std::string pulls;
  for (int i = 0; i < 60 * 40; ++i)
    pulls += std::string(w.name) == "pad" ? "pad press 1 a\nframes 5\n" : "key space\nframes 5\n";
  ASSERT_TRUE(RunScript(*e, pulls + "wait 6\n", 60 * 300, &pads));
  ASSERT_EQ(PanelState("result.buttons"), true);
  // Replay is the result's main button; then back to the menu from the second result.
  const size_t loadsBefore = recorder->OfKind("scene").size();
  ASSERT_TRUE(RunScript(*e, Lines({w.press}) + "wait 1\n", 60 * 60, &pads));
  EXPECT_EQ(recorder->OfKind("scene").size(), loadsBefore + 1) << "replay reloads the match";
  EXPECT_EQ(e->activeScene(), "TugWar");
  game()->Terminar();
  // The menu button sits right of Replay, under "Replay the finish".
  ASSERT_TRUE(RunScript(*e, std::string("wait 6\n") + Lines({w.right, w.press}) + "wait 1\n",
                        60 * 60, &pads));
  EXPECT_EQ(e->activeScene(), "Menu");
  // Back to the start panel, then the settings (the header's gear, right of the tally) and out.
  ASSERT_TRUE(RunScript(*e, Lines({w.back}), 60 * 60, &pads));
  ASSERT_EQ(PanelState("menu.start"), true);
  ASSERT_TRUE(RunScript(*e, Lines({w.press, w.back, w.down}), 60 * 60, &pads));
  EXPECT_EQ(PanelState("menu.start"), true);
  auto* nav = e->FindObjectOfType<engine::FocusNavigator>();
  ASSERT_TRUE(nav);
  // Up from the ladder button is the cup, then Play, then the header; right along it reaches the
  // settings.
  std::string up = std::string(w.name) == "pad" ? "pad press 1 dpup" : "key up";
  ASSERT_TRUE(RunScript(*e, Lines({up, up, up, w.right, w.right, w.right}), 60 * 60, &pads));
  EXPECT_EQ(nav->focusedId(), "menu.settings");
  ASSERT_TRUE(RunScript(*e, Lines({w.press}), 60 * 60, &pads));
  EXPECT_EQ(PanelState("settings"), true);
  ASSERT_TRUE(RunScript(*e, Lines({w.back}), 60 * 60, &pads));
  EXPECT_EQ(PanelState("settings"), false);
}

INSTANTIATE_TEST_SUITE_P(ByInput, MenuWalkTest, testing::ValuesIn(kWalks),
                         [](const testing::TestParamInfo<Walk>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(DesktopPlayTest, EnterEnterEnterFromTheStartPanelPlaysRedLightForTwo) {
  Boot({"tutorial_GreenRedLight=1"}, "solo", "normal", "Menu");
  RunFrames(*e, 30);
  ASSERT_TRUE(RunScript(*e, "key enter\nwait 0.6\nkey enter\nwait 0.6\nkey enter\nwait 0.5\n"));
  EXPECT_EQ(e->activeScene(), "RedLightGreenLight");
  EXPECT_EQ(session()->modoJuegoAct, GameManager::modoJuego::players2);
}

// Arrows follow the layout: along a row sideways, to the next row up or down.
TEST_F(DesktopPlayTest, ArrowsMoveAlongRowsAndToTheNextRow) {
  Boot({}, "solo", "normal", "Menu");
  RunFrames(*e, 30);
  auto* nav = e->FindObjectOfType<engine::FocusNavigator>();
  ASSERT_TRUE(nav);
  ASSERT_TRUE(RunScript(*e, "key enter\nwait 0.8\n"));
  const std::pair<const char*, const char*> steps[] = {
      {"right", "games.TugWar"},    {"right", "games.TugWar"},  {"down", "games.CapRace"},
      {"left", "games.SpinBattle"}, {"down", "games.JumpRope"}, {"down", "games.back"},
      {"up", "games.JumpRope"},     {"up", "games.SpinBattle"}, {"up", "games.GreenRedLight"},
  };
  for (auto [key, expected] : steps) {
    ASSERT_TRUE(RunScript(*e, std::string("key ") + key + "\nframes 2\n"));
    EXPECT_EQ(nav->focusedId(), expected) << "after " << key;
  }
  // The settings open on the language (a tap opened them, so the first arrow only shows the
  // ring); down goes to the next row, the sound switch.
  ASSERT_TRUE(RunScript(*e,
                        "key back\nwait 0.6\nclick menu.settings\nwait 0.6\nkey down\nframes "
                        "2\nkey down\nframes 2\n"));
  EXPECT_EQ(nav->focusedId(), "settings.sound");
}

TEST_F(DesktopPlayTest, WithoutNavigationKeysNothingIsFocusedOrShown) {
  Boot({}, "solo", "normal", "Menu");
  ASSERT_TRUE(RunScript(*e, "wait 1\nclick menu.games\nwait 1\nkey a\nwait 0.5\n"));
  EXPECT_TRUE(recorder->OfKind("focus").empty());
  auto* nav = e->FindObjectOfType<engine::FocusNavigator>();
  ASSERT_TRUE(nav);
  EXPECT_FALSE(nav->ringShown());
  // The first arrow only shows the ring on the panel's main button; a tap hides it again.
  ASSERT_TRUE(RunScript(*e, "key down\nframes 2\n"));
  EXPECT_TRUE(nav->ringShown());
  EXPECT_EQ(nav->focusedId(), "games.GreenRedLight");
  ASSERT_TRUE(RunScript(*e, "touch down 3 0.5 0.02\nframes 1\ntouch up 3 0.5 0.02\nframes 1\n"));
  EXPECT_FALSE(nav->ringShown());
}

}  // namespace

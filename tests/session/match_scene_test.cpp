// The rules every match scene keeps, run over each registered one in both modes: the first-time
// tutorial, the countdown, pause and continue, no game input taken while paused or on the result
// screen, the result, replay, back to the menu, and a seeded scripted match replaying exactly. A
// new game gets these checks by registering its scene with the match kit.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "session/game_catalogue.h"
#include "session/match_kit.h"
#include "session/ui_style.h"
#include "session_fixture.h"
#include "support/layout_check.h"

namespace {

using testing_support::RunFrames;
using testing_support::RunScript;
using testing_support::SessionTest;

struct SceneCase {
  Game::game game;
  std::string mode;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << GameName(c.game) << " " << c.mode;
}

std::vector<SceneCase> AllCases() {
  std::vector<SceneCase> cases;
  for (const match_kit::MatchSceneEntry& entry : match_kit::RegisteredMatchScenes()) {
    for (const char* mode : {"solo", "players2"}) cases.push_back({entry.game, mode});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SceneCase>& info) {
  return std::string(GameName(info.param.game)) + "_" + info.param.mode;
}

constexpr double kFrame = 1.0 / 60.0;

class MatchSceneTest : public SessionTest, public ::testing::WithParamInterface<SceneCase> {
 protected:
  const GameInfo& info() const { return GameInfoOf(GetParam().game); }
  std::string scene() const { return std::string(info().scene); }
  std::string tutorialPref() const { return "tutorial_" + std::string(info().name) + "=1"; }

  void BootMatch(bool tutorialSeen = true) {
    Boot(tutorialSeen ? std::vector<std::string>{tutorialPref()} : std::vector<std::string>{},
         GetParam().mode, "normal", scene());
  }

  /// The clips of this game's cue list.
  std::set<std::string> CueNames() const {
    std::set<std::string> names;
    for (const match_kit::Cue& cue : match_kit::FindMatchScene(GetParam().game)->cues())
      names.insert(cue.field);
    return names;
  }

  /// Every visible control of this game (ids starting with its prefix) from a UI dump:
  /// {id, kind, centre as a window fraction}.
  struct Control {
    std::string id;
    std::string kind;
    engine::Vec2 at;
    engine::Vec2 screen;  // the centre in game-area pixels
  };
  std::vector<Control> Controls() const {
    std::vector<Control> out;
    const engine::Json dump = e->ui().Dump();
    const std::string prefix = std::string(info().idPrefix) + ".";
    for (const auto& w : dump) {
      const std::string id = w.value("id", "");
      if (id.rfind(prefix, 0) != 0) continue;
      const auto& r = w["rect"];
      const engine::Vec2 centre{r[0].get<float>() + r[2].get<float>() * 0.5f,
                                r[1].get<float>() + r[3].get<float>() * 0.5f};
      out.push_back({id, w.value("kind", ""), e->screen().ScreenToWindowFraction(centre), centre});
    }
    return out;
  }

  /// Frames of hammering at every control and every game key (`withInput`), or the same number
  /// of frames with no input at all. Both take exactly the same frames, so their futures can be
  /// compared event for event.
  void Hammer(const std::vector<Control>& controls, bool withInput) {
    using T = engine::InputEvent::Type;
    std::vector<std::vector<engine::InputEvent>> frames;
    int64_t finger = 50;
    for (const Control& c : controls) {
      const engine::Vec2 off{c.at.x + 0.03f, c.at.y - 0.02f};
      frames.push_back({{.type = T::kTouchDown, .finger = finger, .x = c.at.x, .y = c.at.y}});
      frames.push_back({{.type = T::kTouchMove, .finger = finger, .x = off.x, .y = off.y}});
      frames.push_back({{.type = T::kTouchUp, .finger = finger, .x = off.x, .y = off.y}});
      ++finger;
    }
    std::vector<engine::Key> keys;
    // Enter and Space press the focused button of an overlay (keyboard menus), so they are left
    // out; the arrows stay in and only move that focus.
    for (int k = static_cast<int>(engine::Key::kLeft); k <= static_cast<int>(engine::Key::k9); ++k)
      keys.push_back(static_cast<engine::Key>(k));
    for (engine::Key key : keys) {
      frames.push_back({{.type = T::kKeyDown, .key = key}});
      frames.push_back({{.type = T::kKeyUp, .key = key}});
    }
    // Held keys for a few frames too (joysticks and charged shots read held keys).
    std::vector<engine::InputEvent> down, up;
    for (engine::Key key : keys) {
      down.push_back({.type = T::kKeyDown, .key = key});
      up.push_back({.type = T::kKeyUp, .key = key});
    }
    frames.push_back(down);
    for (int i = 0; i < 20; ++i) frames.push_back({});
    frames.push_back(up);
    for (const auto& f : frames)
      e->RunFrame(kFrame, withInput ? f : std::vector<engine::InputEvent>{});
  }

  /// A match played 45 frames in, then `bringUp` shows a screen where no game input may be
  /// taken (`where`); there every control and key is hammered (`withInput`) or the same frames
  /// pass idle, then `afterwards` runs. Returns the log from the hammering on, for comparing the
  /// two futures.
  std::vector<std::string> FutureOfInputOn(const char* where, bool withInput,
                                           const std::function<void()>& bringUp,
                                           const std::function<void()>& afterwards) {
    BootMatch();
    PlayThroughCountdown();
    RunFrames(*e, 45);
    const std::vector<Control> controls = Controls();
    EXPECT_FALSE(controls.empty()) << "the game's controls appear in the dump";
    bringUp();
    // A tap where a button of the overlay now lies is meant for that button (the pause panel's
    // tutorial button over a stick), so the hammering keeps to the controls the overlay leaves
    // bare.
    std::vector<Control> bare;
    for (const Control& c : controls) {
      const engine::Selectable* on = e->ui().SelectableAt(c.screen);
      if (!on || on->id.rfind(std::string(info().idPrefix) + ".", 0) == 0) bare.push_back(c);
    }
    const size_t from = recorder->events.size();
    Hammer(bare, withInput);
    EXPECT_EQ(GameReactions(from), std::vector<std::string>{}) << "input taken on " << where;
    afterwards();
    std::vector<std::string> future = LogFrom(from);
    TearDown();
    return future;
  }

  /// The event log from `from` on, without the click events of the hammering (those are the
  /// input itself, not the game's answer to it).
  std::vector<std::string> LogFrom(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < recorder->events.size(); ++i) {
      engine::Json ev = recorder->events[i];
      if (ev["kind"] == "click" || ev["kind"] == "focus") continue;
      if (ev["kind"] == "save") ev.erase("file");  // each boot has a data folder of its own
      out.push_back(ev.dump());
    }
    return out;
  }

  /// Sounds from this game's cue list and score changes in the log from `from` on.
  std::vector<std::string> GameReactions(size_t from) const {
    const std::set<std::string> cues = CueNames();
    std::vector<std::string> out;
    for (size_t i = from; i < recorder->events.size(); ++i) {
      const engine::Json& ev = recorder->events[i];
      if (ev["kind"] == "score" || (ev["kind"] == "sound" && cues.count(ev.value("clip", ""))))
        out.push_back(ev.dump());
    }
    return out;
  }

  void ToResultButtons() {
    game()->Terminar();
    for (int i = 0; i < 60 * 8 && PanelState("result.buttons") != true; ++i)
      e->RunFrame(kFrame, {});
    ASSERT_EQ(PanelState("result.buttons"), true);
  }
};

TEST_P(MatchSceneTest, TheFirstMatchShowsTheTutorialAndWaitsForIt) {
  BootMatch(/*tutorialSeen=*/false);
  RunFrames(*e, 5);
  EXPECT_EQ(PanelState("tutorial"), true);
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  ASSERT_TRUE(RunScript(*e, "key back\nwait 6"));
  EXPECT_EQ(PanelState("tutorial"), true) << "the tutorial waits for its own button";
  EXPECT_FALSE(game()->iniciado);
  ASSERT_TRUE(RunScript(*e, "click tutorial.ok\nwait 5"));
  EXPECT_EQ(PanelState("tutorial"), false);
  EXPECT_TRUE(game()->iniciado);
  EXPECT_EQ(e->time().timeScale(), 1.0f);
  EXPECT_EQ(e->prefs().GetInt(tutorialPref().substr(0, tutorialPref().size() - 2), 0), 1);
  EXPECT_EQ(recorder->ErrorTexts(), "") << "the scene builds and plays without errors";
}

TEST_P(MatchSceneTest, NothingTheGameOwnsMovesOrSoundsDuringTheCountdown) {
  BootMatch();
  const size_t from = recorder->events.size();
  Hammer(Controls(), true);
  ASSERT_FALSE(game()->iniciado) << "the hammering must fit inside the countdown";
  EXPECT_EQ(GameReactions(from), std::vector<std::string>{});
}

// The mode and difficulty reach the match as its scene is built, so no component's Start depends
// on another's to learn them; the first frame (every Start) leaves them as they are.
TEST_P(MatchSceneTest, ItsModeAndDifficultyAreFixedWhenTheSceneIsBuilt) {
  BootMatch();
  const bool solo = GetParam().mode == "players2";  // the next match is the other mode
  session()->modoJuegoAct = solo ? GameManager::modoJuego::solo : GameManager::modoJuego::players2;
  session()->dificultadAct = GameManager::dificultadCPU::dificil;
  ASSERT_TRUE(e->LoadSceneImmediately(scene()));
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame == 0 ? "built, nothing started" : "after the first frame");
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->vsCPU, solo);
    EXPECT_EQ(game()->cpuNivel, solo ? 2 : 0);
    RunFrames(*e, 1);
  }
}

TEST_P(MatchSceneTest, PauseStopsTimeAndContinueResumesIt) {
  BootMatch();
  PlayThroughCountdown();
  RunFrames(*e, 30);
  ASSERT_TRUE(RunScript(*e, "click match.pause\nframes 5"));
  EXPECT_EQ(PanelState("pause"), true);
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  const double gt = e->time().time();
  RunFrames(*e, 60);
  EXPECT_EQ(e->time().time(), gt) << "game time stands still while paused";
  ASSERT_TRUE(RunScript(*e, "click pause.continue\nwait 1"));
  EXPECT_EQ(PanelState("pause"), false);
  EXPECT_EQ(e->time().timeScale(), 1.0f);
  // The back key pauses during play and continues from the pause panel.
  ASSERT_TRUE(RunScript(*e, "key back\nframes 3"));
  EXPECT_EQ(PanelState("pause"), true);
  ASSERT_TRUE(RunScript(*e, "key back\nwait 1"));
  EXPECT_EQ(PanelState("pause"), false);
  EXPECT_EQ(e->time().timeScale(), 1.0f);
}

// A window redraws only what changes; once the pause panel has come up, nothing on screen moves,
// so a paused game costs next to nothing.
TEST_P(MatchSceneTest, ThePausedScreenStandsStill) {
  BootMatch();
  PlayThroughCountdown();
  RunFrames(*e, 30);
  ASSERT_TRUE(RunScript(*e, "click match.pause\nwait 2"));
  auto target = e->renderer().CreateOffscreen(270, 480);
  ASSERT_NE(target, nullptr);
  const uint64_t still = e->renderer().Fingerprint(target->sdl());
  for (int i = 0; i < 60; ++i) {
    e->RunFrame(kFrame, {});
    ASSERT_EQ(e->renderer().Fingerprint(target->sdl()), still)
        << "the paused screen changed at frame " << i;
  }
}

// On a software GL driver a window redraws only the rectangles whose draws changed since the
// frame it holds, sending again the draws its fingerprint kept. Through countdown, play with every
// control dragged, and the pause panel, the whole frame so sent must equal the one held outside
// those rectangles, and the frame drawn afresh, pixel for pixel.
TEST_P(MatchSceneTest, NothingChangesOutsideTheRectanglesRedrawn) {
  BootMatch();
  auto target = e->renderer().CreateOffscreen(270, 480);
  ASSERT_NE(target, nullptr);
  SDL_Surface* surface = target->surface();
  auto pixels = [&] {
    std::vector<unsigned char> out(static_cast<size_t>(surface->pitch) * surface->h);
    std::memcpy(out.data(), surface->pixels, out.size());
    return out;
  };
  std::vector<SDL_Rect> rects;
  int partial = 0, frame = 0;
  auto check = [&](const std::vector<engine::InputEvent>& input) {
    e->RunFrame(kFrame, input);
    e->renderer().FingerprintParts(target->sdl());
    if (e->renderer().RenderChanged(target->sdl(), rects)) ++partial;
    const std::vector<SDL_Rect> redrawn = rects;
    const std::vector<unsigned char> drawn = pixels();
    e->renderer().FingerprintParts(target->sdl());
    e->renderer().RenderChanged(target->sdl(), rects, true);
    const std::vector<unsigned char> whole = pixels();
    // The whole frame sent again from the fingerprint's list is the frame drawn afresh (now and
    // then: drawing afresh makes the next frame a whole one).
    if (frame % 10 == 9) {
      e->Render(target->sdl());
      if (pixels() != whole) return whole.size();
    }
    // Inside the rectangles the software renderer's clipped, scaled copies may round
    // differently from unclipped ones (GL's scissor does not); outside them nothing may differ.
    auto inside = [&](int x, int y) {
      for (const SDL_Rect& r : redrawn)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
      return false;
    };
    size_t differ = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      const int y = static_cast<int>(i / static_cast<size_t>(surface->pitch));
      const int x = static_cast<int>(i % static_cast<size_t>(surface->pitch)) / 4;
      if (whole[i] != drawn[i] && !inside(x, y)) ++differ;
    }
    ++frame;
    return differ;
  };
  using T = engine::InputEvent::Type;
  for (int i = 0; i < 60; ++i) ASSERT_EQ(check({}), 0u) << "countdown frame " << frame;
  PlayThroughCountdown();
  int64_t finger = 70;
  for (const Control& c : Controls()) {
    ASSERT_EQ(check({{.type = T::kTouchDown, .finger = finger, .x = c.at.x, .y = c.at.y}}), 0u)
        << c.id << " frame " << frame;
    for (int i = 1; i <= 12; ++i) {
      const float dx = 0.01f * static_cast<float>(i), dy = -0.008f * static_cast<float>(i);
      ASSERT_EQ(
          check({{.type = T::kTouchMove, .finger = finger, .x = c.at.x + dx, .y = c.at.y + dy}}),
          0u)
          << c.id << " frame " << frame;
    }
    ASSERT_EQ(check({{.type = T::kTouchUp, .finger = finger, .x = c.at.x, .y = c.at.y}}), 0u)
        << c.id << " frame " << frame;
    for (int i = 0; i < 10; ++i) ASSERT_EQ(check({}), 0u) << "after " << c.id;
    ++finger;
  }
  for (int i = 0; i < 60; ++i) ASSERT_EQ(check({}), 0u) << "play frame " << frame;
  ASSERT_TRUE(RunScript(*e, "click match.pause"));
  for (int i = 0; i < 30; ++i) ASSERT_EQ(check({}), 0u) << "pause frame " << frame;
  EXPECT_GT(partial, frame / 4) << "frames are redrawn in part";
}

// A window slows its frames on a still screen only where nothing can change without input: never
// in play (the other side or the CPU moves on its own), again on the pause panel, and on the
// menu the match goes back to.
TEST_P(MatchSceneTest, FramesSlowDownOnlyWhereNothingMovesWithoutInput) {
  BootMatch();
  PlayThroughCountdown();
  RunFrames(*e, 30);
  EXPECT_FALSE(e->framesMaySlowWhenStill()) << "in play";
  ASSERT_TRUE(RunScript(*e, "click match.pause\nwait 1"));
  EXPECT_TRUE(e->framesMaySlowWhenStill()) << "on the pause panel";
  ASSERT_TRUE(RunScript(*e, "click pause.continue\nwait 1"));
  EXPECT_FALSE(e->framesMaySlowWhenStill()) << "back in play";
  ASSERT_TRUE(RunScript(*e, "click match.pause\nwait 1\nclick pause.home\nwait 3"));
  ASSERT_EQ(e->activeScene(), "Menu");
  EXPECT_TRUE(e->framesMaySlowWhenStill()) << "on the menu";
}

// The match itself, in play, in English and in a long language: no label overflows its box or is
// drawn too small, and no widget covers another.
TEST_P(MatchSceneTest, ThePlayingScreenIsLaidOutCleanly) {
  for (const char* language : {"EN", "DE"}) {
    SCOPED_TRACE(language);
    Boot({tutorialPref(), std::string("PP_language=") + language}, GetParam().mode, "normal",
         scene());
    PlayThroughCountdown();
    RunFrames(*e, 60);
    const auto problems = testing_support::LayoutProblems(*e);
    EXPECT_TRUE(problems.empty()) << language << ":" << testing_support::JoinLines(problems);
    TearDown();
  }
}

// The banner sits at the bottom during play. Every control a player uses (the game's own, and the
// pause button) stays 120 canvas units clear of it, so a thumb on a control never lands on the ad,
// and clear of the band kept for a banner as tall as a phone's; the banner itself stays inside
// that band, over no control nor the field above it.
TEST_P(MatchSceneTest, EveryControlKeepsClearOfTheBanner) {
  BootMatch();
  PlayThroughCountdown();
  RunFrames(*e, 60);
  const engine::Json dump = e->ui().Dump();
  auto canvasRect = [this](const engine::Json& r) {
    const engine::Vec2 a = e->ui().ScreenToCanvas({r[0].get<float>(), r[1].get<float>()});
    const engine::Vec2 b = e->ui().ScreenToCanvas(
        {r[0].get<float>() + r[2].get<float>(), r[1].get<float>() + r[3].get<float>()});
    return std::pair{std::min(a.y, b.y), std::max(a.y, b.y)};
  };
  float bannerTop = -1.0f;
  for (const auto& w : dump) {
    if (w.value("id", "") == "ad.banner") bannerTop = canvasRect(w["rect"]).first;
  }
  ASSERT_GT(bannerTop, 0.0f) << "the banner shows during play";
  EXPECT_GE(bannerTop, 1920.0f - style::kBannerReserve - 0.5f)
      << "the banner is taller than the band the match keeps for it";
  const std::string prefix = std::string(info().idPrefix) + ".";
  int controls = 0;
  for (const auto& w : dump) {
    const std::string id = w.value("id", "");
    if (id.rfind(prefix, 0) != 0 && id != "match.pause") continue;
    if (w.value("kind", "") == "panel") continue;
    ++controls;
    const float bottom = canvasRect(w["rect"]).second;
    EXPECT_GE(bannerTop - bottom, style::kBannerClearance - 0.5f)
        << id << " ends " << bannerTop - bottom << " canvas units above the banner";
    EXPECT_LE(bottom, 1920.0f - style::kControlReserve + 0.5f)
        << id << " reaches into the band kept for the banner and its clearance";
  }
  EXPECT_GT(controls, 1) << "the game's controls appear in the dump";
}

TEST_P(MatchSceneTest, TheBackKeyNeverLeavesThePauseUnderTheTutorial) {
  BootMatch();
  PlayThroughCountdown();
  ASSERT_TRUE(RunScript(*e, "click match.pause\nframes 5\nclick pause.tutorial\nframes 5"));
  ASSERT_EQ(PanelState("tutorial"), true);
  ASSERT_TRUE(RunScript(*e, "key back\nframes 5\nkey back\nwait 1"));
  EXPECT_EQ(PanelState("tutorial"), true);
  EXPECT_EQ(PanelState("pause"), true);
  EXPECT_EQ(e->time().timeScale(), 0.0f) << "the match must not run under the tutorial";
  ASSERT_TRUE(RunScript(*e, "click tutorial.ok\nframes 5\nclick pause.continue\nwait 1"));
  EXPECT_EQ(e->time().timeScale(), 1.0f);
}

// Input on the pause panel must change nothing: the match continued after hammering every
// control and key plays out exactly as one continued after the same time without input.
TEST_P(MatchSceneTest, InputWhilePausedIsNotTakenNorBankedForLater) {
  auto future = [this](bool withInput) {
    return FutureOfInputOn(
        "the pause panel", withInput,
        [this] { ASSERT_TRUE(RunScript(*e, "click match.pause\nframes 20")); },
        [this] { ASSERT_TRUE(RunScript(*e, "click pause.continue\nwait 3")); });
  };
  EXPECT_EQ(future(false), future(true));
}

TEST_P(MatchSceneTest, InputOnTheResultScreenIsNotTaken) {
  auto future = [this](bool withInput) {
    return FutureOfInputOn(
        "the result screen", withInput,
        [this] {
          game()->Terminar();
          RunFrames(*e, 30);
          ASSERT_EQ(PanelState("result"), true);
        },
        [this] { RunFrames(*e, 60 * 5); });
  };
  EXPECT_EQ(future(false), future(true));
}

TEST_P(MatchSceneTest, AMatchEndsOnceAndReplaysThenReturnsToTheMenu) {
  BootMatch();
  PlayThroughCountdown();
  RunFrames(*e, 30);
  game()->Terminar();
  game()->Terminar();
  RunFrames(*e, 10);
  EXPECT_EQ(recorder->OfKind("result").size(), 1u);
  ToResultButtons();
  ASSERT_TRUE(RunScript(*e, "click result.replay\nframes 5"));
  auto scenes = recorder->OfKind("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back()["name"], scene());
  PlayThroughCountdown();
  ToResultButtons();
  ASSERT_TRUE(RunScript(*e, "click result.menu\nwait 1"));
  scenes = recorder->OfKind("scene");
  EXPECT_EQ(scenes.back()["name"], "Menu");
  EXPECT_EQ(e->time().timeScale(), 1.0f);
}

// A seeded match driven by the same input twice gives the same event log, line for line.
TEST_P(MatchSceneTest, TheSameSeedAndInputReplayTheSameMatch) {
  std::vector<std::string> logs[2];
  for (int run = 0; run < 2; ++run) {
    BootMatch();
    PlayThroughCountdown();
    const std::vector<Control> controls = Controls();
    for (int round = 0; round < 4; ++round) {
      Hammer(controls, true);
      RunFrames(*e, 40 + 13 * round);
    }
    logs[run] = LogFrom(0);
    TearDown();
  }
  ASSERT_GT(logs[0].size(), 10u);
  EXPECT_EQ(logs[0], logs[1]);
}

INSTANTIATE_TEST_SUITE_P(Registered, MatchSceneTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace

namespace {

// Key chips on "auto": a desktop shows them; a phone or tablet (fingers only) shows them once a
// key has been pressed there; headless runs never do; "on" and "off" hold everywhere.
TEST(KeyHints, AutoFollowsTheDevice) {
  using match_kit::KeyHintDevice;
  struct Case {
    const char* setting;
    KeyHintDevice device;
    bool shown;
  };
  const Case cases[] = {
      {"auto", {}, true},
      {"auto", {.touchFirst = true}, false},
      {"auto", {.touchFirst = true, .keyboardUsed = true}, true},
      {"auto", {.headless = true}, false},
      {"auto", {.headless = true, .keyboardUsed = true}, false},
      {"on", {.headless = true, .touchFirst = true}, true},
      {"off", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(match_kit::KeyHintsShown(c.setting, c.device), c.shown)
        << c.setting << " headless=" << c.device.headless << " touchFirst=" << c.device.touchFirst
        << " keyboardUsed=" << c.device.keyboardUsed;
  }
}

}  // namespace

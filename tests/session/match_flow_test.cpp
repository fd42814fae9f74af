// A match from start to end as a player goes through it: first-time tutorial, countdown, points,
// pause, result and its buttons, replay and menu, checked through the event log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_registry.h"
#include "services/firebase_manager.h"
#include "session/ctrl_tutorial.h"
#include "session/match_kit.h"
#include "session/match_screens.h"
#include "session/match_ui.h"
#include "session_fixture.h"

using testing_support::RunFrames;
using testing_support::RunScript;
using testing_support::SessionTest;
using testing_support::TestGame;

namespace {

// Registered during static initialisation, before any test runs. The game type and the session's
// setup are in place before the UI is built on the game. TugWar is why the tests below use the
// preference tutorial_TugWar and look for cpu_TugWar_normal in the analytics.
engine::SceneRegistrar reg(testing_support::kTestMatchScene, [](engine::Engine& e) {
  auto* game = e.CreateObject("Game")->AddComponent<TestGame>();
  game->juegoAct = Game::game::TugWar;
  game->ApplySetup(match_kit::SessionSetup());
  BuildMatchUI(e, *game);
});

// Reads the speed from the event log rather than from the engine. With no timescale event logged
// it gives 1.0, the normal speed, so a match that never changed the scale still compares
// correctly.
double LastTimescale(const testing_support::EventRecorder& r) {
  auto scales = r.OfKind("timescale");
  return scales.empty() ? 1.0 : scales.back()["value"].get<double>();
}

TEST_F(SessionTest, FirstPlayShowsTheTutorialAndHoldsTheCountdownUntilOk) {
  Boot();
  RunFrames(*e, 120);
  EXPECT_EQ(PanelState("tutorial"), true);
  EXPECT_EQ(LastTimescale(*recorder), 0.0);
  // The preference is already written while the panel is open, before OK is clicked.
  EXPECT_EQ(e->prefs().GetInt("tutorial_TugWar"), 1);
  // TimeOf gives -1.0 when no event matches, so this says the sound has not played at all.
  EXPECT_EQ(TimeOf("sound", "clip", "audio_Countdown"), -1.0) << "countdown ran under the tutorial";
  EXPECT_FALSE(game()->iniciado);

  ASSERT_TRUE(RunScript(*e, "click tutorial.ok\nwait 5"));
  const double ok = TimeOf("click", "id", "tutorial.ok");
  const double sound = TimeOf("sound", "clip", "audio_Countdown");
  ASSERT_GT(sound, 0.0);
  EXPECT_NEAR(sound - ok, 0.3, 0.06);
  EXPECT_TRUE(game()->iniciado);
  EXPECT_EQ(LastTimescale(*recorder), 1.0);
  EXPECT_EQ(PanelState("countdown"), false);
  const auto logs = recorder->Logs();
  EXPECT_NE(std::find(logs.begin(), logs.end(), ">>>Terminar"), logs.end());
}

TEST_F(SessionTest, LaterPlaysStartTheCountdownAtOnceAndIgnoreGameTimeMeanwhile) {
  // Seeding the preference as name=value makes the tutorial count as seen, so the countdown starts
  // without a click.
  Boot({"tutorial_TugWar=1"});
  RunFrames(*e, 30);
  // Compared with true rather than false, so a panel that was never reported passes as well as a
  // closed one.
  EXPECT_NE(PanelState("tutorial"), true);
  EXPECT_EQ(LastTimescale(*recorder), 0.0) << "game time runs during the countdown";
  EXPECT_FALSE(game()->iniciado);
  EXPECT_NEAR(TimeOf("sound", "clip", "audio_Countdown"), 0.3, 0.06);
  PlayThroughCountdown();
  EXPECT_EQ(e->time().timeScale(), 1.0f);
}

TEST_F(SessionTest, ButtonsComeUpFourSecondsAfterTheEnd) {
  Boot({"tutorial_TugWar=1"});
  EXPECT_FALSE(session()->MostrarIntersticial()) << "interstitials are switched off here";
  PlayThroughCountdown();
  // Gives the analytics service up to 600 frames, ten seconds at 60 a second, to become ready.
  // This comes before Terminar() so that the end of the match finds the service up.
  for (int i = 0; i < 600 && !FirebaseManager::Instance->isFirebaseReady_; ++i)
    e->RunFrame(1.0 / 60.0, {});
  ASSERT_TRUE(FirebaseManager::Instance->isFirebaseReady_);
  // One point for player 1 against none makes the match a win, which is the "ganar" searched for
  // in the event below.
  game()->AddPuntos(1, 1);
  game()->Terminar();
  // Measured in real time because the time scale is 0 once the result is up, so game time could
  // not measure the four seconds.
  const double end = e->time().realtimeSinceStartup();
  RunFrames(*e, 60 * 6);
  EXPECT_EQ(PanelState("result"), true);
  const double shown = TimeOf("panel", "id", "result.buttons");
  EXPECT_NEAR(shown - end, 4.0, 0.05);
  EXPECT_TRUE(session()->menuDesdeJuego);
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  // The flag stays set after the end: it tells that the match has started, not that it is still
  // running.
  EXPECT_TRUE(game()->iniciado);

  // The match against the CPU reached the analytics service.
  bool sent = false;
  // The parameters are searched as dumped text, so their key names do not matter, but one single
  // event must hold both the match name and the outcome.
  for (const auto& ev : recorder->OfKind("analytics")) {
    if (ev["name"] == "pinwickgames" &&
        ev["params"].dump().find("cpu_TugWar_normal") != std::string::npos &&
        ev["params"].dump().find("ganar") != std::string::npos) {
      sent = true;
    }
  }
  EXPECT_TRUE(sent) << "no analytics event for the match";
}

TEST_F(SessionTest, ButtonsComeUpFiveSecondsAfterTheEndWhenAnInterstitialShows) {
  adsJson.clear();  // the game's defaults: interstitials on, filled half a second after asking
  Boot({"tutorial_TugWar=1"});
  PlayThroughCountdown();
  RunFrames(*e, 60);
  game()->Terminar();
  const double end = e->time().realtimeSinceStartup();
  RunFrames(*e, 60 * 6);
  // The ad comes up at 4 seconds, when the buttons would otherwise appear, and the buttons follow
  // one second later, at 5.
  EXPECT_NEAR(TimeOf("panel", "id", "ad.interstitial") - end, 4.0, 0.05);
  EXPECT_NEAR(TimeOf("panel", "id", "result.buttons") - end, 5.0, 0.05);
}

TEST_F(SessionTest, ScoreEventsFollowTheScoreboard) {
  Boot({"tutorial_TugWar=1"}, "players2");
  PlayThroughCountdown();
  // The first argument is the player, counted from 1, and the second the points to add, so these
  // two calls leave the score at 2 to 1.
  game()->AddPuntos(1, 2);
  game()->AddPuntos(2, 1);
  auto scores = recorder->OfKind("score");
  // One event for the reset and one for each of the two calls above.
  ASSERT_GE(scores.size(), 3u);
  EXPECT_EQ(scores.back()["p1"], 2);
  EXPECT_EQ(scores.back()["p2"], 1);
  EXPECT_EQ(scores.front()["p1"], 0) << "the reset at the start is reported";
  game()->AddPuntos(3, 5);  // no such player: ignored and reported
  EXPECT_EQ(game()->scoreboard->lPuntos, (std::vector<int>{2, 1}));
  EXPECT_FALSE(recorder->OfKind("error").empty());
}

TEST_F(SessionTest, ModeAndDifficultyComeFromTheSession) {
  struct Case {
    const char* mode;
    const char* difficulty;
    bool vsCPU;
    int cpuNivel;
  };
  const Case cases[] = {
      {"players2", "dificil", false, 0},  // two players: cpuNivel keeps its initial facil
      {"solo", "dificil", true, 2},
      {"solo", "facil", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.difficulty);
    Boot({"tutorial_TugWar=1"}, c.mode, c.difficulty);
    RunFrames(*e, 2);
    EXPECT_EQ(game()->vsCPU, c.vsCPU);
    EXPECT_EQ(game()->cpuNivel, c.cpuNivel);
    // Ends this session so that the next case boots afresh. GoogleTest calls TearDown again after
    // the test body, so the fixture's version has to bear being run twice.
    TearDown();
  }
}

// The pause and the tutorial both need time stopped, so closing the tutorial must not restart it
// while the pause panel is still open underneath.
TEST_F(SessionTest, PauseStopsTimeAndTheTutorialFromThePauseKeepsItStopped) {
  Boot({"tutorial_TugWar=1"});
  PlayThroughCountdown();
  ASSERT_TRUE(RunScript(*e, "click match.pause\nframes 2"));
  EXPECT_EQ(PanelState("pause"), true);
  EXPECT_EQ(e->time().timeScale(), 0.0f);

  ASSERT_TRUE(RunScript(*e, "click pause.tutorial\nframes 2"));
  EXPECT_EQ(PanelState("tutorial"), true);
  ASSERT_TRUE(RunScript(*e, "click tutorial.ok\nframes 2"));
  EXPECT_EQ(PanelState("tutorial"), false);
  EXPECT_EQ(e->time().timeScale(), 0.0f) << "the pause still holds the game";
  EXPECT_EQ(PanelState("pause"), true);

  // Time resumes within two frames, while the panel is still animating; 30 more frames are enough
  // for it to close.
  ASSERT_TRUE(RunScript(*e, "click pause.continue\nframes 2"));
  EXPECT_EQ(e->time().timeScale(), 1.0f);
  EXPECT_EQ(PanelState("pause"), true) << "the panel closes after its animation";
  RunFrames(*e, 30);
  EXPECT_EQ(PanelState("pause"), false);
}

TEST_F(SessionTest, HomeFromThePauseReturnsToTheMenuAndFlagsIt) {
  Boot({"tutorial_TugWar=1"});
  PlayThroughCountdown();
  ASSERT_TRUE(RunScript(*e, "click match.pause\nframes 2\nclick pause.home\nframes 3"));
  // The flag makes the menu reopen the game list; the menu clears it as it opens.
  EXPECT_EQ(PanelState("menu.games"), true);
  EXPECT_FALSE(session()->menuDesdeJuego);
  // The pause had set the scale to 0, and leaving the match must restore it or the menu would open
  // with game time stopped.
  EXPECT_EQ(e->time().timeScale(), 1.0f);
  EXPECT_EQ(e->activeScene(), "Menu");
}

TEST_F(SessionTest, ReplayReloadsTheMatchWithTheSameModeAndMenuGoesHome) {
  Boot({"tutorial_TugWar=1"}, "solo", "dificil");
  PlayThroughCountdown();
  game()->Terminar();
  // The 4.2 seconds outlast the four-second delay of the buttons; an earlier click would not be
  // taken.
  ASSERT_TRUE(RunScript(*e, "wait 4.2\nclick result.replay\nframes 3"));
  EXPECT_EQ(recorder->OfKind("scene").back()["name"], testing_support::kTestMatchScene);
  EXPECT_EQ(session()->dificultadAct, GameManager::dificultadCPU::dificil);
  EXPECT_TRUE(game()->vsCPU);
  EXPECT_EQ(game()->cpuNivel, 2);
  EXPECT_FALSE(game()->iniciado) << "a replay starts a fresh match";

  PlayThroughCountdown();
  game()->Terminar();
  // Clicked two frames after the end on purpose. The click is still logged, with "taken" false,
  // and the match stays on its result.
  ASSERT_TRUE(RunScript(*e, "click result.menu\nframes 2"));
  EXPECT_EQ(recorder->OfKind("click").back()["taken"], false) << "the menu button is not up yet";
  ASSERT_TRUE(RunScript(*e, "wait 4.2\nclick result.menu\nframes 3"));
  EXPECT_EQ(e->activeScene(), "Menu");
}

}  // namespace

namespace {

TEST_F(SessionTest, PauseTakesTapsOnlyDuringPlayAndTheBackKeyPausesAndContinues) {
  Boot({"tutorial_TugWar=1"});
  // During the countdown a pause would restart game time under the running count.
  ASSERT_TRUE(RunScript(*e, "wait 1\nclick match.pause\nframes 2"));
  EXPECT_EQ(recorder->OfKind("click").back()["taken"], false);
  ASSERT_TRUE(RunScript(*e, "key back\nframes 2"));
  EXPECT_NE(PanelState("pause"), true);

  PlayThroughCountdown();
  ASSERT_TRUE(RunScript(*e, "key back\nframes 2"));
  EXPECT_EQ(PanelState("pause"), true);
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  // The 0.6 seconds cover the closing animation as well, so the panel can be checked as closed.
  ASSERT_TRUE(RunScript(*e, "key back\nwait 0.6"));
  EXPECT_EQ(PanelState("pause"), false);
  EXPECT_EQ(e->time().timeScale(), 1.0f);

  // Once the match has ended, neither the back key nor the pause button may open the pause panel.
  game()->Terminar();
  ASSERT_TRUE(RunScript(*e, "frames 2\nkey back\nframes 2\nclick match.pause\nframes 2"));
  EXPECT_NE(PanelState("pause"), true) << "no pause over the result screen";
  EXPECT_EQ(recorder->OfKind("click").back()["taken"], false);
}

}  // namespace

// Trips out of the app and back at the awkward moments: during play (the match waits on the pause
// panel, the app-open ad over it) and during the start-up (the splash and the loading screen keep
// their order: no menu under an ad, every opening counted once).
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "frontend/app_open_ad_loading.h"
#include "session_fixture.h"

using testing_support::RunScript;
using testing_support::SessionTest;

namespace {

const char* const kOpened = Brackwyn::AppOpenAdLoading::PP_TIMES_OPENED;

class FocusSessionTest : public SessionTest {
 protected:
  void SetUp() override {
    adsJson = R"({"use_interstitial": false})";
    headless = true;  // the launch resume is given at boot; every scripted return is a real one
  }

  int Shown(const std::string& id) const {
    int n = 0;
    for (const auto& ev : recorder->OfKind("panel")) {
      if (ev["id"] == id && ev["visible"] == true) ++n;
    }
    return n;
  }

  /// How many times a scene named `scene` finished loading in a frame that ended with the
  /// app-open ad on screen (panels are reported at the end of their frame).
  int ScenesUnderTheAd(const std::string& scene) const {
    int under = 0;
    for (const auto& loaded : recorder->OfKind("scene")) {
      if (loaded["name"] != scene) continue;
      bool ad = false;
      for (const auto& ev : recorder->OfKind("panel")) {
        if (ev["frame"] > loaded["frame"]) break;
        if (ev["id"] == "ad.app_open") ad = ev["visible"].get<bool>();
      }
      under += ad ? 1 : 0;
    }
    return under;
  }
};

TEST_F(FocusSessionTest, LeavingDuringPlayPausesTheMatchUnderTheAppOpenAd) {
  Boot({"tutorial_TugWar=1"});
  PlayThroughCountdown();
  ASSERT_TRUE(RunScript(*e, "wait 1\nfocus lost\nframes 1"));
  EXPECT_EQ(PanelState("pause"), true);
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  EXPECT_EQ(recorder->OfKind("click").size(), 0u) << "no button was pressed";

  ASSERT_TRUE(RunScript(*e, "wait 3\nfocus gained\nwait 1"));
  EXPECT_EQ(PanelState("ad.app_open"), true);
  EXPECT_EQ(PanelState("pause"), true) << "the pause panel waits under the ad";
  EXPECT_EQ(e->time().timeScale(), 0.0f) << "the match does not run under the ad";

  ASSERT_TRUE(RunScript(*e, "wait 2\nclick ad.close\nframes 3"));
  EXPECT_EQ(PanelState("ad.app_open"), false);
  EXPECT_EQ(PanelState("pause"), true);
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  ASSERT_TRUE(RunScript(*e, "click pause.continue\nwait 1"));
  EXPECT_EQ(e->time().timeScale(), 1.0f);
}

TEST_F(FocusSessionTest, LeavingOutsidePlayLeavesTheMatchAsItIs) {
  // Before the countdown has run out, and once the result is up, there is no pause to give.
  Boot({"tutorial_TugWar=1"});
  ASSERT_TRUE(RunScript(*e, "wait 0.5\nfocus lost\nframes 2\nfocus gained\nframes 2"));
  EXPECT_NE(PanelState("pause"), true);
  PlayThroughCountdown();
  game()->Terminar();
  ASSERT_TRUE(RunScript(*e, "frames 2\nfocus lost\nframes 2\nfocus gained\nframes 2"));
  EXPECT_NE(PanelState("pause"), true);
}

// One trip out of the app during the start-up: when, and whether the opening is due.
struct StartUpTrip {
  const char* name;
  double leaveAt;  // real seconds after boot; the splash lasts 2.6 s, the loading screen 2 more
  bool due;
};

class StartUpFocusTest : public FocusSessionTest,
                         public ::testing::WithParamInterface<StartUpTrip> {};

TEST_P(StartUpFocusTest, KeepsTheOrderAndCountsTheOpeningOnce) {
  const StartUpTrip& trip = GetParam();
  Boot({"rate_mostrado=1", std::string(kOpened) + "=" + (trip.due ? "1" : "0")}, "solo", "normal",
       "Splash");
  ASSERT_TRUE(RunScript(
      *e, "wait " + std::to_string(trip.leaveAt) + "\nfocus lost\nwait 0.3\nfocus gained\nwait 3"));
  if (trip.due) {
    // The loading screen shows the ad; the menu waits for its dismissal.
    EXPECT_EQ(PanelState("ad.app_open"), true);
    EXPECT_EQ(e->activeScene(), "Splash");
    ASSERT_TRUE(RunScript(*e, "wait 2\nclick ad.close\nframes 3"));
  }
  ASSERT_TRUE(RunScript(*e, "wait 2.5"));
  EXPECT_EQ(e->activeScene(), "Menu");
  EXPECT_EQ(ScenesUnderTheAd("Menu"), 0) << "the menu appeared under the app-open ad";
  EXPECT_EQ(Shown("ad.app_open"), trip.due ? 1 : 0);
  EXPECT_EQ(e->prefs().GetInt(kOpened), trip.due ? 0 : 1) << "the opening counted once";

  // The start-up is over: a return to the menu is an ordinary one again.
  ASSERT_TRUE(RunScript(*e, "focus lost\nwait 0.3\nfocus gained\nwait 1"));
  EXPECT_EQ(Shown("ad.app_open"), trip.due ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, StartUpFocusTest,
                         ::testing::Values(StartUpTrip{"SplashNotDue", 1.0, false},
                                           StartUpTrip{"SplashDue", 1.0, true},
                                           StartUpTrip{"LoadingNotDue", 3.2, false},
                                           StartUpTrip{"LoadingDue", 2.7, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

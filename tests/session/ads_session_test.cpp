// Whole sessions with the game's own ad network, read from the event log as a QA engineer would:
// start-up through the splash and the loading screen, matches with the banner during play,
// interstitials between matches no more often than the interval allows, the app-open ad on the
// due opening only and on returns to the app. With RECESS_SCREENSHOT_DIR set, the banner, an
// interstitial and the app-open ad are written there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "frontend/app_open_ad_loading.h"
#include "frontend/local_ad_display.h"
#include "services/ads/admob_ads_manager.h"
#include "session_fixture.h"

using testing_support::RunScript;
using testing_support::SessionTest;

namespace {

const std::string kDueOpening = std::string(Brackwyn::AppOpenAdLoading::PP_TIMES_OPENED) + "=1";

void Shot(engine::Engine& e, const std::string& name) {
  const char* dir = std::getenv("RECESS_SCREENSHOT_DIR");
  if (!dir || !*dir) return;
  EXPECT_TRUE(e.renderer().SaveOffscreenScreenshot(std::string(dir) + "/" + name + ".png"));
}

class AdSessionTest : public SessionTest {
 protected:
  void SetUp() override {
    adsJson = "";  // the game's default ads: banner, interstitial every 30 s, app-open every 2nd
    headless = true;
  }
  /// (t, visible) of every panel event of `id`.
  std::vector<std::pair<double, bool>> PanelEvents(const std::string& id) const {
    std::vector<std::pair<double, bool>> out;
    for (const auto& ev : recorder->OfKind("panel")) {
      if (ev["id"] == id) out.emplace_back(ev["t"].get<double>(), ev["visible"].get<bool>());
    }
    return out;
  }
  int Shown(const std::string& id) const {
    int n = 0;
    for (const auto& [t, visible] : PanelEvents(id)) n += visible ? 1 : 0;
    return n;
  }
  bool Logged(const std::string& line) const {
    for (const auto& ev : recorder->OfKind("ad")) {
      if (ev["text"] == line) return true;
    }
    return false;
  }
  std::string Scene() const { return recorder->OfKind("scene").back()["name"]; }

  /// From the menu, as a player goes: the game list, Red Light's card, two players; then one match
  /// of `playSeconds` that player 1 wins, and the result screen's menu button once it is up. An
  /// interstitial that comes is looked at and closed by its button.
  void PlayMatch(double playSeconds, const char* shotPrefix) {
    ASSERT_EQ(Scene(), "Menu");
    if (PanelState("menu.games") != true) {
      ASSERT_TRUE(RunScript(*e, "wait 0.5\nclick menu.games"));
    }
    ASSERT_TRUE(RunScript(
        *e, "wait 0.6\nclick games.GreenRedLight\nwait 0.6\nclick card.two_players\nframes 3"));
    ASSERT_EQ(Scene(), "RedLightGreenLight");
    PlayThroughCountdown();
    ASSERT_TRUE(RunScript(*e, "wait " + std::to_string(playSeconds)));
    EXPECT_EQ(PanelState("ad.banner"), true) << "banner during play";
    if (shotPrefix) Shot(*e, std::string(shotPrefix) + "_banner");
    game()->AddPuntos(1, 1);
    game()->Terminar();
    ASSERT_TRUE(RunScript(*e, "frames 2"));
    EXPECT_EQ(PanelState("ad.banner"), false) << "banner removed at the end";
    ASSERT_TRUE(RunScript(*e, "wait 4.2"));
    if (PanelState("ad.interstitial") == true) {
      if (shotPrefix) Shot(*e, std::string(shotPrefix) + "_interstitial_countdown");
      ASSERT_TRUE(RunScript(*e, "wait 2"));
      if (shotPrefix) Shot(*e, std::string(shotPrefix) + "_interstitial");
      ASSERT_TRUE(RunScript(*e, "click ad.close\nwait 1.2"));
      EXPECT_EQ(PanelState("ad.interstitial"), false);
    }
    ASSERT_TRUE(RunScript(*e, "wait 1.2\nclick result.menu\nframes 3"));
    ASSERT_EQ(Scene(), "Menu");
  }
};

TEST_F(AdSessionTest, DueOpeningThreeMatchesAndReturnsToTheApp) {
  Boot({"tutorial_GreenRedLight=1", "rate_mostrado=1", kDueOpening}, "solo", "normal", "Splash");
  // The splash, then the loading screen with the app-open ad over it; the menu only after it.
  ASSERT_TRUE(RunScript(*e, "wait 3"));
  EXPECT_EQ(PanelState("loading"), true);
  EXPECT_EQ(PanelState("ad.app_open"), true);
  EXPECT_EQ(e->prefs().GetInt(Brackwyn::AppOpenAdLoading::PP_TIMES_OPENED), 0);
  ASSERT_TRUE(RunScript(*e, "wait 3"));
  EXPECT_EQ(Scene(), "Splash") << "the app waits for the ad's dismissal";
  Shot(*e, "app_open");
  ASSERT_TRUE(RunScript(*e, "click ad.close\nframes 3"));
  EXPECT_EQ(PanelState("loading"), false);
  EXPECT_EQ(Scene(), "Menu");

  PlayMatch(2.0, "match1");
  PlayMatch(2.0, nullptr);
  PlayMatch(30.0, "match3");
  PlayMatch(2.0, nullptr);
  EXPECT_EQ(Shown("ad.banner"), 4);
  // Interstitials come between matches, each closed before the next, never closer together than
  // the manager's 30 s between interstitials.
  const auto inter = PanelEvents("ad.interstitial");
  ASSERT_GE(inter.size(), 2u) << "at least one interstitial in two minutes of play";
  ASSERT_EQ(inter.size() % 2, 0u);
  for (size_t i = 0; i < inter.size(); i += 2) {
    EXPECT_TRUE(inter[i].second && !inter[i + 1].second);
    if (i >= 2) {
      EXPECT_GT(inter[i].first - inter[i - 1].first, 30.0) << "interstitial " << i / 2;
    }
  }
  EXPECT_EQ(Shown("ad.app_open"), 1) << "no app-open ad inside the app without a return to it";

  // Returns to the app: the first one after an interstitial is the game's own and shows nothing.
  ASSERT_TRUE(RunScript(*e, "focus lost\nwait 1\nfocus gained\nwait 1"));
  EXPECT_TRUE(Logged("App paused internally/intentionally. Show AppOpenAd cancelled"));
  EXPECT_EQ(Shown("ad.app_open"), 1);
  ASSERT_TRUE(
      RunScript(*e, "focus lost\nwait 1\nfocus gained\nwait 2.5\nclick ad.close\nframes 3"));
  EXPECT_EQ(Shown("ad.app_open"), 2);
  EXPECT_EQ(PanelState("ad.app_open"), false);
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(AdSessionTest, OpeningThatIsNotDueShowsTheLoadingScreenForTwoSecondsWithoutAnAd) {
  Boot({}, "solo", "normal", "Splash");
  ASSERT_TRUE(RunScript(*e, "wait 3"));
  EXPECT_EQ(PanelState("loading"), true);
  Shot(*e, "loading");
  ASSERT_TRUE(RunScript(*e, "wait 2.2"));
  EXPECT_EQ(PanelState("loading"), false);
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_EQ(Shown("ad.app_open"), 0);
  EXPECT_EQ(e->prefs().GetInt(Brackwyn::AppOpenAdLoading::PP_TIMES_OPENED), 1);
  const auto loading = PanelEvents("loading");
  ASSERT_EQ(loading.size(), 2u);
  EXPECT_NEAR(loading[1].first - loading[0].first, 2.0, 0.05);
}

TEST_F(AdSessionTest, BannerSitsAtTheBottomAsTallAsTheManagerSays) {
  Boot({"tutorial_TugWar=1"}, "solo", "normal", testing_support::kTestMatchScene);
  PlayThroughCountdown();
  ASSERT_TRUE(RunScript(*e, "wait 1"));
  engine::GameObject* banner = e->Find("AdsCanvas/AdBanner");
  ASSERT_NE(banner, nullptr);
  const auto rect = e->ui().ScreenRect(*banner);
  ASSERT_TRUE(rect.has_value());
  const float h = static_cast<float>(e->screen().windowHeight());
  EXPECT_NEAR(rect->h / h, Brackwyn::AdmobAdsManager::Instance->GetBannerHeight(), 0.005);
  EXPECT_NEAR(rect->y + rect->h, h, 1.0f);
  EXPECT_NEAR(rect->w, static_cast<float>(e->screen().windowWidth()), 1.0f);
}

}  // namespace

// Every match screen and every house ad laid out in each of the eight languages: no label may
// overflow its box, shrink below a readable size, touch its button's ends or cover another
// widget (support/layout_check.h). With RECESS_SCREENSHOT_DIR set, the frames are also written
// there as PNGs (layout_<language>_<screen>.png) for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "app/ads_setup.h"
#include "frontend/local_ad_display.h"
#include "services/ads/admob_ads_manager.h"
#include "session/ctrl_tutorial.h"
#include "session/game_manager.h"
#include "session/match_screens.h"
#include "session_fixture.h"
#include "support/layout_check.h"
#include "support/screen_check.h"

using testing_support::JoinLines;
using testing_support::LayoutProblems;
using testing_support::RunFrames;
using testing_support::RunScript;
using testing_support::SessionTest;
using testing_support::Shot;

namespace {

// Drives a real match and the ad displays through their screens once per language, and hands each
// frame to the layout checker. The first test walks tutorial, pause, the tutorial opened from
// pause, and the result in both modes. The second keeps advancing until every house ad has been
// seen as a banner and as a full-screen card. Both reach each screen by scripted clicks and waits,
// so the waits must outlast the transitions and delays they cover.
constexpr const char* kLanguages[] = {"EN", "ES", "FR", "PT", "RU", "DE", "IT", "ID"};

class ScreenLayoutTest : public SessionTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Language() const { return GetParam(); }
  /// Saves the frame and checks its layout.
  void Look(const std::string& screen) {
    SCOPED_TRACE(screen);
    Shot(*e, "layout_" + Language() + "_" + screen);
    // Problems are reported with EXPECT, so one bad screen does not keep the later ones from being
    // checked.
    const auto problems = LayoutProblems(*e);
    EXPECT_TRUE(problems.empty()) << Language() << " " << screen << ":" << JoinLines(problems);
  }
};

TEST_P(ScreenLayoutTest, MatchScreensFitInBothModes) {
  for (const char* mode : {"solo", "players2"}) {
    SCOPED_TRACE(mode);
    // No tutorial flag is stored here, so the overlay opens by itself and is the first screen to
    // look at.
    Boot({"PP_language=" + Language()}, mode);
    RunFrames(*e, 30);
    Look(std::string("tutorial_") + mode);
    ASSERT_TRUE(RunScript(*e, "click tutorial.ok"));
    PlayThroughCountdown();
    ASSERT_TRUE(RunScript(*e, "wait 0.5\nclick match.pause\nwait 0.6"));
    Look(std::string("pause_") + mode);
    ASSERT_TRUE(RunScript(*e, "click pause.tutorial\nwait 0.6"));
    Look(std::string("pause_tutorial_") + mode);
    ASSERT_TRUE(RunScript(*e, "click tutorial.ok\nwait 0.3\nclick pause.continue\nwait 0.6"));
    game()->AddPuntos(1, 3);
    game()->AddPuntos(2, 1);
    game()->Terminar();
    ASSERT_TRUE(RunScript(*e, "wait 4.8"));
    // Confirms the wait was long enough for the buttons to appear; otherwise the layout would be
    // checked without them.
    ASSERT_EQ(PanelState("result.buttons"), true);
    Look(std::string("result_") + mode);
    // The next mode boots a fresh engine, and the recorder has to let go of the old one first.
    // GoogleTest calls TearDown again at the end, when a second pass finds nothing left to
    // release.
    TearDown();
  }
}

TEST_P(ScreenLayoutTest, EveryHouseAdFitsOnTheBannerAndTheFullScreenCard) {
  // Must be set before Boot, which writes it to disk. It also replaces the fixture's default,
  // which turns interstitials off.
  adsJson = R"({"local_latency_seconds": 0, "local_banner_refresh_seconds": 1,
                "local_close_delay_seconds": 0.5, "time_between_app_open_ad_requests": 0,
                "time_between_full_screen_ad_show": 0, "time_between_inter_ad_requests": 0})";
  Boot({"PP_language=" + Language(), "tutorial_TugWar=1"});
  auto* display = e->FindObjectOfType<Brackwyn::LocalAdDisplay>();
  ASSERT_NE(display, nullptr);
  auto* ads = Brackwyn::AdmobAdsManager::Instance;
  ASSERT_NE(ads, nullptr);
  // The app-open card: the same card below the welcome line.
  ASSERT_TRUE(RunScript(*e, "wait 0.5"));
  ASSERT_TRUE(ads->IsAppOpenAdLoaded());
  ads->ShowAppOpenAd();
  RunFrames(*e, 2);
  ASSERT_TRUE(display->state().fullScreen.visible);
  ASSERT_EQ(display->state().fullScreen.format, Brackwyn::LocalAdKind::kAppOpen);
  Look("app_open");
  // The wait of 0.6 seconds outlasts the close delay of 0.5 set above.
  ASSERT_TRUE(RunScript(*e, "wait 0.6\nclick ad.close\nwait 0.2"));
  PlayThroughCountdown();
  const size_t count = Brackwyn::GameHouseAds().size();
  // The banner loop gives up after two seconds of frames per ad, twice the refresh interval, so a
  // missing ad ends in a failed count and not an endless loop.
  std::set<std::string> bannersSeen, cardsSeen;
  // The banner rotates every second; the countdown shows it.
  for (int frame = 0; frame < 60 * 2 * static_cast<int>(count) && bannersSeen.size() < count;
       ++frame) {
    RunFrames(*e, 1);
    const auto& banner = display->state().banner;
    if (!banner.visible || !banner.ad) continue;
    const std::string id(banner.ad->id);
    if (!bannersSeen.insert(id).second) continue;
    // Two more frames let the new banner settle before its layout is read.
    RunFrames(*e, 2);
    Look("banner_" + id);
  }
  EXPECT_EQ(bannersSeen.size(), count);
  // Ads may repeat, so up to four tries per ad are allowed before the count below fails.
  for (size_t i = 0; i < count * 4 && cardsSeen.size() < count; ++i) {
    ASSERT_TRUE(RunScript(*e, "wait 0.3"));
    if (!ads->WillInterstitialBeShown()) continue;
    ads->ShowInterstitialAd();
    RunFrames(*e, 2);
    const auto& full = display->state().fullScreen;
    ASSERT_TRUE(full.visible);
    ASSERT_NE(full.ad, nullptr);
    const std::string id(full.ad->id);
    if (cardsSeen.insert(id).second) Look("interstitial_" + id);
    // Closes the card even when its ad was seen before, so the next try starts without one on
    // screen.
    ASSERT_TRUE(RunScript(*e, "wait 0.6\nclick ad.close\nwait 0.2"));
  }
  EXPECT_EQ(cardsSeen.size(), count);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace

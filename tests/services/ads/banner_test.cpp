/*
 * Drives the banner part of the ads manager through the scripted SDK and checks the log lines,
 * events, counters and banner views that result. A call such as ShowBanner acts at once when the
 * SDK is up, while whatever the SDK reports is handled in the next frame, so the tests raise a
 * fake callback, run a frame and then look. NewLines returns the lines since its previous call, so
 * calling it and ignoring the result discards the set-up lines. The last part repeats the request
 * on screens of different size and density.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <tuple>

#include <nlohmann/json.hpp>

#include "tests/services/ads/ads_fixture.h"

namespace ads_test {
namespace {

using Lines_ = std::vector<std::string>;

class BannerTest : public AdsTest {
 protected:
  // Called from the configure callback of Make, so the flag is in place before the manager's start
  // frame.
  void UseBanner(AdmobAdsManager& m) { m.m_useBanner = true; }
};

TEST_F(BannerTest, ShowBeforeInitialisationOnlyRecordsTheWishUntilTheSdkIsUp) {
  Make([this](AdmobAdsManager& m) { UseBanner(m); });
  ads->ShowBanner();
  // The second call must leave no trace: the list below holds a single Banner ENABLED line.
  ads->ShowBanner();
  Frame();
  EXPECT_EQ(NewLines(), (Lines_{"Initializing Google Mobile Ads...", "Banner ENABLED"}));
  EXPECT_TRUE(fake->banners.empty()) << "no banner may be requested before initialisation";

  fake->CompleteInit();
  // The check sits between the callback and the frame on purpose; after Frame it could not tell
  // posted work from work done directly in the callback.
  EXPECT_FALSE(ads->IsSDKInitialized()) << "the SDK thread must only post; the frame does the work";
  Frame();
  EXPECT_TRUE(ads->IsSDKInitialized());
  EXPECT_EQ(NewLines(),
            (Lines_{"[OnGMAInitializedEvent]: version fake-1.2.3", "Requesting banner..."}));
  ASSERT_EQ(fake->banners.size(), 1u);

  fake->LoadBanner(*fake->banners[0]);
  Frame();
  EXPECT_EQ(NewLines(),
            (Lines_{"[Banner.OnLoadedEvent]", "Banner is loaded -> Showing banner..."}));
  EXPECT_EQ(fake->banners[0]->shows, 1);
  EXPECT_TRUE(ads->m_isBannerLoaded);
}

TEST_F(BannerTest, ShowAfterInitialisationLogsEnableRequestLoadShowInOrderWithContexts) {
  MakeInitialised([this](AdmobAdsManager& m) { UseBanner(m); });
  NewLines();
  ads->ShowBanner();
  fake->LoadBanner(*fake->banners.at(0));
  Frame();
  EXPECT_EQ(NewLines(), (Lines_{"Banner ENABLED", "Requesting banner...", "[Banner.OnLoadedEvent]",
                                "Banner is loaded -> Showing banner..."}));
  // Goes over every ad event since the engine was built, not just the new ones, so the two
  // initialisation lines are covered as well and must carry GENERAL.
  for (const auto& ev : rec.OfKind("ad")) {
    const std::string text = ev["text"];
    const bool general = text.rfind("Initializing", 0) == 0 || text.rfind("[OnGMA", 0) == 0;
    EXPECT_EQ(ev["context"], general ? "GENERAL" : "BANNER") << text;
  }
  EXPECT_EQ(fake->banners[0]->position, sdk::AdPosition::kBottom);
}

TEST_F(BannerTest, TestModeChoosesTheSampleUnitsAndOtherwiseTheRealOnes) {
  for (bool testMode : {true, false}) {
    SCOPED_TRACE(testMode ? "test mode" : "real units");
    // Each mode gets an engine and a manager of its own, because the unit IDs and the mode are set
    // before the first frame. The fixture's engine stays unused here.
    engine::Engine engine;
    auto owned = std::make_unique<FakeMobileAds>();
    // The raw pointer is taken before the manager receives ownership; it is valid as long as the
    // manager keeps the fake.
    FakeMobileAds* sdkFake = owned.get();
    auto* m = engine.CreateObject("ads")->AddComponent<AdmobAdsManager>(std::move(owned));
    m->m_testMode = testMode;
    m->m_useBanner = true;
    m->m_androidBannerID = "real-banner";
    // Differs from the Android ID so that picking the wrong platform's unit fails the comparison
    // below.
    m->m_iOSBannerID = "real-ios-banner";
    engine.RunFrame(kFrame, {});
    sdkFake->CompleteInit();
    engine.RunFrame(kFrame, {});
    m->ShowBanner();
    ASSERT_EQ(sdkFake->banners.size(), 1u);
    EXPECT_EQ(sdkFake->banners[0]->adUnitId,
              testMode ? AdmobAdsManager::m_testAndroidBannerID : "real-banner");
  }
}

TEST_F(BannerTest, DestroyBeforeInitialisationClearsFlagsAndRaisesStateWithoutDestroyLine) {
  std::vector<std::pair<AdFormat, bool>> states;
  Make([this](AdmobAdsManager& m) { UseBanner(m); });
  // The event is static and the handler refers to a local vector. TearDown clears the handlers
  // before the fixture's engine is destroyed, so nothing the manager raises on its way out can
  // reach the dead vector.
  AdmobAdsManager::OnAdStateChanged.Add(
      [&](AdFormat f, bool loaded) { states.emplace_back(f, loaded); });
  ads->ShowBanner();
  NewLines();
  ads->DestroyBanner();
  EXPECT_EQ(NewLines(), (Lines_{"Banner DISABLED"}));
  EXPECT_FALSE(ads->ShouldShowBanner());
  EXPECT_FALSE(ads->m_isBannerSystemRunning);
  EXPECT_EQ(states, (std::vector<std::pair<AdFormat, bool>>{{AdFormat::BANNER, false}}));

  fake->CompleteInit();
  Frame();
  EXPECT_TRUE(fake->banners.empty()) << "a destroyed wish must not be requested on initialisation";
}

// HideBanner destroys the view instead of keeping it hidden, so showing again costs a new request.
// No frame runs between the second ShowBanner and the checks: the request is made within the call.
TEST_F(BannerTest, DestroyAfterLoadDestroysTheViewAndTheNextShowBuildsANewOne) {
  MakeInitialised([this](AdmobAdsManager& m) { UseBanner(m); });
  ads->ShowBanner();
  fake->LoadBanner(*fake->banners.at(0));
  Frame();
  NewLines();
  ads->HideBanner();
  EXPECT_EQ(NewLines(), (Lines_{"Banner DISABLED", "Banner destroyed"}));
  EXPECT_TRUE(fake->banners[0]->destroyed);
  EXPECT_EQ(ads->m_bannerAd, nullptr);
  EXPECT_FALSE(ads->m_isBannerLoaded);

  ads->ShowBanner();
  ASSERT_EQ(fake->banners.size(), 2u);
  EXPECT_EQ(fake->banners[1]->shows, 0) << "the new view shows only once it has loaded";
  EXPECT_EQ(NewLines(), (Lines_{"Banner ENABLED", "Requesting banner..."}));
}

// One ShowBanner is followed by three loads of the same view. The first load answers the request
// already counted, going from 1, 0 to 1, 1. Each later one had no request, so it raises both
// counts in a single update, to 2, 2 and 3, 3; otherwise fills would outnumber requests.
TEST_F(BannerTest, ReloadsOfTheViewBalanceTheRequestCount) {
  using Update = std::tuple<AdFormat, int, int, int>;
  std::vector<Update> updates;
  MakeInitialised([this](AdmobAdsManager& m) { UseBanner(m); });
  AdmobAdsManager::OnMetricsUpdated.Add(
      [&](AdFormat f, int r, int fi, int n) { updates.emplace_back(f, r, fi, n); });
  ads->ShowBanner();
  for (int i = 0; i < 3; ++i) {
    fake->LoadBanner(*fake->banners.at(0));
    Frame();
  }
  EXPECT_EQ(updates, (std::vector<Update>{{AdFormat::BANNER, 1, 0, 0},
                                          {AdFormat::BANNER, 1, 1, 0},
                                          {AdFormat::BANNER, 2, 2, 0},
                                          {AdFormat::BANNER, 3, 3, 0}}));
}

// A failure changes the no-fill count and nothing else that is visible here: no state event, and
// the system still counts as running. That is why the second ShowBanner leaves the number of views
// at one.
TEST_F(BannerTest, FailedLoadCountsANoFillAndLeavesTheBannerSystemRunning) {
  std::vector<std::pair<AdFormat, bool>> states;
  MakeInitialised([this](AdmobAdsManager& m) { UseBanner(m); });
  AdmobAdsManager::OnAdStateChanged.Add(
      [&](AdFormat f, bool loaded) { states.emplace_back(f, loaded); });
  ads->ShowBanner();
  NewLines();
  fake->Raise(fake->banners.at(0)->OnBannerAdLoadFailed, sdk::AdError{2, "Network error."});
  Frame();
  EXPECT_EQ(NewLines(), (Lines_{"[Banner.OnFailedToLoadEvent]: Network error."}));
  EXPECT_TRUE(states.empty()) << "a banner failure raises no state event";
  EXPECT_EQ(Metric(AdFormat::BANNER, AdMetric::NOFILL), 1);
  EXPECT_TRUE(ads->m_isBannerSystemRunning);
  ads->ShowBanner();
  EXPECT_EQ(fake->banners.size(), 1u)
      << "the manager does not re-request a failed banner by itself";
}

// No configure callback is passed, so this relies on banners being off by default.
TEST_F(BannerTest, RefusedWhenBannersAreNotInUse) {
  MakeInitialised();
  NewLines();
  ads->ShowBanner();
  EXPECT_EQ(NewLines(), (Lines_{"Not using banners. Show banner cancelled"}));
  EXPECT_FALSE(ads->ShouldShowBanner());
  EXPECT_TRUE(fake->banners.empty());
}

// ---- size and height from the screen ---------------------------------------------------------

struct ScreenCase {
  const char* name;
  int width;
  int height;
  float dpi;
  AdmobAdsManager::BannerSize size;
  // Expected banner height as a share of the screen height, not in pixels.
  float heightFraction;
  sdk::AdSize requested;  // what the banner view is created with
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ScreenCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class BannerScreenTest : public AdsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BannerScreenTest, SizeAndHeightFollowTheScreenAndTheTabletTest) {
  const ScreenCase& c = GetParam();
  // The screen is set up before the manager exists, so its first frame already sees these values.
  e.screen().SetWindowSize(c.width, c.height);
  e.screen().dpi = c.dpi;
  MakeInitialised([&](AdmobAdsManager& m) {
    m.m_useBanner = true;
    m.m_bannerSize = c.size;
  });
  // The tolerance absorbs float rounding; on the tallest screen here, 2048 pixels, it is about a
  // fifth of a pixel.
  EXPECT_NEAR(ads->GetBannerHeight(), c.heightFraction, 1e-4);
  ads->ShowBanner();
  ASSERT_EQ(fake->banners.size(), 1u);
  EXPECT_EQ(fake->banners[0]->size, c.requested);
}

const sdk::AdSize kAdaptive{sdk::AdSize::kFullWidth, 62, sdk::AdSize::Type::kAnchoredAdaptive};

// Heights scale by dpi / 160. PhoneStandard is 50 × 480 / 160 = 150 pixels of 1920, and
// PhoneAdaptive is 90 × 3 = 270. In AdaptiveCap, 90 × 2 = 180 of 800 pixels would be 0.225, so the
// cap of 0.15 applies, while the requested size stays the same. For the edge rows the diagonal
// decides: the root of 2.5² + 6² is exactly 6.5, and 399 pixels give just under 6.498.
INSTANTIATE_TEST_SUITE_P(
    Screens, BannerScreenTest,
    ::testing::Values(
        // 1080 × 1920 at 480 dpi: a 4.6-inch phone.
        ScreenCase{"PhoneStandard", 1080, 1920, 480, AdmobAdsManager::BannerSize::STANDARD,
                   150.0f / 1920, sdk::AdSize::Banner()},
        ScreenCase{"PhoneAdaptive", 1080, 1920, 480, AdmobAdsManager::BannerSize::ADAPTIVE,
                   270.0f / 1920, kAdaptive},
        // 1536 × 2048 at 264 dpi: a 9.7-inch tablet.
        ScreenCase{"TabletStandard", 1536, 2048, 264, AdmobAdsManager::BannerSize::STANDARD,
                   90.0f * 264 / 160 / 2048, sdk::AdSize::Leaderboard()},
        // 6.5 inches exactly (2.5 × 6 in at 160 dpi) is a tablet; one pixel narrower is not.
        ScreenCase{"EdgeTablet", 400, 960, 160, AdmobAdsManager::BannerSize::STANDARD, 90.0f / 960,
                   sdk::AdSize::Leaderboard()},
        ScreenCase{"EdgePhone", 399, 960, 160, AdmobAdsManager::BannerSize::STANDARD, 50.0f / 960,
                   sdk::AdSize::Banner()},
        // A short dense screen: the adaptive height is capped at 15 %.
        ScreenCase{"AdaptiveCap", 480, 800, 320, AdmobAdsManager::BannerSize::ADAPTIVE, 0.15f,
                   kAdaptive}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ads_test

// The start-up loading screen and its app-open ad: which openings are due, what the counter
// stores, when the screen goes and the app starts, and that no subscription outlives the screen.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "frontend/app_open_ad_loading.h"
#include "services/ads/ads_fixture.h"

namespace ads_test {
namespace {

using Brackwyn::AppOpenAdLoading;

class LoadingTest : public AdsTest {
 protected:
  /// The manager with app-open ads on (frequency `n`), initialised; the loop has asked for the
  /// first app-open ad.
  void MakeManager(int n = 2, bool useAppOpen = true) {
    MakeInitialised([&](AdmobAdsManager& m) {
      m.m_useAppOpenAd = useAppOpen;
      m.m_appOpenAdFrequency = n;
    });
  }
  /// Builds the screen and starts it; `journal` records "stop" and "init" in the order they run.
  AppOpenAdLoading& StartScreen() {
    loading = Brackwyn::BuildAppOpenAdLoading(e, {[this] { journal.push_back("stop"); }},
                                              {[this] { journal.push_back("init"); }});
    loading->gameObject().SetActive(true);
    Step();
    return *loading;
  }
  /// One frame of 0.1 s (the screen's timing is finer than the fixture's frames).
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) e.RunFrame(0.1, {});
  }
  bool ScreenUp() const { return loading->m_loadingScreen->activeInHierarchy(); }
  bool Subscribed() const {
    return AdmobAdsManager::OnAppOpenAdLoaded.HasSubscribers() ||
           AdmobAdsManager::OnAppOpenAdClosed.HasSubscribers();
  }
  std::optional<int> Stored() {
    if (!e.prefs().HasKey(AppOpenAdLoading::PP_TIMES_OPENED)) return std::nullopt;
    return e.prefs().GetInt(AppOpenAdLoading::PP_TIMES_OPENED);
  }
  int AppOpenShows() const { return fake->appOpens.empty() ? 0 : fake->appOpens.back()->shows; }

  AppOpenAdLoading* loading = nullptr;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(LoadingTest, TheKeyOfTheCounterHasTwentyThreeCharacters) {
  EXPECT_EQ(std::string(AppOpenAdLoading::PP_TIMES_OPENED).size(), 23u);
}

struct OpeningCase {
  int n;
  std::optional<int> stored;  // nullopt: absent
  bool due;
  int storedAfter;
};
void PrintTo(const OpeningCase& c, std::ostream* os) {
  *os << "N=" << c.n << " stored=" << c.stored.value_or(-1);
}

class OpeningTest : public LoadingTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, EveryNthOpeningIsDueAndTheCounterIsSavedBeforeAnyAdIsAskedFor) {
  const OpeningCase& c = GetParam();
  if (c.stored) e.prefs().SetInt(AppOpenAdLoading::PP_TIMES_OPENED, *c.stored);
  MakeManager(c.n);
  StartScreen();
  EXPECT_EQ(Stored(), c.storedAfter);
  EXPECT_FALSE(ads->m_checkForAppOpenAdAtStartup);
  EXPECT_TRUE(ScreenUp()) << "the screen comes at every opening";
  EXPECT_EQ(journal, Journal{"stop"});
  EXPECT_EQ(Subscribed(), c.due);
  Step(18);  // 1.9 s
  EXPECT_TRUE(ScreenUp());
  Step(2);
  EXPECT_FALSE(ScreenUp());
  EXPECT_EQ(journal, (Journal{"stop", "init"}));
  EXPECT_FALSE(Subscribed());
  EXPECT_EQ(AppOpenShows(), 0) << "no ad arrived";
}

INSTANTIATE_TEST_SUITE_P(Openings, OpeningTest,
                         ::testing::Values(OpeningCase{2, std::nullopt, false, 1},  // first ever
                                           OpeningCase{2, 1, true, 0},
                                           OpeningCase{1, std::nullopt, true, 0},  // N = 1
                                           OpeningCase{1, 0, true, 0}, OpeningCase{3, 1, false, 2},
                                           OpeningCase{3, 2, true, 0}));

TEST_F(LoadingTest, AppOpenAdsOffRunStopThenInitInOneStartWithoutScreenOrCounter) {
  MakeManager(2, /*useAppOpen=*/false);
  StartScreen();
  EXPECT_EQ(journal, (Journal{"stop", "init"}));
  EXPECT_FALSE(ScreenUp());
  EXPECT_EQ(Stored(), std::nullopt);
  EXPECT_FALSE(Subscribed());
  for (const auto& ev : rec.OfKind("panel")) EXPECT_NE(ev["id"], "loading");
}

TEST_F(LoadingTest, ASecondStartInTheSameRunOnlyStopsAndStartsTheApp) {
  MakeManager(1);
  StartScreen();
  Step(25);
  ASSERT_EQ(journal, (Journal{"stop", "init"}));
  journal.clear();
  StartScreen();
  EXPECT_EQ(journal, (Journal{"stop", "init"}));
  EXPECT_FALSE(ScreenUp());
  EXPECT_EQ(Stored(), 0);
}

TEST_F(LoadingTest, AnAdArrivingAfterOnePointTwoSecondsIsShownAtOnceAndTheAppWaitsForItsDismissal) {
  MakeManager(1);
  StartScreen();
  Step(11);  // 1.2 s into the wait
  auto ad = fake->FillAppOpen();
  Step();
  EXPECT_EQ(ad->shows, 1) << "shown in the frame the load is handled";
  EXPECT_TRUE(ScreenUp()) << "the screen stays behind the ad";
  EXPECT_FALSE(AdmobAdsManager::OnAppOpenAdLoaded.HasSubscribers());
  Step(30);  // long past the 2 s the wait would have lasted
  EXPECT_TRUE(ScreenUp());
  EXPECT_EQ(journal, Journal{"stop"}) << "the app starts only when the ad is dismissed";
  fake->Raise(ad->OnAdFullScreenContentClosed);
  Step();
  EXPECT_FALSE(ScreenUp());
  EXPECT_EQ(journal, (Journal{"stop", "init"}));
  EXPECT_FALSE(Subscribed());
}

TEST_F(LoadingTest, NoAdWithinTwoSecondsEndsTheScreenAndALaterAdStaysWithTheManager) {
  MakeManager(1);
  StartScreen();
  ASSERT_TRUE(AdmobAdsManager::OnAppOpenAdLoaded.HasSubscribers());
  Step(21);
  EXPECT_FALSE(ScreenUp());
  EXPECT_EQ(journal, (Journal{"stop", "init"}));
  EXPECT_FALSE(AdmobAdsManager::OnAppOpenAdLoaded.HasSubscribers());
  fake->FillAppOpen();
  Step();
  EXPECT_EQ(AppOpenShows(), 0);
  EXPECT_TRUE(ads->IsAppOpenAdLoaded()) << "kept for a later return to the app";
  EXPECT_EQ(journal, (Journal{"stop", "init"}));
}

TEST_F(LoadingTest, AnAdAlreadyLoadedIsShownAtStartAndDismissingItStartsTheApp) {
  MakeManager(1);
  auto ad = fake->FillAppOpen();
  Frame();
  StartScreen();
  EXPECT_EQ(ad->shows, 1);
  EXPECT_TRUE(ScreenUp());
  fake->Raise(ad->OnAdFullScreenContentClosed);
  Step();
  EXPECT_FALSE(ScreenUp());
  EXPECT_EQ(journal, (Journal{"stop", "init"}));
  EXPECT_FALSE(Subscribed());
}

class UnshownAdTest : public LoadingTest, public ::testing::WithParamInterface<bool> {};

// The manager raises no close for an ad it refuses or that fails to present; the screen must
// not stay up waiting for one.
TEST_P(UnshownAdTest, ARefusedOrFailedShowStillEndsTheScreenAndStartsTheAppOnce) {
  const bool refuse = GetParam();  // else the ad fails to present
  MakeManager(1);
  auto ad = fake->FillAppOpen();
  Frame();
  if (refuse) ads->SetAppPausedInternally();
  StartScreen();
  if (!refuse) {
    EXPECT_EQ(ad->shows, 1);
    EXPECT_TRUE(ScreenUp());
    fake->Raise(ad->OnAdFullScreenContentFailed, sdk::AdError{1, "cannot present"});
    Step();
  } else {
    EXPECT_EQ(ad->shows, 0);
  }
  EXPECT_FALSE(ScreenUp());
  EXPECT_EQ(journal, (Journal{"stop", "init"}));
  EXPECT_FALSE(Subscribed());
  Step(30);
  EXPECT_EQ(journal, (Journal{"stop", "init"})) << "the app starts once";
}

INSTANTIATE_TEST_SUITE_P(Shows, UnshownAdTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Refused" : "FailedToPresent"; });

}  // namespace
}  // namespace ads_test

// When full-screen ads may come: the interval between them, automatic requests, the app-open
// ad's expiry and the returns to the app.
#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/services/ads/ads_fixture.h"

namespace ads_test {
namespace {

using Lines_ = std::vector<std::string>;

class PacingTest : public AdsTest {
 protected:
  /// Fills the interstitial the manager asked for last, handled in the next frame.
  void FillInterstitial() {
    fake->Fill(*fake->interstitials.back());
    Frame();
  }
  /// Shows the loaded interstitial and closes it; the close is handled at the returned app time.
  double ShowAndCloseInterstitial() {
    // The show must get past the manager's checks, which the count of 1 confirms; otherwise the
    // close below would belong to an ad that was never on screen.
    ads->ShowInterstitialAd();
    auto& ad = *fake->interstitials.back();
    EXPECT_EQ(ad.shows, 1);
    // Marks the fake ad as used up by hand, so that it no longer counts as loaded once it is
    // closed.
    ad.loaded = false;
    fake->Raise(ad.OnAdFullScreenContentClosed);
    Frame();
    // Read after the frame that handled the close, since the interval runs from the handling and
    // not from the raise.
    return e.time().time();
  }
};

TEST_F(PacingTest, FirstInterstitialIsAllowedAsSoonAsOneIsLoadedAndAskingLogsNothing) {
  MakeInitialised([](AdmobAdsManager& m) { m.m_useInterstitial = true; });
  EXPECT_FALSE(ads->WillInterstitialBeShown()) << "nothing loaded yet";
  FillInterstitial();
  NewLines();
  // Asking must be free of side effects in the log, unlike ShowInterstitialAd, which writes a line
  // when it refuses.
  EXPECT_TRUE(ads->WillInterstitialBeShown());
  EXPECT_TRUE(NewLines().empty());
}

// Pins the edge of the interval: with a close at time t, an ad is still refused at t + 30 and
// allowed one frame later.
TEST_F(PacingTest, NextInterstitialNeedsStrictlyMoreThanTheIntervalSinceTheLastClose) {
  MakeInitialised([](AdmobAdsManager& m) { m.m_useInterstitial = true; });
  FillInterstitial();
  RunUntil(100.0);
  const double closedAt = ShowAndCloseInterstitial();
  EXPECT_EQ(fake->interstitials.size(), 2u) << "the loop asks for the next one after the close";
  // The next ad is loaded before the wait, so the interval is the only thing left that can refuse
  // it.
  FillInterstitial();
  RunUntil(closedAt + 30.0);
  EXPECT_FALSE(ads->WillInterstitialBeShown()) << "equal to the interval is not more than it";
  NewLines();
  ads->ShowInterstitialAd();
  EXPECT_EQ(
      NewLines(),
      (Lines_{"Max interstitial interval has not been reached. Show interstitial cancelled"}));
  // One more frame takes the time past 30 seconds, which is enough.
  Frame();
  EXPECT_TRUE(ads->WillInterstitialBeShown());
}

struct TimerCase {
  const char* name;
  // Whether closing this format starts the wait for the next interstitial anew.
  bool restartsTimer;
  // The four steps run in this order: `use` before the manager starts, then `fill`, `show` and
  // `close` on the format's newest ad.
  void (*use)(AdmobAdsManager&);
  void (*fill)(FakeMobileAds&);
  void (*show)(AdmobAdsManager&);
  void (*close)(FakeMobileAds&);
};
void PrintTo(const TimerCase& c, std::ostream* os) {
  *os << c.name;
}

const TimerCase kTimerCases[] = {
    {"RewardedClose", true, [](AdmobAdsManager& m) { m.m_useRewarded = true; },
     [](FakeMobileAds& f) { f.Fill(*f.rewardeds.back()); },
     [](AdmobAdsManager& m) { m.ShowRewarded(); },
     [](FakeMobileAds& f) { f.Raise(f.rewardeds.back()->OnAdFullScreenContentClosed); }},
    {"RewardedInterstitialDismiss", true,
     [](AdmobAdsManager& m) { m.m_useRewardedInterstitial = true; },
     [](FakeMobileAds& f) { f.FillRewardedInterstitial(); },
     [](AdmobAdsManager& m) { m.ShowRewardedInterstitial(); },
     [](FakeMobileAds& f) {
       f.Raise(f.rewardedInterstitials.back()->OnAdFullScreenContentClosed);
     }},
    {"AppOpenDismiss", false, [](AdmobAdsManager& m) { m.m_useAppOpenAd = true; },
     [](FakeMobileAds& f) { f.FillAppOpen(); }, [](AdmobAdsManager& m) { m.ShowAppOpenAd(); },
     [](FakeMobileAds& f) { f.Raise(f.appOpens.back()->OnAdFullScreenContentClosed); }},
};

class TimerTest : public PacingTest, public ::testing::WithParamInterface<TimerCase> {};

// Each row shows and closes an ad of another format while an interstitial stands ready, then asks
// whether that interstitial may still come.
TEST_P(TimerTest,
       OnlyInterstitialRewardedAndRewardedInterstitialClosesHoldTheNextInterstitialBack) {
  const TimerCase& c = GetParam();
  MakeInitialised([&](AdmobAdsManager& m) {
    m.m_useInterstitial = true;
    c.use(m);
  });
  // Loaded up front, so a "no" at the end can only come from the timer and not from a missing ad.
  FillInterstitial();
  RunUntil(50.0);
  c.fill(*fake);
  Frame();
  c.show(*ads);
  c.close(*fake);
  Frame();
  EXPECT_GT(NewLines().size(), 0u);
  // After a rewarded ad closes the answer is no, as the wait has just begun. After an app-open ad
  // is dismissed it stays yes.
  EXPECT_EQ(ads->WillInterstitialBeShown(), !c.restartsTimer);
}

INSTANTIATE_TEST_SUITE_P(Formats, TimerTest, ::testing::ValuesIn(kTimerCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PacingTest, WithoutAutoRequestOnlyRewardedFormatsAreRequestedByTheLoop) {
  MakeInitialised([](AdmobAdsManager& m) {
    m.m_AutoRequest = false;
    m.m_useInterstitial = m.m_useAppOpenAd = m.m_useRewarded = m.m_useRewardedInterstitial = true;
  });
  // Gives the loop plenty of chances to ask. The rewarded formats still end at one request each,
  // because the first is unanswered and blocks another.
  Frame(200);
  EXPECT_TRUE(fake->interstitials.empty());
  EXPECT_TRUE(fake->appOpenLoads.empty());
  EXPECT_EQ(fake->rewardeds.size(), 1u);
  EXPECT_EQ(fake->rewardedInterstitialLoads.size(), 1u);
  EXPECT_FALSE(ads->IsAutoRequestEnabled());
}

TEST_F(PacingTest,
       RewardedInterstitialDismissedWithoutAutoRequestIsForgottenAndReRequestedByTheLoop) {
  // Without automatic requests the dismissal only drops the ad; asking for a new one is left to
  // the loop and its own spacing.
  MakeInitialised([](AdmobAdsManager& m) {
    m.m_AutoRequest = false;
    m.m_useRewardedInterstitial = true;
    m.m_timeBetweenRewardedInterstitialAdRequests = 5.0f;
  });
  fake->FillRewardedInterstitial();
  Frame();
  ads->ShowRewardedInterstitial();
  fake->Raise(fake->rewardedInterstitials.back()->OnAdFullScreenContentClosed);
  Frame();
  EXPECT_FALSE(ads->IsRewardedInterstitialAdLoaded());
  EXPECT_EQ(fake->rewardedInterstitialLoads.size(), 1u) << "no request from the dismissal itself";
  // The spacing counts from the last request, not from the dismissal. With 5 seconds set, running
  // to 5.25 is just enough for the loop to ask again.
  RunUntil(ads->m_lastTimeRewardedInterstitialAdRequested + 5.25);
  EXPECT_EQ(fake->rewardedInterstitialLoads.size(), 2u);
}

TEST_F(PacingTest, AppOpenAdExpiresAfterFourHoursAndAFailedReloadLeavesNoneHeld) {
  MakeInitialised([](AdmobAdsManager& m) { m.m_useAppOpenAd = true; });
  auto first = fake->FillAppOpen();
  Frame();
  ASSERT_TRUE(ads->IsAppOpenAdLoaded());
  // Expiry follows the UTC clock, which the test moves by itself; the app's frame time stands
  // still. One second short of four hours the ad is good, at exactly four hours it is not.
  utcNow += std::chrono::hours(4) - std::chrono::seconds(1);
  EXPECT_TRUE(ads->IsAppOpenAdLoaded());
  utcNow += std::chrono::seconds(1);
  EXPECT_FALSE(ads->IsAppOpenAdLoaded());
  // Now the frame time has to pass as well, so that the loop may send another request.
  RunUntil(ads->m_lastTimeAppOpenAdRequested + 1.25);
  ASSERT_EQ(fake->appOpenLoads.size(), 2u) << "an expired ad is requested again";
  // The old ad is destroyed and let go when the new request goes out, before any answer. That is
  // why the failure below leaves no ad at all.
  EXPECT_TRUE(first->destroyed);
  EXPECT_EQ(ads->m_appOpenAd, nullptr);
  fake->FailAppOpen();
  Frame();
  EXPECT_EQ(ads->m_appOpenAd, nullptr);
  EXPECT_FALSE(ads->IsAppOpenAdLoaded());
}

TEST_F(PacingTest, ReturnsToTheAppShowTheAppOpenAdExceptAfterLaunchAndAfterTheGamesOwnDepartures) {
  MakeInitialised([](AdmobAdsManager& m) { m.m_useAppOpenAd = true; });
  fake->FillAppOpen();
  Frame();
  NewLines();
  auto showsSoFar = [this] { return fake->appOpens.back()->shows; };

  // Leaving and coming back for the first time only uses up the launch flag: no ad and no line.
  Focus(false);
  Focus(true);  // the resume reported right after launch
  EXPECT_EQ(showsSoFar(), 0);
  EXPECT_FALSE(ads->m_appJustLaunchedPause);
  EXPECT_TRUE(NewLines().empty());

  // Sets a flag that the next return clears as it cancels the show, so the return after that shows
  // the ad again.
  ads->SetAppPausedInternally();  // the game sent the user to the store page
  Focus(false);
  Focus(true);
  EXPECT_EQ(showsSoFar(), 0);
  EXPECT_EQ(NewLines(), (Lines_{"App paused internally/intentionally. Show AppOpenAd cancelled"}));
  EXPECT_FALSE(ads->m_appPausedInternally) << "one departure swallows exactly one show";

  Focus(false);
  Focus(true);
  EXPECT_EQ(showsSoFar(), 1);
  EXPECT_EQ(NewLines(), (Lines_{"AppOpenAd is loaded -> Showing AppOpenAd..."}));
  EXPECT_FALSE(ads->m_checkForAppOpenAdAtStartup);
  EXPECT_TRUE(ads->m_appOpenShowing);
}

TEST_F(PacingTest, AppOpenThatFailsToPresentStaysHeldForALaterResume) {
  MakeInitialised([](AdmobAdsManager& m) { m.m_useAppOpenAd = true; });
  auto ad = fake->FillAppOpen();
  Frame();
  ads->ShowAppOpenAd();
  // The failure ends the showing state but does not discard the ad, which was never seen.
  fake->Raise(ad->OnAdFullScreenContentFailed, sdk::AdError{1, "no window"});
  Frame();
  EXPECT_FALSE(ads->m_appOpenShowing);
  EXPECT_TRUE(ads->IsAppOpenAdLoaded());
  EXPECT_EQ(NewLines().back(), "[AppOpenAd.OnFailedToShowEvent]");
  ads->ShowAppOpenAd();
  // Counted on the same ad object, so the second attempt reused it without a new load.
  EXPECT_EQ(ad->shows, 2);
}

TEST_F(PacingTest, UseFlagsAnswerPerFormatAndAnyOtherValueAnswersTheBanner) {
  MakeInitialised([](AdmobAdsManager& m) {
    m.m_useBanner = true;
    m.m_useRewarded = true;
  });
  EXPECT_TRUE(ads->IsUsingAdFormat(AdFormat::BANNER));
  EXPECT_FALSE(ads->IsUsingAdFormat(AdFormat::INTERSTITIAL));
  EXPECT_TRUE(ads->IsUsingAdFormat(AdFormat::REWARDED));
  EXPECT_FALSE(ads->IsUsingAdFormat(AdFormat::APP_OPEN_AD));
  // 7 is outside the enumerators and takes the banner's answer. Switching the banner off below
  // shows that the answer follows the flag and is not a fixed true.
  EXPECT_TRUE(ads->IsUsingAdFormat(static_cast<AdFormat>(7)));
  ads->m_useBanner = false;
  EXPECT_FALSE(ads->IsUsingAdFormat(static_cast<AdFormat>(7)));
}

TEST_F(PacingTest, StartRaisesAStateEventPerFormatAndASecondManagerRemovesItself) {
  std::vector<std::pair<AdFormat, bool>> states;
  // Subscribed before Make, because the events come during start-up.
  AdmobAdsManager::OnAdStateChanged.Add(
      [&](AdFormat f, bool loaded) { states.emplace_back(f, loaded); });
  Make();
  EXPECT_EQ(states,
            (std::vector<std::pair<AdFormat, bool>>{{AdFormat::BANNER, false},
                                                    {AdFormat::INTERSTITIAL, false},
                                                    {AdFormat::REWARDED, false},
                                                    {AdFormat::REWARDED_INTERSTITIAL, false},
                                                    {AdFormat::APP_OPEN_AD, false}}));
  EXPECT_EQ(AdmobAdsManager::Instance, ads);
  auto* second =
      e.CreateObject("another")->AddComponent<AdmobAdsManager>(std::make_unique<FakeMobileAds>());
  // Gives the second manager a frame in which to start and remove itself.
  Frame();
  EXPECT_EQ(AdmobAdsManager::Instance, ads);
  EXPECT_EQ(e.FindObjectOfType<AdmobAdsManager>(), ads);
  (void)second;
  // Still the five events of the first manager; a second full start would have made ten.
  EXPECT_EQ(states.size(), 5u) << "the copy that removed itself starts nothing";
}

}  // namespace
}  // namespace ads_test

// Every line the ads manager writes from an SDK event and from its request operations, pinned
// word for word: the log listeners (and the event log) match these texts, so a change to one
// must show up here. Each handler of each format is fired through the fake SDK from the state in
// which the SDK would raise it; the row names the exact lines of that frame and the public
// events (state, metrics and the named ones) in the order they were raised.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/services/ads/ads_fixture.h"

namespace Brackwyn {
// The request operations are internal; their guards cannot fail on the paths that call them.
struct AdmobAdsManagerTestPeer {
  // These forward to the manager as plain static functions, so a row of kRequests can hold one of
  // them as a function pointer.
  static void RequestInterstitial(AdmobAdsManager& m) { m.RequestInterstitial(); }
  static void RequestRewardedAd(AdmobAdsManager& m) { m.RequestRewardedAd(); }
  static void RequestRewardedInterstitialAd(AdmobAdsManager& m) {
    m.RequestRewardedInterstitialAd();
  }
  static void RequestAppOpenAd(AdmobAdsManager& m) { m.RequestAppOpenAd(); }
};
}  // namespace Brackwyn

namespace ads_test {
namespace {

using Brackwyn::AdmobAdsManagerTestPeer;
using Strings = std::vector<std::string>;
using AdLogContext = AdmobAdsManager::AdLogContext;

// Returns a reference to the manager's own flag, so `UseFlag(m, f) = true` switches the format on
// in place. Both parameterised tests use it to switch on the one format their row is about.
bool& UseFlag(AdmobAdsManager& m, AdFormat f) {
  switch (f) {
    case AdFormat::BANNER:
      return m.m_useBanner;
    case AdFormat::INTERSTITIAL:
      return m.m_useInterstitial;
    case AdFormat::REWARDED:
      return m.m_useRewarded;
    case AdFormat::REWARDED_INTERSTITIAL:
      return m.m_useRewardedInterstitial;
    case AdFormat::APP_OPEN_AD:
      return m.m_useAppOpenAd;
  }
  // Reached only by a value that is none of the enumerators; the function still has to return some
  // reference.
  return m.m_useBanner;
}

/// Subscribes to every public event but the log; names each into `out` as it is raised.
void RecordEvents(Strings& out) {
  // The listeners all append to the same vector, so the order across different kinds of event is
  // kept and can be compared. A loaded banner is written as "state BANNER 1".
  AdmobAdsManager::OnAdStateChanged.Add([&out](AdFormat f, bool loaded) {
    out.push_back(std::string("state ") + FormatName(f) + (loaded ? " 1" : " 0"));
  });
  // The numbers come out as requests, fills and no-fills: one banner request that was filled reads
  // "metrics BANNER 1 1 0", one that failed reads "metrics BANNER 1 0 1".
  AdmobAdsManager::OnMetricsUpdated.Add([&out](AdFormat f, int requests, int fills, int noFills) {
    out.push_back(std::string("metrics ") + FormatName(f) + " " + std::to_string(requests) + " " +
                  std::to_string(fills) + " " + std::to_string(noFills));
  });
  AdmobAdsManager::OnInterstitialClosed.Add([&out] { out.push_back("InterstitialClosed"); });
  AdmobAdsManager::OnRewardEarned.Add([&out] { out.push_back("RewardEarned"); });
  AdmobAdsManager::OnRewardedLoaded.Add([&out] { out.push_back("RewardedLoaded"); });
  AdmobAdsManager::OnRewardedInterstitialLoaded.Add(
      [&out] { out.push_back("RewardedInterstitialLoaded"); });
  AdmobAdsManager::OnAppOpenAdLoaded.Add([&out] { out.push_back("AppOpenAdLoaded"); });
  AdmobAdsManager::OnAppOpenAdClosed.Add([&out] { out.push_back("AppOpenAdClosed"); });
}

// ---- every SDK handler -------------------------------------------------------------------------

enum class SdkEvent {
  // The first two values answer a load. All the later ones happen to an ad that is already there,
  // and the test fills a load before it raises them.
  kLoaded,
  kFailedToLoad,
  kOpening,
  kFailedToShow,
  kImpression,
  kClosed,
  kPaid,
  kReward
};

/// Raises `ev` on a full-screen ad or a banner view the way the SDK does.
template <class Ad>
void RaiseOn(FakeMobileAds& f, Ad& ad, SdkEvent ev) {
  // `if constexpr (requires ...)` asks at compile time which members `Ad` has, so one template
  // serves ad types whose callbacks are named differently. Where a type has none of the members
  // asked for, the case raises nothing.
  switch (ev) {
    case SdkEvent::kLoaded:
      // A banner view is told apart by its own callback name and filled through LoadBanner; ads
      // with OnAdLoaded go through Fill. Types with neither fall through, as their loads are
      // answered in Fire.
      if constexpr (requires { ad.OnBannerAdLoaded; }) {
        f.LoadBanner(ad);
      } else if constexpr (requires { ad.OnAdLoaded; }) {
        f.Fill(ad);
      }
      return;
    case SdkEvent::kFailedToLoad:
      if constexpr (requires { ad.OnBannerAdLoadFailed; }) {
        // Only the message reaches the log line ("[Banner.OnFailedToLoadEvent]: Network error.");
        // the code 2 does not appear in it.
        f.Raise(ad.OnBannerAdLoadFailed, sdk::AdError{2, "Network error."});
      } else if constexpr (requires { ad.OnAdFailedToLoad; }) {
        f.Fail(ad, "Network error.");
      }
      return;
    case SdkEvent::kOpening:
      // There is no `requires` test here, nor for closing and paying: each ad type passed to this
      // template must have these members, or it does not compile.
      return f.Raise(ad.OnAdFullScreenContentOpened);
    case SdkEvent::kFailedToShow:
      if constexpr (requires { ad.OnAdFullScreenContentFailed; }) {
        // Unlike a failed load, a failed show is logged without its message: the rows expect just
        // "[Interstitial.OnFailedToShowEvent]" and the like, so this text must not turn up in
        // them.
        f.Raise(ad.OnAdFullScreenContentFailed, sdk::AdError{4, "Ad expired."});
      }
      return;
    case SdkEvent::kImpression:
      if constexpr (requires { ad.OnAdImpressionRecorded; }) f.Raise(ad.OnAdImpressionRecorded);
      return;
    case SdkEvent::kClosed:
      return f.Raise(ad.OnAdFullScreenContentClosed);
    case SdkEvent::kPaid:
      // The amount and currency must not show up in the log either; the paid rows expect the bare
      // event name.
      return f.Raise(ad.OnAdPaid, sdk::AdValue{1200, "EUR"});
    case SdkEvent::kReward:
      // The reward arrives in one of two ways: as an event on the ad itself, or through the
      // callback that was handed over with the show call. For the second, the ad must have been
      // shown first, or there is no callback to run.
      if constexpr (requires { ad.OnUserEarnedReward; }) {
        f.Raise(ad.OnUserEarnedReward, sdk::Reward{"coins", 10.0});
      } else if constexpr (requires { ad.onReward; }) {
        // The lambda carries its own copy of the callback, so running it does not go back to the
        // ad's member.
        auto onReward = ad.onReward;  // given to the show call
        f.Deliver([onReward] { onReward(sdk::Reward{"coins", 10.0}); });
      }
      return;
  }
}

// Raises `ev` on the newest ad of the format. `back()` needs a non-empty list, so the manager must
// already have asked for the ad, or for the formats answered by a completion callback, must
// already have been given one.
void Fire(FakeMobileAds& f, AdFormat format, SdkEvent ev) {
  switch (format) {
    case AdFormat::BANNER:
      return RaiseOn(f, *f.banners.back(), ev);
    case AdFormat::INTERSTITIAL:
      return RaiseOn(f, *f.interstitials.back(), ev);
    case AdFormat::REWARDED:
      return RaiseOn(f, *f.rewardeds.back(), ev);
    case AdFormat::REWARDED_INTERSTITIAL:
      // Loads are answered through the completion callback.
      if (ev == SdkEvent::kLoaded) return (void)f.FillRewardedInterstitial();
      // Returning here keeps a failed load away from `rewardedInterstitials`, which need not hold
      // an ad at that point.
      if (ev == SdkEvent::kFailedToLoad) return f.FailRewardedInterstitial("Network error.");
      return RaiseOn(f, *f.rewardedInterstitials.back(), ev);
    case AdFormat::APP_OPEN_AD:
      // The fill returns the new ad. The cast drops it, so that the call can stand in the return
      // statement of a void function.
      if (ev == SdkEvent::kLoaded) return (void)f.FillAppOpen();
      if (ev == SdkEvent::kFailedToLoad) return f.FailAppOpen("Network error.");
      return RaiseOn(f, *f.appOpens.back(), ev);
  }
}

// Goes through the public show methods, so their own checks and bookkeeping take part in bringing
// an ad to the shown state.
void Show(AdmobAdsManager& m, AdFormat format) {
  switch (format) {
    case AdFormat::BANNER:
      return m.ShowBanner();
    case AdFormat::INTERSTITIAL:
      return m.ShowInterstitialAd();
    case AdFormat::REWARDED:
      return m.ShowRewarded();
    case AdFormat::REWARDED_INTERSTITIAL:
      return m.ShowRewardedInterstitial();
    case AdFormat::APP_OPEN_AD:
      return m.ShowAppOpenAd();
  }
}

struct HandlerCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  AdFormat format;
  // The event under test. The test raises whatever has to come before it, and clears that away
  // before this one is fired.
  SdkEvent event;
  /// Every line of the frame that handles the event (a close may request the next ad at once).
  Strings lines;
  // Compared as a whole, in order. An empty list is a claim too: none of the events that
  // RecordEvents listens to may be raised.
  Strings events;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the bytes of the struct. It has to stay in the namespace of the type for that.
void PrintTo(const HandlerCase& c, std::ostream* os) {
  *os << c.name;
}

// Counters before the event: one request out (1 0 0); loaded and shown ads have one fill.
const HandlerCase kHandlers[] = {
    {"BannerLoaded",
     AdFormat::BANNER,
     SdkEvent::kLoaded,
     {"[Banner.OnLoadedEvent]", "Banner is loaded -> Showing banner..."},
     {"metrics BANNER 1 1 0", "state BANNER 1"}},
    {"BannerFailedToLoad",
     AdFormat::BANNER,
     SdkEvent::kFailedToLoad,
     {"[Banner.OnFailedToLoadEvent]: Network error."},
     {"metrics BANNER 1 0 1"}},
    {"BannerOpening", AdFormat::BANNER, SdkEvent::kOpening, {"[Banner.OnOpeningEvent]"}, {}},
    {"BannerClosed", AdFormat::BANNER, SdkEvent::kClosed, {"[Banner.OnClosedEvent]"}, {}},
    {"BannerPaid", AdFormat::BANNER, SdkEvent::kPaid, {"[Banner.OnPaidEvent]"}, {}},

    {"InterstitialLoaded",
     AdFormat::INTERSTITIAL,
     SdkEvent::kLoaded,
     {"[Interstitial.OnLoadedEvent]"},
     {"state INTERSTITIAL 1", "metrics INTERSTITIAL 1 1 0"}},
    {"InterstitialFailedToLoad",
     AdFormat::INTERSTITIAL,
     SdkEvent::kFailedToLoad,
     {"[Interstitial.OnFailedToLoadEvent]: Network error."},
     {"state INTERSTITIAL 0", "metrics INTERSTITIAL 1 0 1"}},
    {"InterstitialOpening",
     AdFormat::INTERSTITIAL,
     SdkEvent::kOpening,
     {"[Interstitial.OnOpeningEvent]"},
     {"state INTERSTITIAL 0"}},
    {"InterstitialFailedToShow",
     AdFormat::INTERSTITIAL,
     SdkEvent::kFailedToShow,
     {"[Interstitial.OnFailedToShowEvent]"},
     {}},
    {"InterstitialImpression",
     AdFormat::INTERSTITIAL,
     SdkEvent::kImpression,
     {"[Interstitial.OnDidRecordImpressionEvent]"},
     {}},
    {"InterstitialClosed",
     AdFormat::INTERSTITIAL,
     SdkEvent::kClosed,
     {"[Interstitial.OnClosedEvent]"},
     {"InterstitialClosed"}},
    {"InterstitialPaid",
     AdFormat::INTERSTITIAL,
     SdkEvent::kPaid,
     {"[Interstitial.OnPaidEvent]"},
     {}},

    {"RewardedLoaded",
     AdFormat::REWARDED,
     SdkEvent::kLoaded,
     {"[Rewarded.OnLoadedEvent]"},
     {"state REWARDED 1", "RewardedLoaded", "metrics REWARDED 1 1 0"}},
    {"RewardedFailedToLoad",
     AdFormat::REWARDED,
     SdkEvent::kFailedToLoad,
     {"[Rewarded.OnFailedToLoadEvent]: Network error."},
     {"state REWARDED 0", "metrics REWARDED 1 0 1"}},
    {"RewardedOpening",
     AdFormat::REWARDED,
     SdkEvent::kOpening,
     {"[Rewarded.OnOpeningEvent]"},
     {"state REWARDED 0"}},
    {"RewardedFailedToShow",
     AdFormat::REWARDED,
     SdkEvent::kFailedToShow,
     {"[Rewarded.OnFailedToShowEvent]"},
     {}},
    {"RewardedImpression",
     AdFormat::REWARDED,
     SdkEvent::kImpression,
     {"[Rewarded.OnDidRecordImpressionEvent]"},
     {}},
    {"RewardedClosed",
     AdFormat::REWARDED,
     SdkEvent::kClosed,
     {"[Rewarded.OnClosedEvent]", "Requesting rewarded ad..."},
     {"metrics REWARDED 2 1 0"}},
    {"RewardedPaid", AdFormat::REWARDED, SdkEvent::kPaid, {"[Rewarded.OnPaidEvent]"}, {}},
    {"RewardedReward",
     AdFormat::REWARDED,
     SdkEvent::kReward,
     {"[Rewarded.OnUserEarnedRewardEvent]"},
     {"RewardEarned"}},

    {"RewardedInterstitialLoaded",
     AdFormat::REWARDED_INTERSTITIAL,
     SdkEvent::kLoaded,
     {"[RewardedInterstitial.OnLoadedEvent]"},
     {"state REWARDED_INTERSTITIAL 1", "RewardedInterstitialLoaded",
      "metrics REWARDED_INTERSTITIAL 1 1 0"}},
    {"RewardedInterstitialFailedToLoad",
     AdFormat::REWARDED_INTERSTITIAL,
     SdkEvent::kFailedToLoad,
     {"[RewardedInterstitial.OnFailedToLoadEvent]: Network error."},
     {"state REWARDED_INTERSTITIAL 0", "metrics REWARDED_INTERSTITIAL 1 0 1"}},
    {"RewardedInterstitialOpening",
     AdFormat::REWARDED_INTERSTITIAL,
     SdkEvent::kOpening,
     {"[RewardedInterstitial.OnOpeningEvent]"},
     {"state REWARDED_INTERSTITIAL 0"}},
    {"RewardedInterstitialFailedToShow",
     AdFormat::REWARDED_INTERSTITIAL,
     SdkEvent::kFailedToShow,
     {"[RewardedInterstitial.OnFailedToShowEvent]"},
     {}},
    {"RewardedInterstitialImpression",
     AdFormat::REWARDED_INTERSTITIAL,
     SdkEvent::kImpression,
     {"[RewardedInterstitial.OnDidRecordImpressionEvent]"},
     {}},
    {"RewardedInterstitialDismissed",
     AdFormat::REWARDED_INTERSTITIAL,
     SdkEvent::kClosed,
     {"[RewardedInterstitial.OnOnDismissEvent]", "Requesting rewarded interstitial ad..."},
     {"metrics REWARDED_INTERSTITIAL 2 1 0"}},
    {"RewardedInterstitialPaid",
     AdFormat::REWARDED_INTERSTITIAL,
     SdkEvent::kPaid,
     {"[RewardedInterstitial.OnPaidEvent]"},
     {}},
    {"RewardedInterstitialReward",
     AdFormat::REWARDED_INTERSTITIAL,
     SdkEvent::kReward,
     {"[RewardedInterstitial.OnUserEarnedRewardEvent]"},
     {"RewardEarned"}},

    {"AppOpenLoaded",
     AdFormat::APP_OPEN_AD,
     SdkEvent::kLoaded,
     {"[AppOpenAd.OnLoadedEvent]"},
     {"state APP_OPEN_AD 1", "AppOpenAdLoaded", "metrics APP_OPEN_AD 1 1 0"}},
    {"AppOpenFailedToLoad",
     AdFormat::APP_OPEN_AD,
     SdkEvent::kFailedToLoad,
     {"[AppOpenAd.OnFailedToLoadEvent]: Network error."},
     {"state APP_OPEN_AD 0", "metrics APP_OPEN_AD 1 0 1"}},
    {"AppOpenOpening",
     AdFormat::APP_OPEN_AD,
     SdkEvent::kOpening,
     {"[AppOpenAd.OnOpeningEvent]"},
     {"state APP_OPEN_AD 0"}},
    {"AppOpenFailedToShow",
     AdFormat::APP_OPEN_AD,
     SdkEvent::kFailedToShow,
     {"[AppOpenAd.OnFailedToShowEvent]"},
     {}},
    {"AppOpenImpression",
     AdFormat::APP_OPEN_AD,
     SdkEvent::kImpression,
     {"[AppOpenAd.OnDidRecordImpressionEvent]"},
     {}},
    {"AppOpenDismissed",
     AdFormat::APP_OPEN_AD,
     SdkEvent::kClosed,
     {"[AppOpenAd.OnOnDismissEvent]", "Requesting App Open Ad..."},
     {"AppOpenAdClosed", "metrics APP_OPEN_AD 2 1 0"}},
    {"AppOpenPaid", AdFormat::APP_OPEN_AD, SdkEvent::kPaid, {"[AppOpenAd.OnPaidEvent]"}, {}},
};

// Joins the ads fixture with a row of kHandlers; each row runs as a test of its own with a fresh
// fixture.
class HandlerLineTest : public AdsTest, public ::testing::WithParamInterface<HandlerCase> {};

// Works in three stages: bring the format to the right state, throw away what that wrote, then
// raise the one event and run a single frame. Whatever is seen after that belongs to the event.
TEST_P(HandlerLineTest, WritesItsLineInItsContextAndRaisesItsEvents) {
  const HandlerCase& c = GetParam();
  // Just the row's format is switched on, so the loop has no reason to request another one and mix
  // foreign lines into the frame.
  MakeInitialised([&c](AdmobAdsManager& m) { UseFlag(m, c.format) = true; });
  const bool banner = c.format == AdFormat::BANNER;
  // This is also what puts a banner into `fake->banners`, from which Fire takes the last one.
  if (banner) Show(*ads, c.format);  // the loop requests the full-screen formats by itself

  // Bring the format to the state in which the SDK raises the event.
  const bool needsAd = c.event != SdkEvent::kLoaded && c.event != SdkEvent::kFailedToLoad;
  // The reward counts as needing a show because the rewarded interstitial gets its reward callback
  // only with the show call. Opening, impression and paid are raised on a loaded ad without
  // showing it first.
  const bool needsShow = c.event == SdkEvent::kFailedToShow || c.event == SdkEvent::kClosed ||
                         c.event == SdkEvent::kReward;
  if (needsAd) {
    // The ad comes from a normal load, and the frame after it runs the manager's handler. That
    // leaves the counters at 1 1 0, which is where the close rows start from.
    Fire(*fake, c.format, SdkEvent::kLoaded);
    Frame();
  }
  // The banner was shown above already; a second show could only add lines and state that no row
  // accounts for.
  if (needsShow && !banner) Show(*ads, c.format);
  // Taking the lines written so far empties the list, so the comparison below sees only those of
  // the event.
  NewLines();
  Strings events;
  // Subscribed after the preparation on purpose: the state and metrics events of start-up and of
  // the preparing load must not get into `events`.
  RecordEvents(events);
  // The recorder is not emptied, so the position is noted and the context check starts from there.
  const size_t adEventsBefore = rec.OfKind("ad").size();

  Fire(*fake, c.format, c.event);
  // The handler runs in this frame, not in Fire. For RewardedClosed the counters stand at 1 1 0;
  // the handler logs the close and at once asks for the next ad, which adds "Requesting rewarded
  // ad..." and one request, giving "metrics REWARDED 2 1 0".
  Frame();
  // Whole lists are compared, so an extra line, a missing one or a changed order fails as well as
  // a changed word.
  EXPECT_EQ(NewLines(), c.lines);
  // The order is part of what is pinned and differs between formats: a loaded banner raises
  // metrics before state, a loaded interstitial state before metrics, and a loaded rewarded ad has
  // RewardedLoaded between the two.
  EXPECT_EQ(events, c.events);
  const auto adEvents = rec.OfKind("ad");
  // A second line of the same frame, such as the new request after a close, must carry the context
  // of the format too, not just the handler's own line.
  for (size_t i = adEventsBefore; i < adEvents.size(); ++i) {
    EXPECT_EQ(adEvents[i]["context"], FormatName(c.format)) << adEvents[i]["text"];
  }
}

// The generator uses the row's name in place of a running number, so a failure names the handler
// and a filter can pick it out.
INSTANTIATE_TEST_SUITE_P(EveryFormat, HandlerLineTest, ::testing::ValuesIn(kHandlers),
                         [](const auto& param) { return std::string(param.param.name); });

// No format is switched on, so the only lines are the one written at start and the one for the
// SDK's answer.
TEST_F(AdsTest, InitialisationLinesNameTheSdkVersionInTheGeneralContext) {
  Make([](AdmobAdsManager&) {});
  // The answer is handled in the frame that follows, like any other SDK callback. The version in
  // the expected line is the one the fake reports.
  fake->CompleteInit();
  Frame();
  EXPECT_EQ(NewLines(), (Strings{"Initializing Google Mobile Ads...",
                                 "[OnGMAInitializedEvent]: version fake-1.2.3"}));
  // Goes over everything recorded since the start, because neither line belongs to a format.
  for (const auto& ev : rec.OfKind("ad")) EXPECT_EQ(ev["context"], "GENERAL");
}

// ---- the request operations' lines ------------------------------------------------------------

struct RequestCase {
  const char* name;
  AdFormat format;
  // If false, the manager is made but the SDK's initialisation is left unanswered, which is the
  // state the "not initialized" guards are for.
  bool initialise;
  /// Runs after start-up with the format in use; brings the format into the guard's state.
  void (*prepare)(AdmobAdsManager&, FakeMobileAds&);
  // Calls the request operation directly through the test peer, not by way of the loop or a show.
  void (*request)(AdmobAdsManager&);
  // The only line the request may write: that of the first guard that stops it, or the
  // "Requesting" line if none does.
  const char* line;
  /// The request went out (one more load and one more REQUEST).
  bool requests;
};
void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name;
}

// Switches the formats off after start-up, when the loop has already sent their requests. The rows
// still expect the "not enabled" line, so that guard has to come before the "already requested"
// one. The banner is left alone, as no row requests it.
void Unused(AdmobAdsManager& m, FakeMobileAds&) {
  m.m_useInterstitial = m.m_useRewarded = m.m_useRewardedInterstitial = m.m_useAppOpenAd = false;
}
// Changes nothing, since start-up alone gives the state: without initialisation the SDK guard
// stops the request, and with it the loop's own unanswered request does.
void InUse(AdmobAdsManager&, FakeMobileAds&) {}
// Serves both the interstitial and the app-open row. Only the row's format is in use, so only one
// of the two lists can hold something to fill.
void Loaded(AdmobAdsManager&, FakeMobileAds& f) {
  // The ad counts as loaded only after the frame the test runs next, when the manager handles the
  // fill.
  if (!f.interstitials.empty()) f.Fill(*f.interstitials.back());
  if (!f.appOpenLoads.empty()) f.FillAppOpen();
}

// Each format's request in the order of its guards. "In use" formats were requested by the loop
// at initialisation and that request is still out; "Fresh" ones are switched on only now.
const RequestCase kRequests[] = {
    {"InterstitialNotInitialised", AdFormat::INTERSTITIAL, false, InUse,
     AdmobAdsManagerTestPeer::RequestInterstitial,
     "Admob SDK not initialized. Request interstitial cancelled", false},
    {"InterstitialNotEnabled", AdFormat::INTERSTITIAL, true, Unused,
     AdmobAdsManagerTestPeer::RequestInterstitial,
     "Interstitial is not enabled. Request interstitial cancelled", false},
    {"InterstitialAlreadyLoaded", AdFormat::INTERSTITIAL, true, Loaded,
     AdmobAdsManagerTestPeer::RequestInterstitial,
     "Interstitial already loaded. Request interstitial cancelled", false},
    {"InterstitialAlreadyRequested", AdFormat::INTERSTITIAL, true, InUse,
     AdmobAdsManagerTestPeer::RequestInterstitial,
     "Interstitial already requested and waiting for response", false},
    {"InterstitialRequesting", AdFormat::INTERSTITIAL, true,
     [](AdmobAdsManager&, FakeMobileAds& f) {
       // The frame after `prepare` handles the failure. Then the SDK is ready, the format is on,
       // no ad is loaded and none is awaited, so the request passes each guard.
       f.Fail(*f.interstitials.back());  // answered: nothing is out any more
     },
     AdmobAdsManagerTestPeer::RequestInterstitial, "Requesting interstitial...", true},

    {"RewardedNotInitialised", AdFormat::REWARDED, false, InUse,
     AdmobAdsManagerTestPeer::RequestRewardedAd,
     "Admob SDK not initialized. Request rewarded ad cancelled", false},
    {"RewardedNotEnabled", AdFormat::REWARDED, true, Unused,
     AdmobAdsManagerTestPeer::RequestRewardedAd,
     "Rewarded is not enabled. Request rewarded cancelled", false},
    {"RewardedAlreadyRequested", AdFormat::REWARDED, true, InUse,
     AdmobAdsManagerTestPeer::RequestRewardedAd,
     "Rewarded ad already requested and waiting for response", false},
    {"RewardedRequesting", AdFormat::REWARDED, true,
     [](AdmobAdsManager&, FakeMobileAds& f) { f.Fail(*f.rewardeds.back()); },
     AdmobAdsManagerTestPeer::RequestRewardedAd, "Requesting rewarded ad...", true},

    // These two lines name the rewarded ad: that is how this format's request words them.
    {"RewardedInterstitialNotInitialised", AdFormat::REWARDED_INTERSTITIAL, false, InUse,
     AdmobAdsManagerTestPeer::RequestRewardedInterstitialAd,
     "Admob SDK not initialized. Request rewarded interstitial ad cancelled", false},
    {"RewardedInterstitialNotEnabled", AdFormat::REWARDED_INTERSTITIAL, true, Unused,
     AdmobAdsManagerTestPeer::RequestRewardedInterstitialAd,
     "Rewarded is not enabled. Request rewarded interstitial cancelled", false},
    {"RewardedInterstitialAlreadyRequested", AdFormat::REWARDED_INTERSTITIAL, true, InUse,
     AdmobAdsManagerTestPeer::RequestRewardedInterstitialAd,
     "Rewarded ad already requested and waiting for response", false},
    {"RewardedInterstitialRequesting", AdFormat::REWARDED_INTERSTITIAL, true,
     [](AdmobAdsManager&, FakeMobileAds& f) { f.FailRewardedInterstitial(); },
     AdmobAdsManagerTestPeer::RequestRewardedInterstitialAd,
     "Requesting rewarded interstitial ad...", true},

    {"AppOpenNotEnabled", AdFormat::APP_OPEN_AD, true, Unused,
     AdmobAdsManagerTestPeer::RequestAppOpenAd,
     "OpenAppAd is not enabled. Request AppOpenAd cancelled", false},
    {"AppOpenAlreadyLoaded", AdFormat::APP_OPEN_AD, true, Loaded,
     AdmobAdsManagerTestPeer::RequestAppOpenAd,
     "OpenAppAd already loaded. Request AppOpenAd cancelled", false},
    {"AppOpenAlreadyRequested", AdFormat::APP_OPEN_AD, true, InUse,
     AdmobAdsManagerTestPeer::RequestAppOpenAd,
     "AppOpenAd already requested and waiting for response", false},
    // No SDK guard: the app-open request goes out before initialisation too.
    {"AppOpenRequestingBeforeInitialisation", AdFormat::APP_OPEN_AD, false, InUse,
     AdmobAdsManagerTestPeer::RequestAppOpenAd, "Requesting App Open Ad...", true},
};

// Joins the ads fixture with a row of kRequests, one test for each guard or successful request.
class RequestLineTest : public AdsTest, public ::testing::WithParamInterface<RequestCase> {};

// Guards are checked in a fixed order and the first that fails ends the request, so a row's state
// may fail later guards as well and still give one line.
TEST_P(RequestLineTest, LogsTheFirstFailingGuardOrItsRequestingLine) {
  const RequestCase& c = GetParam();
  auto configure = [&c](AdmobAdsManager& m) { UseFlag(m, c.format) = true; };
  if (c.initialise) {
    // Initialising also lets the loop send the first request of the format, on which the "already
    // requested" rows rely.
    MakeInitialised(configure);
  } else {
    Make(configure);
  }
  // Acts on the manager or on the fake. What it raises on the fake is only handed over, so the
  // frame below is needed before the guard can see it.
  c.prepare(*ads, *fake);
  Frame();
  // Drops the lines of start-up and preparation, including the loop's own "Requesting" line, which
  // would otherwise stand beside the one under test.
  NewLines();
  // Taken as a starting value because the loop has usually counted a request already.
  // InterstitialRequesting goes from 1 to 2, while InterstitialAlreadyRequested stays at 1.
  const int requestsBefore = Metric(c.format, AdMetric::REQUEST);

  // No frame runs between this call and the checks, so the line must be written during the call
  // and the loop cannot add one.
  c.request(*ads);
  EXPECT_EQ(NewLines(), (Strings{c.line}));
  const auto adEvents = rec.OfKind("ad");
  // The last recorded entry is the line just checked, so this is its context.
  EXPECT_EQ(adEvents.back()["context"], FormatName(c.format));
  // A cancelled request must leave the counter untouched; one that went out adds exactly one.
  EXPECT_EQ(Metric(c.format, AdMetric::REQUEST), requestsBefore + (c.requests ? 1 : 0));
}

// Rows are named as in the handler suite, so the guard that broke can be read from the test's
// name.
INSTANTIATE_TEST_SUITE_P(Guards, RequestLineTest, ::testing::ValuesIn(kRequests),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ads_test

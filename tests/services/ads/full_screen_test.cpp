// The four full-screen formats through one table: request, load, show, close; failure and retry
// after the request interval; the refusals of the show operations.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/services/ads/ads_fixture.h"

namespace ads_test {
namespace {

using Lines_ = std::vector<std::string>;
using sdk::AdError;

// How one format is driven through the fake SDK.
struct FormatCase {
  // Names the case in failure output and becomes the suffix of the generated test name, so it must
  // be unique in the table and hold just letters, digits or underscores, as gtest demands of such
  // names.
  const char* name;
  // Selects the metric counters, the expected state text and the few expectations that differ
  // between formats.
  AdFormat format;
  // Expected `context` field of the recorded "ad" events, apart from the start-up lines that the
  // first test skips.
  const char* context;
  // Handed to Make or MakeInitialised as the configuration step. A plain function pointer is
  // enough because the lambdas in the table capture nothing; an entry that needs a capture would
  // not compile.
  void (*use)(AdmobAdsManager&);
  // Returns a reference rather than a value so that a test can also write the interval, as the
  // retry test does when it sets 2 seconds.
  float& (*interval)(AdmobAdsManager&);
  float& (*lastRequest)(AdmobAdsManager&);
  /// Loads the SDK has been asked for so far.
  size_t (*loads)(const FakeMobileAds&);
  // Answers the latest load with an ad. A load must be out already, because several entries take
  // back() of a vector that is empty before the first request.
  void (*fill)(FakeMobileAds&);
  // Answers the latest load with the given error text, under the same precondition as `fill`.
  void (*fail)(FakeMobileAds&, const std::string&);
  // Calls the manager's public show operation, so the manager's own guards run before the fake SDK
  // sees anything.
  void (*show)(AdmobAdsManager&);
  /// The SDK presents the ad: opening and impression (and, for rewarded formats, the reward).
  void (*present)(FakeMobileAds&);
  /// The user closes the ad; a closed ad can no longer be shown.
  void (*close)(FakeMobileAds&);
  // The interstitial entry asks WillInterstitialBeShown, while the other three ask whether their
  // ad is loaded.
  bool (*isLoaded)(const AdmobAdsManager&);
  // Compared in order and in full, once the two lines that come before the request are dropped.
  Lines_ linesUntilShown;  // from the request to the show
  // The interstitial's list ends with its close event. The other three end with a new request
  // line, because the frame after the close already asks for the next ad.
  Lines_ linesOfPresentAndClose;
  /// Public events raised from the fill to the close (names as listed in Record()).
  std::vector<std::string> events;
  /// The close restarts the interval between full-screen ads.
  bool closeRestartsTimer;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FormatCase.
// Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

// Shared by the four `close` entries; a template because each format has its own ad type, and the
// code needs just a `loaded` flag and the close event.
template <class Ad>
void CloseAndUnload(const FakeMobileAds& fake, Ad& ad) {
  // Cleared before the event goes out, so a handler that asks about the ad during the close
  // already finds it spent.
  ad.loaded = false;
  fake.Raise(ad.OnAdFullScreenContentClosed);
}

// One row per format, in the field order of FormatCase. The rows are positional, so a new field
// must be added at the same place in the four of them. To trace one: the Interstitial fill raises
// "state INTERSTITIAL 1", and the show and close that follow add "state INTERSTITIAL 0" and then
// "InterstitialClosed".
const FormatCase kFormats[] = {
    {"Interstitial",
     AdFormat::INTERSTITIAL,
     "INTERSTITIAL",
     [](AdmobAdsManager& m) { m.m_useInterstitial = true; },
     [](AdmobAdsManager& m) -> float& { return m.m_timeBetweenInterAdRequests; },
     [](AdmobAdsManager& m) -> float& { return m.m_lastTimeInterAdRequested; },
     [](const FakeMobileAds& f) { return f.interstitials.size(); },
     [](FakeMobileAds& f) { f.Fill(*f.interstitials.back()); },
     [](FakeMobileAds& f, const std::string& m) { f.Fail(*f.interstitials.back(), m); },
     [](AdmobAdsManager& m) { m.ShowInterstitialAd(); },
     [](FakeMobileAds& f) {
       // Opening comes before the impression, and linesOfPresentAndClose expects the two log lines
       // in that same order.
       f.Raise(f.interstitials.back()->OnAdFullScreenContentOpened);
       f.Raise(f.interstitials.back()->OnAdImpressionRecorded);
     },
     [](FakeMobileAds& f) { CloseAndUnload(f, *f.interstitials.back()); },
     [](const AdmobAdsManager& m) { return m.WillInterstitialBeShown(); },
     {"Requesting interstitial...", "[Interstitial.OnLoadedEvent]",
      "Interstitial is loaded -> Showing interstitial..."},
     {"[Interstitial.OnOpeningEvent]", "[Interstitial.OnDidRecordImpressionEvent]",
      "[Interstitial.OnClosedEvent]"},
     {"state INTERSTITIAL 1", "state INTERSTITIAL 0", "InterstitialClosed"},
     true},
    {"Rewarded",
     AdFormat::REWARDED,
     "REWARDED",
     [](AdmobAdsManager& m) { m.m_useRewarded = true; },
     [](AdmobAdsManager& m) -> float& { return m.m_timeBetweenRewardedAdRequests; },
     [](AdmobAdsManager& m) -> float& { return m.m_lastTimeRewardedAdRequested; },
     [](const FakeMobileAds& f) { return f.rewardeds.size(); },
     [](FakeMobileAds& f) { f.Fill(*f.rewardeds.back()); },
     [](FakeMobileAds& f, const std::string& m) { f.Fail(*f.rewardeds.back(), m); },
     [](AdmobAdsManager& m) { m.ShowRewarded(); },
     [](FakeMobileAds& f) {
       f.Raise(f.rewardeds.back()->OnAdFullScreenContentOpened);
       f.Raise(f.rewardeds.back()->OnAdImpressionRecorded);
       // The reward is raised after the impression and before the close, which is where the
       // expected lines place it.
       f.Raise(f.rewardeds.back()->OnUserEarnedReward, sdk::Reward{"coins", 1});
     },
     [](FakeMobileAds& f) { CloseAndUnload(f, *f.rewardeds.back()); },
     [](const AdmobAdsManager& m) { return m.IsRewardedAdLoaded(); },
     {"Requesting rewarded ad...", "[Rewarded.OnLoadedEvent]",
      "Rewarded ad is loaded -> Showing rewarded ad..."},
     {"[Rewarded.OnOpeningEvent]", "[Rewarded.OnDidRecordImpressionEvent]",
      "[Rewarded.OnUserEarnedRewardEvent]", "[Rewarded.OnClosedEvent]",
      "Requesting rewarded ad..."},
     {"state REWARDED 1", "RewardedLoaded", "state REWARDED 0", "RewardEarned"},
     true},
    {"RewardedInterstitial",
     AdFormat::REWARDED_INTERSTITIAL,
     "REWARDED_INTERSTITIAL",
     [](AdmobAdsManager& m) { m.m_useRewardedInterstitial = true; },
     [](AdmobAdsManager& m) -> float& { return m.m_timeBetweenRewardedInterstitialAdRequests; },
     [](AdmobAdsManager& m) -> float& { return m.m_lastTimeRewardedInterstitialAdRequested; },
     [](const FakeMobileAds& f) { return f.rewardedInterstitialLoads.size(); },
     [](FakeMobileAds& f) { f.FillRewardedInterstitial(); },
     [](FakeMobileAds& f, const std::string& m) { f.FailRewardedInterstitial(m); },
     [](AdmobAdsManager& m) { m.ShowRewardedInterstitial(); },
     [](FakeMobileAds& f) {
       // Loads and ads are kept in separate lists for this format: `loads` counts
       // rewardedInterstitialLoads, while the ad object is taken from rewardedInterstitials, so
       // the load has to be filled before this runs.
       auto& ad = *f.rewardedInterstitials.back();
       f.Raise(ad.OnAdFullScreenContentOpened);
       f.Raise(ad.OnAdImpressionRecorded);
       // The callback is copied, and the copy is captured by value below, so the delivered call
       // does not depend on the ad object still holding it when it runs.
       auto reward = ad.onReward;
       // The reward of this format is a callback stored on the ad and not an event, so it goes
       // through Deliver instead of Raise.
       f.Deliver([reward] { reward(sdk::Reward{"coins", 1}); });
     },
     [](FakeMobileAds& f) { CloseAndUnload(f, *f.rewardedInterstitials.back()); },
     [](const AdmobAdsManager& m) { return m.IsRewardedInterstitialAdLoaded(); },
     {"Requesting rewarded interstitial ad...", "[RewardedInterstitial.OnLoadedEvent]",
      "Rewarded Interstitial ad is loaded -> Showing rewarded interstitial ad..."},
     {"[RewardedInterstitial.OnOpeningEvent]", "[RewardedInterstitial.OnDidRecordImpressionEvent]",
      "[RewardedInterstitial.OnUserEarnedRewardEvent]", "[RewardedInterstitial.OnOnDismissEvent]",
      "Requesting rewarded interstitial ad..."},
     {"state REWARDED_INTERSTITIAL 1", "RewardedInterstitialLoaded",
      "state REWARDED_INTERSTITIAL 0", "RewardEarned"},
     true},
    {"AppOpen",
     AdFormat::APP_OPEN_AD,
     "APP_OPEN_AD",
     [](AdmobAdsManager& m) { m.m_useAppOpenAd = true; },
     [](AdmobAdsManager& m) -> float& { return m.m_timeBetweenAppOpenAdRequests; },
     [](AdmobAdsManager& m) -> float& { return m.m_lastTimeAppOpenAdRequested; },
     [](const FakeMobileAds& f) { return f.appOpenLoads.size(); },
     [](FakeMobileAds& f) { f.FillAppOpen(); },
     [](FakeMobileAds& f, const std::string& m) { f.FailAppOpen(m); },
     [](AdmobAdsManager& m) { m.ShowAppOpenAd(); },
     [](FakeMobileAds& f) {
       // An app-open ad gives no reward, so opening and impression are the whole presentation.
       f.Raise(f.appOpens.back()->OnAdFullScreenContentOpened);
       f.Raise(f.appOpens.back()->OnAdImpressionRecorded);
     },
     [](FakeMobileAds& f) { CloseAndUnload(f, *f.appOpens.back()); },
     [](const AdmobAdsManager& m) { return m.IsAppOpenAdLoaded(); },
     {"Requesting App Open Ad...", "[AppOpenAd.OnLoadedEvent]",
      "AppOpenAd is loaded -> Showing AppOpenAd..."},
     {"[AppOpenAd.OnOpeningEvent]", "[AppOpenAd.OnDidRecordImpressionEvent]",
      "[AppOpenAd.OnOnDismissEvent]", "Requesting App Open Ad..."},
     {"state APP_OPEN_AD 1", "AppOpenAdLoaded", "state APP_OPEN_AD 0", "AppOpenAdClosed"},
     false},
};

// Joins the ads fixture with the table row, so each test below runs once per format.
class FullScreenTest : public AdsTest, public ::testing::WithParamInterface<FormatCase> {
 protected:
  /// Names every public event (but the log and the metrics) into `events` as it is raised.
  void Record() {
    // The events are static members of the manager and so are not tied to one instance. The
    // handlers capture `this`, so they must not be raised once the fixture is gone.
    AdmobAdsManager::OnAdStateChanged.Add([this](AdFormat f, bool loaded) {
      // Gives texts such as "state REWARDED 1" for loaded and "state REWARDED 0" for not loaded,
      // the form used in the table.
      events.push_back(std::string("state ") + FormatName(f) + (loaded ? " 1" : " 0"));
    });
    AdmobAdsManager::OnInterstitialClosed.Add([this] { events.push_back("InterstitialClosed"); });
    AdmobAdsManager::OnRewardEarned.Add([this] { events.push_back("RewardEarned"); });
    // The handlers share one vector, so the order between different events is checked too: "state
    // REWARDED 1" has to come before "RewardedLoaded".
    AdmobAdsManager::OnRewardedLoaded.Add([this] { events.push_back("RewardedLoaded"); });
    AdmobAdsManager::OnRewardedInterstitialLoaded.Add(
        [this] { events.push_back("RewardedInterstitialLoaded"); });
    AdmobAdsManager::OnAppOpenAdLoaded.Add([this] { events.push_back("AppOpenAdLoaded"); });
    AdmobAdsManager::OnAppOpenAdClosed.Add([this] { events.push_back("AppOpenAdClosed"); });
  }
  // Grows from the call of Record() on and is not cleared in between, so tests compare the
  // complete history since then.
  std::vector<std::string> events;
};

// Walks one ad through its life: the start-up loop requests, the fake fills, the manager shows,
// the SDK presents and the user closes. The log is compared in two halves, split at the show, and
// the public events in one piece from fill to close.
TEST_P(FullScreenTest, RequestLoadShowAndCloseLogRaiseAndCountInOrder) {
  const FormatCase& c = GetParam();
  MakeInitialised(c.use);
  // An ASSERT because the steps below reach for the latest load, which must exist.
  ASSERT_EQ(c.loads(*fake), 1u) << "the loop requests as soon as the SDK is up";
  // Subscribed after start-up and before the fill, so the recorded list begins with the first
  // event the fill causes.
  Record();
  c.fill(*fake);
  Frame();
  EXPECT_TRUE(c.isLoaded(*ads));
  c.show(*ads);
  Lines_ lines = Lines();
  // The first two lines come before the request line with which linesUntilShown begins. The rest
  // must match exactly, so one extra or missing line fails the test.
  EXPECT_EQ(Lines_(lines.begin() + 2, lines.end()), c.linesUntilShown);
  // For the app-open format the condition holds whatever the flag is, so the flag is really
  // checked for the other three.
  EXPECT_TRUE(ads->m_appPausedInternally || c.format == AdFormat::APP_OPEN_AD)
      << "showing a full-screen ad sends the user away from the game on purpose";
  // Called for its side effect: it uses up the lines so far, and the next call returns just those
  // from the presentation and the close.
  NewLines();

  // Read after the show and before the presentation, so a difference later on can come only from
  // the steps between.
  const float before = ads->m_lastTimeFullScreenAdShown;
  c.present(*fake);
  c.close(*fake);
  // One frame lets the manager handle the close and, for three of the formats, send the next
  // request whose line the table expects.
  Frame();
  EXPECT_EQ(NewLines(), c.linesOfPresentAndClose);
  EXPECT_EQ(events, c.events);
  if (c.closeRestartsTimer) {
    // The timer must hold the current game time, narrowed to float as the manager stores it.
    EXPECT_FLOAT_EQ(ads->m_lastTimeFullScreenAdShown, static_cast<float>(e.time().time()));
  } else {
    EXPECT_FLOAT_EQ(ads->m_lastTimeFullScreenAdShown, before)
        << "closing this format leaves the timer alone";
  }
  // Still 1 although most formats have requested again by now, because that second load has not
  // been answered.
  EXPECT_EQ(Metric(c.format, AdMetric::FILL), 1);
  for (const auto& ev : rec.OfKind("ad")) {
    const std::string text = ev["text"];
    // rfind with position 0 can match just at the start, so this is a prefix test. The SDK
    // start-up lines it skips belong to no single format.
    if (text.rfind("Initializing", 0) == 0 || text.rfind("[OnGMA", 0) == 0) continue;
    EXPECT_EQ(ev["context"], c.context) << text;
  }
}

// Fails the first load and checks the log, the event and the counters, then steps the clock to the
// edge of the interval and one frame past it to pin down when the retry goes out.
TEST_P(FullScreenTest, FailedLoadCountsANoFillAndTheLoopRetriesOnlyAfterTheInterval) {
  const FormatCase& c = GetParam();
  std::vector<std::string> states;
  MakeInitialised([&](AdmobAdsManager& m) {
    c.use(m);
    // Set during configuration, so the interval is in force from the first request on.
    c.interval(m) = 2.0f;
  });
  Record();
  c.fail(*fake, "Network error.");
  Frame();
  // Looks at the last line alone, because NewLines() also returns the start-up and request lines
  // here.
  EXPECT_EQ(NewLines().back(),
            std::string("[") +
                (c.format == AdFormat::INTERSTITIAL            ? "Interstitial"
                 : c.format == AdFormat::REWARDED              ? "Rewarded"
                 : c.format == AdFormat::REWARDED_INTERSTITIAL ? "RewardedInterstitial"
                                                               : "AppOpenAd") +
                ".OnFailedToLoadEvent]: Network error.");
  // A failed load reports itself as a single "not loaded" state; a format's own loaded or closed
  // event must not appear.
  EXPECT_EQ(events,
            (std::vector<std::string>{std::string("state ") + FormatName(c.format) + " 0"}));
  // The counters after one failure: one request, no fill, one no-fill.
  EXPECT_EQ(Metric(c.format, AdMetric::REQUEST), 1);
  EXPECT_EQ(Metric(c.format, AdMetric::FILL), 0);
  EXPECT_EQ(Metric(c.format, AdMetric::NOFILL), 1);
  EXPECT_FALSE(c.isLoaded(*ads));

  // Interval counted from the failed request; an elapsed time equal to it does not request.
  const double requestedAt = c.lastRequest(*ads);
  // With an interval of 2, a request made at time t is still the only one at t + 2.0.
  RunUntil(requestedAt + 2.0);
  EXPECT_EQ(c.loads(*fake), 1u);
  // One more frame takes the elapsed time above 2 seconds, and the second load goes out.
  Frame();
  EXPECT_EQ(c.loads(*fake), 2u);
  EXPECT_EQ(Metric(c.format, AdMetric::REQUEST), 2);
  Frame(20);
  EXPECT_EQ(c.loads(*fake), 2u) << "one request at a time while the answer is out";
}

// Holds the SDK back for 100 frames and then lets it finish. The format is switched on throughout,
// so the missing initialisation is the one thing that can hold back the request.
TEST_P(FullScreenTest, NothingIsRequestedBeforeTheSdkHasInitialised) {
  const FormatCase& c = GetParam();
  Make(c.use);
  Frame(100);
  EXPECT_EQ(c.loads(*fake), 0u);
  EXPECT_FALSE(ads->IsSDKInitialized());
  // One frame after initialisation is enough for the request; no request interval has to pass
  // first.
  fake->CompleteInit();
  Frame();
  EXPECT_EQ(c.loads(*fake), 1u);
}

// Passes no configuration, so it relies on the fixture's manager leaving each of the four formats
// off by default.
TEST_P(FullScreenTest, NotInUseMeansNeverRequested) {
  const FormatCase& c = GetParam();
  MakeInitialised();
  Frame(100);
  EXPECT_EQ(c.loads(*fake), 0u);
  EXPECT_FALSE(ads->IsUsingAdFormat(c.format));
}

// The lambda gets gtest's wrapper around the parameter, hence `param.param`: the outer one is the
// wrapper and the inner one the FormatCase.
INSTANTIATE_TEST_SUITE_P(Formats, FullScreenTest, ::testing::ValuesIn(kFormats),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- refusals of the show operations ----------------------------------------------------------

struct RefusalCase {
  // Used for failure output and as the test name suffix, like the name in FormatCase.
  const char* name;
  // False leaves the SDK uninitialised, which is how the "not initialized" guards are reached.
  bool initialise;
  void (*configure)(AdmobAdsManager&);
  /// Runs after start-up (and initialisation when asked): brings the manager into the state.
  void (*prepare)(AdmobAdsManager&, FakeMobileAds&);
  // The operation that must be refused.
  void (*show)(AdmobAdsManager&);
  // The complete text of the one log line that the refusal writes.
  const char* line;
};
// Needed separately from the overload for FormatCase, as gtest picks the printer by parameter
// type.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// For rows whose configuration alone gives the wanted state. RefusalTest calls `prepare` without a
// null check, so a row must name a function here.
void Nothing(AdmobAdsManager&, FakeMobileAds&) {}

// Each row gets past the guards that come before the one it names, so that this guard is the first
// to fail. The texts are compared character by character and must follow any change in the
// manager's messages.
const RefusalCase kRefusals[] = {
    {"InterstitialNotInitialised", false, [](AdmobAdsManager& m) { m.m_useInterstitial = true; },
     Nothing, [](AdmobAdsManager& m) { m.ShowInterstitialAd(); },
     "Admob SDK not initialized. Show interstitial cancelled"},
    {"InterstitialNotEnabled", true, [](AdmobAdsManager&) {}, Nothing,
     [](AdmobAdsManager& m) { m.ShowInterstitialAd(); },
     "Interstitial is not enabled. Show interstitial cancelled"},
    {"InterstitialTooSoon", true, [](AdmobAdsManager& m) { m.m_useInterstitial = true; },
     [](AdmobAdsManager& m, FakeMobileAds& f) {
       // The ad is loaded on purpose, so the refusal has to come from the interval and not from a
       // missing ad.
       f.Fill(*f.interstitials.back());
       // Puts the last full-screen ad at time 0, which makes the little time played so far shorter
       // than the required gap.
       m.m_lastTimeFullScreenAdShown = 0.0f;
     },
     [](AdmobAdsManager& m) { m.ShowInterstitialAd(); },
     "Max interstitial interval has not been reached. Show interstitial cancelled"},
    {"InterstitialNotLoaded", true, [](AdmobAdsManager& m) { m.m_useInterstitial = true; }, Nothing,
     [](AdmobAdsManager& m) { m.ShowInterstitialAd(); },
     "Interstitial not loaded. Show interstitial cancelled"},
    {"RewardedNotInitialised", false, [](AdmobAdsManager& m) { m.m_useRewarded = true; }, Nothing,
     [](AdmobAdsManager& m) { m.ShowRewarded(); },
     "Admob SDK not initialized. Show rewarded ad cancelled"},
    {"RewardedNotEnabled", true, [](AdmobAdsManager&) {}, Nothing,
     [](AdmobAdsManager& m) { m.ShowRewarded(); },
     "Rewarded ad is not enabled. Show rewarded ad cancelled"},
    {"RewardedNotLoaded", true, [](AdmobAdsManager& m) { m.m_useRewarded = true; }, Nothing,
     [](AdmobAdsManager& m) { m.ShowRewarded(); },
     "Rewarded ad not loaded. Show rewarded ad cancelled"},
    {"RewardedInterstitialNotInitialised", false,
     [](AdmobAdsManager& m) { m.m_useRewardedInterstitial = true; }, Nothing,
     [](AdmobAdsManager& m) { m.ShowRewardedInterstitial(); },
     "Admob SDK not initialized. Show rewarded interstitial ad cancelled"},
    {"RewardedInterstitialNotEnabled", true, [](AdmobAdsManager&) {}, Nothing,
     [](AdmobAdsManager& m) { m.ShowRewardedInterstitial(); },
     "Rewarded Interstitial ad is not enabled. Show rewarded interstitialad cancelled"},
    {"RewardedInterstitialNotLoaded", true,
     [](AdmobAdsManager& m) { m.m_useRewardedInterstitial = true; }, Nothing,
     [](AdmobAdsManager& m) { m.ShowRewardedInterstitial(); },
     "Rewarded Interstitial ad not loaded. Show rewarded interstitial ad cancelled"},
    {"AppOpenNotEnabled", true, [](AdmobAdsManager&) {}, Nothing,
     [](AdmobAdsManager& m) { m.ShowAppOpenAd(); },
     "AppOpenAd is not enabled. Show AppOpenAd cancelled"},
    {"AppOpenAlreadyShowing", true, [](AdmobAdsManager& m) { m.m_useAppOpenAd = true; },
     [](AdmobAdsManager& m, FakeMobileAds&) { m.m_isShowingAppOpenAd = true; },
     [](AdmobAdsManager& m) { m.ShowAppOpenAd(); },
     "AppOpenAd is already being shown. Show AppOpenAd cancelled"},
    {"AppOpenPausedInternally", true, [](AdmobAdsManager& m) { m.m_useAppOpenAd = true; },
     [](AdmobAdsManager& m, FakeMobileAds&) { m.SetAppPausedInternally(); },
     [](AdmobAdsManager& m) { m.ShowAppOpenAd(); },
     "App paused internally/intentionally. Show AppOpenAd cancelled"},
    // No SDK guard: before initialisation the app-open show only finds nothing loaded.
    {"AppOpenNotLoadedBeforeInitialisation", false,
     [](AdmobAdsManager& m) { m.m_useAppOpenAd = true; }, Nothing,
     [](AdmobAdsManager& m) { m.ShowAppOpenAd(); },
     "AppOpenAd ad not loaded. Show AppOpenAd cancelled"},
};

class RefusalTest : public AdsTest, public ::testing::WithParamInterface<RefusalCase> {};

// Brings the manager into the row's state, clears the log, makes one show call and expects exactly
// one line. A guard that logged and then let the next one run would add a second line and fail.
TEST_P(RefusalTest, LogsTheFirstFailingGuardAndShowsNothing) {
  const RefusalCase& c = GetParam();
  if (c.initialise) {
    MakeInitialised(c.configure);
  } else {
    Make(c.configure);
  }
  c.prepare(*ads, *fake);
  // Lets anything that `prepare` set going, such as the fill, reach the manager before the show.
  Frame();
  // Drops the start-up and preparation lines, leaving the refusal alone for the comparison.
  NewLines();
  c.show(*ads);
  EXPECT_EQ(NewLines(), (Lines_{c.line}));
  // Interstitial and rewarded ads count their shows in the fake; the manager's showing flags below
  // cover the other two formats as well.
  for (const auto& ad : fake->interstitials) EXPECT_EQ(ad->shows, 0);
  for (const auto& ad : fake->rewardeds) EXPECT_EQ(ad->shows, 0);
  EXPECT_FALSE(ads->m_interstitialShowing || ads->m_rewardedShowing ||
               ads->m_rewardedInterstitialShowing || ads->m_appOpenShowing);
}

INSTANTIATE_TEST_SUITE_P(Guards, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- non-personalised requests -----------------------------------------------------------------

class NpaTest : public AdsTest, public ::testing::WithParamInterface<int> {};

// Starts the manager with five ad kinds enabled and compares the first request of each. Tag 1 must
// put exactly one extra, npa = 1, into each of them; tags -1 and 0 must add none.
TEST_P(NpaTest, ChildDirectedTagOneMakesEveryRequestNonPersonalised) {
  const int tag = GetParam();
  MakeInitialised([tag](AdmobAdsManager& m) {
    m.m_tagForChildDirectedTreatment = tag;
    m.m_useBanner = m.m_useInterstitial = m.m_useRewarded = m.m_useRewardedInterstitial =
        m.m_useAppOpenAd = true;
  });
  // The banner is shown explicitly so that banners.at(0) has a request; the full-screen formats
  // are requested by the manager's loop.
  ads->ShowBanner();
  // Must hold before the optional is dereferenced on the next line.
  ASSERT_TRUE(fake->configuration.has_value());
  EXPECT_EQ(static_cast<int>(fake->configuration->tagForChildDirectedTreatment), tag);
  EXPECT_EQ(fake->pauseOnBackground, true);
  // True for -1 and 0, false for 1.
  EXPECT_EQ(ads->m_canCollectDataGDPR, tag != 1);

  std::vector<sdk::AdRequest> requests;
  // at() throws when a format has made no request, so a missing one fails the test instead of
  // reading out of bounds.
  requests.push_back(fake->banners.at(0)->requests.at(0));
  requests.push_back(fake->interstitials.at(0)->requests.at(0));
  requests.push_back(fake->rewardeds.at(0)->requests.at(0));
  requests.push_back(fake->rewardedInterstitialLoads.at(0).request);
  requests.push_back(fake->appOpenLoads.at(0).request);
  const std::map<std::string, std::string> expected =
      tag == 1 ? std::map<std::string, std::string>{{"npa", "1"}}
               : std::map<std::string, std::string>{};
  // Whole maps are compared, so an unexpected additional key fails as well.
  for (const auto& r : requests) EXPECT_EQ(r.extras, expected);
  EXPECT_EQ(fake->appOpenLoads.at(0).orientation, sdk::ScreenOrientation::kPortrait);
}

// Only 1 takes the non-personalised branch; the other two values guard against treating the tag as
// a plain truth value, since -1 would then count as set.
INSTANTIATE_TEST_SUITE_P(Tags, NpaTest, ::testing::Values(-1, 0, 1));

}  // namespace
}  // namespace ads_test

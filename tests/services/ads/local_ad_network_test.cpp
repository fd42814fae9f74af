// The game's own ad network end to end: the manager made at boot from ads.json, loads answered
// after the configured latency, full-screen house ads on screen with a close button, panels and
// impressions recorded, and the settings file's validation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ads_setup.h"
#include "engine/engine.h"
#include "frontend/local_ad_display.h"
#include "services/ads/admob_ads_manager.h"
#include "services/ads/ads_settings.h"
#include "services/ads/local_ad_network.h"
#include "services/ads/main_thread_executor.h"
#include "support/event_recorder.h"
#include "support/script_driver.h"
#include "tests/engine/platform/temp_files.h"
#include "tests/services/ads/ads_fixture.h"

namespace ads_test {
namespace {

using Brackwyn::AdsSettings;
using Brackwyn::LocalAdDisplay;
using Brackwyn::LocalAdKind;
using Brackwyn::LocalAdNetwork;

// A booted game with the local network; ads.json holds `json` (none when empty).
class LocalNetworkTest : public ::testing::Test {
 protected:
  // A quarter second is exact in binary, so four frames add up to precisely 1 second and the
  // latency checks meet no rounding.
  static constexpr double kFrame = 0.25;

  // The manager's events are static and outlive a test, so they are cleared on both sides:
  // handlers from an earlier test must not fire here, nor these in a later one.
  void SetUp() override { ClearAdEvents(); }
  void TearDown() override { ClearAdEvents(); }

  // Writes the settings file, starts the engine, attaches the recorder and creates the manager, in
  // that order. It then runs one frame and looks up the display and the network for the tests to
  // inspect.
  void Boot(const std::string& json) {
    // With an empty string nothing is written, so whatever a test has placed under that name
    // beforehand stays there; HostileAdsFileTest depends on this.
    if (!json.empty()) recess_test::WriteFile(dir / Brackwyn::kAdsSettingsFile, json);
    e = std::make_unique<engine::Engine>(engine::EngineSettings{.dataDir = dir.path()});
    // Made before the manager, so that error events raised while ads.json is being read are
    // recorded too.
    rec = std::make_unique<testing_support::EventRecorder>(*e);
    ads = Brackwyn::CreateAdsManager(*e);
    // This frame already brings the SDK up and sends the first requests, so latencies in the tests
    // count from here.
    Frame();
    display = ads->gameObject().GetComponent<LocalAdDisplay>();
    // Null when the manager runs on some other SDK implementation.
    network = dynamic_cast<LocalAdNetwork*>(ads->sdkInterface());
  }
  // The same input events are passed to each of the n frames, so a single tap needs n = 1.
  void Frame(int n = 1, std::vector<engine::InputEvent> events = {}) {
    for (int i = 0; i < n; ++i) e->RunFrame(kFrame, events);
  }
  // Returns the log from the boot on, not just what is new since the last call.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& ev : rec->OfKind("ad")) out.push_back(ev["text"]);
    return out;
  }
  // Matches a whole line, not a part of one.
  bool Logged(const std::string& line) const {
    for (const auto& l : Lines()) {
      if (l == line) return true;
    }
    return false;
  }
  /// (id, visible) of every `panel` event so far.
  std::vector<std::pair<std::string, bool>> Panels() const {
    // The history is kept in order, so tests can compare the exact sequence of shows and hides.
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& ev : rec->OfKind("panel")) out.emplace_back(ev["id"], ev["visible"]);
    return out;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& ev : rec->OfKind("error")) out.push_back(ev["text"]);
    return out;
  }

  // Declared first and so destroyed last: the recorder goes before the engine it listens to, and
  // the folder outlives them both.
  recess_test::TempDir dir;
  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<testing_support::EventRecorder> rec;
  // These three pointers own nothing. They point into objects that live with the engine and dangle
  // once `e` is reset.
  AdmobAdsManager* ads = nullptr;
  LocalAdDisplay* display = nullptr;
  LocalAdNetwork* network = nullptr;
};

// Boots the game twice, once with each fill rate, and looks for the answer one frame before it is
// due and again on the frame it is due.
TEST_F(LocalNetworkTest, LoadsAreAnsweredAfterTheLatencyWithAFillOrANoFillByTheFillRate) {
  struct Case {
    const char* json;
    const char* answer;
  };
  // Rates of 1 and 0 make the outcome certain, so no random draw can make the test flaky.
  const Case cases[] = {
      {R"({"local_fill_rate": 1, "local_latency_seconds": 1.0, "use_app_open_ad": false})",
       "[Interstitial.OnLoadedEvent]"},
      {R"({"local_fill_rate": 0, "local_latency_seconds": 1.0, "use_app_open_ad": false})",
       "[Interstitial.OnFailedToLoadEvent]: No fill."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // SetUp runs once for the whole test, so the second boot has to clear the first one's handlers
    // itself.
    ClearAdEvents();
    Boot(c.json);
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(Logged("Requesting interstitial..."))
        << "booted, initialised and requesting in the first frame";
    Frame(3);  // 0.75 s after the request: not answered yet
    EXPECT_FALSE(Logged(c.answer));
    // The fourth frame makes 4 × 0.25 = 1.0 s, which is the latency.
    Frame();
    EXPECT_TRUE(Logged(c.answer));
    // Torn down by hand for the next round, with the recorder released before the engine it was
    // built on.
    ads = nullptr;
    rec.reset();
    e.reset();
  }
}

// Follows one house ad from the show to the player's tap. Closing is tried twice before the delay
// has run out, directly and by a click, and must fail both times; after the delay the same click
// closes it.
TEST_F(LocalNetworkTest, InterstitialIsAFullScreenHouseAdClosedByItsButtonOnceItAppears) {
  Boot(
      R"({"local_latency_seconds": 0, "local_close_delay_seconds": 1.0, "use_app_open_ad": false})");
  // Even with zero latency the answer is looked for after a further frame and not within the
  // request.
  Frame();
  ASSERT_TRUE(ads->WillInterstitialBeShown());
  ads->ShowInterstitialAd();
  Frame();
  const auto& shown = display->state().fullScreen;
  ASSERT_TRUE(shown.visible);
  EXPECT_EQ(shown.format, LocalAdKind::kInterstitial);
  ASSERT_NE(shown.ad, nullptr);
  EXPECT_FALSE(shown.ad->title.empty());
  EXPECT_FALSE(shown.closeAvailable);
  EXPECT_TRUE(Logged("[Interstitial.OnOpeningEvent]"));
  EXPECT_TRUE(Logged("[Interstitial.OnDidRecordImpressionEvent]"));
  EXPECT_EQ(network->impressions().interstitial, 1);
  // Close() reports the refusal by its return value and leaves the ad up.
  EXPECT_FALSE(display->Close()) << "the close button has not appeared yet";
  ASSERT_TRUE(testing_support::RunScript(*e, "click ad.close"));
  // A click on a button that is not there yet is recorded, but marked as not taken.
  EXPECT_EQ(rec->OfKind("click").back()["taken"], false) << "too early for the close button";
  EXPECT_TRUE(display->state().fullScreen.visible);

  // Four frames of 0.25 s cover the close delay of 1.0 s.
  Frame(4);
  ASSERT_TRUE(display->state().fullScreen.closeAvailable);
  // A tap on the close button, as a player's finger would give it.
  ASSERT_TRUE(testing_support::RunScript(*e, "click ad.close"));
  EXPECT_EQ(rec->OfKind("click").back()["taken"], true);
  // The manager's closed event and its cleared showing flag are checked after one more frame.
  Frame();
  EXPECT_FALSE(display->state().fullScreen.visible);
  EXPECT_TRUE(Logged("[Interstitial.OnClosedEvent]"));
  EXPECT_FALSE(ads->m_interstitialShowing);
  // One show and one hide: the two refused attempts must leave no trace among the panel events.
  EXPECT_EQ(Panels(), (std::vector<std::pair<std::string, bool>>{{"ad.interstitial", true},
                                                                 {"ad.interstitial", false}}));
}

// Interstitials are switched off, so the full-screen slot and the panel list hold nothing but the
// formats under test.
TEST_F(LocalNetworkTest, BannerAndAppOpenReachTheScreenAndTheirPanels) {
  Boot(R"({"local_latency_seconds": 0, "use_interstitial": false})");
  ads->ShowBanner();
  Frame(2);
  EXPECT_TRUE(display->state().banner.visible);
  EXPECT_GT(display->BannerRect().h, 0.0f);
  EXPECT_EQ(network->impressions().banner, 1);
  ASSERT_TRUE(ads->IsAppOpenAdLoaded());
  ads->ShowAppOpenAd();
  Frame();
  EXPECT_EQ(display->state().fullScreen.format, LocalAdKind::kAppOpen);
  EXPECT_EQ(network->impressions().appOpen, 1);
  // The app-open ad is still up at this point, which is why the expected panels end with the
  // banner's hide and hold none for ad.app_open.
  ads->DestroyBanner();
  Frame();
  EXPECT_FALSE(display->state().banner.visible);
  EXPECT_EQ(Panels(), (std::vector<std::pair<std::string, bool>>{
                          {"ad.banner", true}, {"ad.app_open", true}, {"ad.banner", false}}));
}

// Checks that values from ads.json reach the manager, the static unit id and the network's request
// configuration.
TEST_F(LocalNetworkTest, AdsFileSetsTheManagersValuesIncludingTheRealAdUnits) {
  Boot(R"({"test_mode": false, "android_interstitial_id": "unit-inter", "ios_banner_id": "unit-ios",
           "app_open_ad_frequency": 3, "tag_for_child_directed_treatment": 1, "use_rewarded": true,
           "time_between_full_screen_ad_show": 45})");
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(ads->m_testMode);
  EXPECT_EQ(ads->m_androidInterstitialID, "unit-inter");
  EXPECT_EQ(ads->m_iOSBannerID, "unit-ios");
  // With test mode off, the id in use is the one from the file.
  EXPECT_EQ(AdmobAdsManager::m_interstitialID, "unit-inter");
  EXPECT_EQ(ads->GetAppOpenAdFrequency(), 3);
  // Follows from the tag of 1 in the file, which turns data collection off.
  EXPECT_FALSE(ads->m_canCollectDataGDPR);
  EXPECT_EQ(static_cast<int>(network->requestConfiguration().tagForChildDirectedTreatment), 1);
  EXPECT_TRUE(ads->m_useRewarded);
  EXPECT_FLOAT_EQ(ads->m_timeBetweenFullScreenAdShow, 45.0f);
  EXPECT_EQ(Brackwyn::CreateAdsManager(*e), ads)
      << "a second boot call returns the manager that exists";
}

// Each text holds exactly one problem and must give exactly one message. The first two spoil the
// whole file, the others a single key. Either way the six fields compared at the end must equal
// those of a default-made AdsSettings.
TEST(AdsSettingsTest, BadFilesAndBadValuesAreReportedAndFallBackToTheDefaults) {
  struct Case {
    const char* text;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"{not json", {"ads.json is not valid JSON; using the default ad settings"}},
      {"[1, 2]", {"ads.json must hold one JSON object; using the default ad settings"}},
      {R"({"use_banner": "yes"})",
       {"ads.json: 'use_banner' must be true or false; keeping the default"}},
      {R"({"app_open_ad_frequency": 0})",
       {"ads.json: 'app_open_ad_frequency' must be between 1 and 1000000; keeping the default"}},
      {R"({"tag_for_child_directed_treatment": 2.5})",
       {"ads.json: 'tag_for_child_directed_treatment' must be a whole number; keeping the "
        "default"}},
      {R"({"time_between_inter_ad_requests": -1})",
       {"ads.json: 'time_between_inter_ad_requests' must be 0 or more seconds; keeping the "
        "default"}},
      {R"({"local_fill_rate": 1.5})",
       {"ads.json: 'local_fill_rate' must be between 0 and 1; keeping the default"}},
      {R"({"android_banner_id": 12})",
       {"ads.json: 'android_banner_id' must be a string; keeping the default"}},
      {R"({"use_baner": true})", {"ads.json: unknown key 'use_baner' ignored"}},
  };
  const AdsSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> errors;
    // The callback is called once per reported message; the parser still returns usable settings
    // after errors.
    const AdsSettings s =
        Brackwyn::ParseAdsSettings(c.text, [&](const std::string& l) { errors.push_back(l); });
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(s.useBanner, defaults.useBanner);
    EXPECT_EQ(s.appOpenAdFrequency, defaults.appOpenAdFrequency);
    EXPECT_EQ(s.tagForChildDirectedTreatment, defaults.tagForChildDirectedTreatment);
    EXPECT_EQ(s.timeBetweenInterAdRequests, defaults.timeBetweenInterAdRequests);
    EXPECT_EQ(s.localNetwork.fillRate, defaults.localNetwork.fillRate);
    EXPECT_EQ(s.androidBannerID, defaults.androidBannerID);
  }
}

// Places the bad key between two good ones, so both the key before it and the key after it are
// shown to apply.
TEST(AdsSettingsTest, OneBadKeyDoesNotStopTheOthersFromApplying) {
  std::vector<std::string> errors;
  const AdsSettings s =
      Brackwyn::ParseAdsSettings(R"({"use_banner": false, "local_fill_rate": "x",
      "local_latency_seconds": 2})",
                                 [&](const std::string& l) { errors.push_back(l); });
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(s.useBanner);
  EXPECT_EQ(s.localNetwork.latencySeconds, 2.0);
  // The rejected "x" leaves the default rate of 1.0.
  EXPECT_EQ(s.localNetwork.fillRate, 1.0);
}

TEST_F(LocalNetworkTest, UnreadableAdsFileIsAnErrorEventAndTheGameRunsOnDefaults) {
  // Stops after the colon, so the text is not a complete JSON document.
  Boot("{\"use_banner\": ");
  EXPECT_EQ(
      Errors(),
      (std::vector<std::string>{"ads.json is not valid JSON; using the default ad settings"}));
  EXPECT_TRUE(ads->m_useBanner);
  EXPECT_TRUE(ads->m_useInterstitial);
  // The manager still initialises and requests ads, so a bad file does not stop the boot.
  EXPECT_TRUE(Logged("Requesting interstitial..."));
}

TEST(AdsSettingsTest, TinyPositiveTimingsAreRefusedAndKeepTheDefault) {
  // A value above 0 but below what the network can take would make a timer that is always due.
  const std::pair<const char*, const char*> keys[] = {
      {"local_banner_refresh_seconds", "1"},     {"local_latency_seconds", "0.01"},
      {"local_close_delay_seconds", "0.1"},      {"time_between_full_screen_ad_show", "0.1"},
      {"time_between_inter_ad_requests", "0.1"}, {"time_between_app_open_ad_requests", "0.1"},
  };
  const AdsSettings defaults;
  for (auto [key, min] : keys) {
    // Neither value is zero as a double, so a plain test for 0 lets them through. 5e-324 is the
    // smallest positive double and would become 0 if narrowed to float.
    for (const char* value : {"1e-20", "5e-324"}) {
      SCOPED_TRACE(std::string(key) + " = " + value);
      std::vector<std::string> errors;
      const AdsSettings s =
          Brackwyn::ParseAdsSettings("{\"" + std::string(key) + "\": " + value + "}",
                                     [&](const std::string& l) { errors.push_back(l); });
      ASSERT_EQ(errors.size(), 1u);
      // Looks for the start of the range text; for local_latency_seconds that is "must be 0 or
      // 0.01".
      EXPECT_NE(errors[0].find(std::string("must be 0 or ") + min), std::string::npos) << errors[0];
      EXPECT_EQ(s.localNetwork.bannerRefreshSeconds, defaults.localNetwork.bannerRefreshSeconds);
      EXPECT_EQ(s.localNetwork.latencySeconds, defaults.localNetwork.latencySeconds);
      EXPECT_EQ(s.localNetwork.closeDelaySeconds, defaults.localNetwork.closeDelaySeconds);
      EXPECT_EQ(s.timeBetweenInterAdRequests, defaults.timeBetweenInterAdRequests);
    }
  }
  // 0 keeps its meaning (no refresh, no wait) and the minimum itself is taken.
  std::vector<std::string> errors;
  const AdsSettings s = Brackwyn::ParseAdsSettings(
      R"({"local_banner_refresh_seconds": 0, "local_latency_seconds": 0.01,
          "time_between_inter_ad_requests": 0})",
      [&](const std::string& l) { errors.push_back(l); });
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.localNetwork.bannerRefreshSeconds, 0.0);
  EXPECT_EQ(s.localNetwork.latencySeconds, 0.01);
}

// Caps the reporting twice: by the number of messages for a file with many problems, and by size
// before any parsing for a huge one.
TEST(AdsSettingsTest, AFileFullOfProblemsListsTheFirstFewAndCountsTheRest) {
  std::string text = "{";
  // Builds "k0": 1, "k1": 1 and so on up to k39, with a comma before each key but the first.
  for (int i = 0; i < 40; ++i) text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 1";
  text += "}";
  std::vector<std::string> errors;
  Brackwyn::ParseAdsSettings(text, [&](const std::string& l) { errors.push_back(l); });
  // Five problems are listed and one line sums up the rest: 40 - 5 = 35.
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0], "ads.json: unknown key 'k0' ignored");
  EXPECT_EQ(errors[5], "ads.json: 35 more problems not listed (40 in all)");

  // Millions of keys never get as far as the parser: the file is over its size cap.
  std::string huge = "{";
  while (huge.size() <= Brackwyn::kAdsSettingsMaxBytes) huge += "\"xxxxxxxx\": 1, ";
  // Closes the object properly, so the size is the only reason left for refusing it.
  huge += "\"y\": 1}";
  errors.clear();
  Brackwyn::ParseAdsSettings(huge, [&](const std::string& l) { errors.push_back(l); });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("is larger than"), std::string::npos);
}

// Bypasses the parser and its checks by filling the settings struct directly, then counts how
// often one banner loads during a simulated minute.
TEST(LocalAdNetworkTimingTest, TinyTimingsHandedInDirectlyCannotSpinTheNetwork) {
  // The network raises what it is given to its minimums, whoever made the settings.
  Brackwyn::LocalAdNetworkSettings settings;
  settings.bannerRefreshSeconds = 1e-20;
  settings.latencySeconds = 1e-300;
  LocalAdNetwork network(settings);
  std::atomic<int> loads{0};
  auto banner = network.CreateBannerView("unit", sdk::AdSize{}, sdk::AdPosition::kBottom);
  banner->OnBannerAdLoaded.Subscribe([&loads] { ++loads; });
  banner->LoadAd(sdk::AdRequest{});
  // 3600 steps of 1/60 s, from 1/60 up to 60.0. The clock is passed in, so no real time is spent.
  for (int frame = 1; frame <= 60 * 60; ++frame) network.OnFrame(frame / 60.0);  // a minute
  // The first answer, then one reload a second at most.
  EXPECT_GE(loads.load(), 1);
  // One first load plus 60 reloads, at one a second for 60 seconds.
  EXPECT_LE(loads.load(), 61);
  banner->Destroy();
}

// Uses a clock so large that adding the refresh time changes nothing: 1e18 + 10 rounds back to
// 1e18, since 10 is less than half of the 128 s step.
TEST(LocalAdNetworkTimingTest, AReloadTooSmallToMoveALargeClockIsStillInTheFuture) {
  // At 1e18 s the clock's step is 128 s: a 10 s reload would land on the clock itself, due again
  // the moment it ran, and the frame would never end.
  Brackwyn::LocalAdNetworkSettings settings;
  settings.latencySeconds = 0.0;
  settings.bannerRefreshSeconds = 10.0;
  LocalAdNetwork network(settings);
  std::atomic<int> loads{0};
  auto banner = network.CreateBannerView("unit", sdk::AdSize{}, sdk::AdPosition::kBottom);
  banner->OnBannerAdLoaded.Subscribe([&loads] { ++loads; });
  banner->LoadAd(sdk::AdRequest{});
  network.OnFrame(1e18);
  // One load and a return from OnFrame show that the reload was not due again within the same
  // frame.
  EXPECT_EQ(loads.load(), 1);
  // 256 is two whole steps at this size, so the sum is exact and the clock really moves on, which
  // makes the reload due.
  network.OnFrame(1e18 + 256);
  EXPECT_EQ(loads.load(), 2);
  banner->Destroy();
}

// Posts 100 tasks more than the queue takes. The surplus is dropped and counted, the accepted ones
// run on Drain(), and the queue then takes new work again.
TEST(MainThreadExecutorBoundTest, AFloodingProducerIsCutOffAndCounted) {
  Brackwyn::MainThreadExecutor executor;
  int ran = 0;
  const size_t posts = Brackwyn::MainThreadExecutor::kMaxPending + 100;
  for (size_t i = 0; i < posts; ++i) executor.Post([&ran] { ++ran; });
  EXPECT_EQ(executor.pending(), Brackwyn::MainThreadExecutor::kMaxPending);
  // Reading the count also sets it back to 0, as the second call shows.
  EXPECT_EQ(executor.TakeDropped(), 100u);
  EXPECT_EQ(executor.TakeDropped(), 0u) << "the count resets";
  executor.Drain();
  EXPECT_EQ(ran, static_cast<int>(Brackwyn::MainThreadExecutor::kMaxPending));
  // The drain has made room, so this task is accepted and brings the total to kMaxPending + 1.
  executor.Post([&ran] { ++ran; });
  executor.Drain();
  EXPECT_EQ(ran, static_cast<int>(Brackwyn::MainThreadExecutor::kMaxPending) + 1);
}

// What may sit in the data folder under a data file's name instead of a plain file.
class HostileAdsFileTest : public LocalNetworkTest,
                           public ::testing::WithParamInterface<const char*> {};

// Puts something other than a small plain file under the settings name before the boot. Whichever
// kind it is, the boot must return, report one error and leave the default settings in force.
TEST_P(HostileAdsFileTest, IsRefusedAtOnceAndTheGameRunsOnDefaults) {
  const std::string kind = GetParam();
  const std::string path = dir / Brackwyn::kAdsSettingsFile;
  if (kind == "pipe") {
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  } else if (kind == "zero") {
    // The link leads to a device that never reaches an end of file, so reading until the end would
    // not finish.
    std::filesystem::create_symlink("/dev/zero", path);
  } else if (kind == "folder") {
    std::filesystem::create_directories(path);
  } else {
    // Well-formed JSON, over the size cap.
    std::string text = "{\"use_banner\": false";
    while (text.size() <= Brackwyn::kAdsSettingsMaxBytes) text += ", \"k\": 1";
    // The file turns the banner off, so the m_useBanner check at the end would notice if the
    // oversized file had been applied after all.
    recess_test::WriteFile(dir / Brackwyn::kAdsSettingsFile, text + "}");
  }
  Boot("");  // would block in open() on the pipe, or read /dev/zero without end
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  // Compares just the beginning with the path, as the rest of the message may differ from kind to
  // kind.
  EXPECT_EQ(errors[0].rfind("cannot read " + path, 0), 0u) << errors[0];
  EXPECT_TRUE(ads->m_useBanner);
}

// The strings select the branch in the test body; "oversized" is the one handled by the final
// else.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileAdsFileTest,
                         ::testing::Values("pipe", "zero", "folder", "oversized"));

}  // namespace
}  // namespace ads_test

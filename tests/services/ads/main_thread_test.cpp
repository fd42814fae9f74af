// SDK callbacks come on threads of the SDK's own; the work they carry must happen on the main
// thread, in order, during the next frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/ads/main_thread_executor.h"
#include "tests/services/ads/ads_fixture.h"

namespace ads_test {
namespace {

using Brackwyn::MainThreadExecutor;

// Four threads post 500 numbered actions each, 2000 in all, while this thread drains. Order is
// promised only within one producer, so each has its own list and nothing is said about how the
// lists interleave.
TEST(MainThreadExecutorTest, ActionsFromManyThreadsRunOnceOnTheMainThreadInEachProducersOrder) {
  MainThreadExecutor executor;
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  // Needs no lock: the actions that write to it run inside Drain, on this thread.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offMain{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        executor.Post([&, t, i] {
          if (!executor.IsMainThread()) ++offMain;
          seen[static_cast<size_t>(t)].push_back(i);
        });
      }
    });
  }
  // Drain returns how many actions it ran, and the loop ends once 2000 have. A lost action would
  // show as a loop that does not end.
  size_t ran = 0;
  // Drain while the producers are still posting, as frames would.
  while (ran < static_cast<size_t>(kThreads * kEach)) ran += executor.Drain();
  for (auto& p : producers) p.join();
  // Nothing may be left over once the count is reached, so no action was queued twice.
  EXPECT_EQ(executor.Drain(), 0u);
  EXPECT_EQ(offMain.load(), 0);
  for (const auto& list : seen) {
    ASSERT_EQ(list.size(), static_cast<size_t>(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], i);
  }
}

TEST(MainThreadExecutorTest, WorkPostedWhileDrainingWaitsForTheNextDrainAndDiscardDropsIt) {
  MainThreadExecutor executor;
  int runs = 0;
  executor.Post([&] {
    ++runs;
    // Posted from inside a running action: Post has to work during a drain, and the new action
    // stays pending instead of extending that drain, so work that reposts itself cannot hold up a
    // frame.
    executor.Post([&] { ++runs; });
  });
  EXPECT_EQ(executor.Drain(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(executor.pending(), 1u);
  EXPECT_EQ(executor.Drain(), 1u);
  EXPECT_EQ(runs, 2);
  executor.Post([&] { ++runs; });
  executor.Discard();
  EXPECT_EQ(executor.Drain(), 0u);
  EXPECT_EQ(runs, 2);
}

class ForeignThreadTest : public AdsTest {};

TEST_F(ForeignThreadTest,
       HandlersRaisedOnAnSdkThreadChangeNothingUntilTheFrameRunsThemOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> eventThreads;
  // The listeners note the thread they run on; they are added before the manager exists, so its
  // start-up events are covered too.
  AdmobAdsManager::OnLogSent.Add([&](const std::string&, AdmobAdsManager::AdLogContext) {
    eventThreads.push_back(std::this_thread::get_id());
  });
  AdmobAdsManager::OnAdStateChanged.Add(
      [&](AdFormat, bool) { eventThreads.push_back(std::this_thread::get_id()); });
  AdmobAdsManager::OnMetricsUpdated.Add(
      [&](AdFormat, int, int, int) { eventThreads.push_back(std::this_thread::get_id()); });

  MakeInitialised([](AdmobAdsManager& m) { m.m_useInterstitial = true; });
  // With delivery on the calling thread the test would pass without proving anything, so the
  // fake's mode is checked first.
  ASSERT_EQ(fake->delivery, FakeMobileAds::Delivery::kOtherThread);
  fake->Fill(*fake->interstitials.at(0));
  // Still set after the fill has been raised: the handler that clears it waits for the frame.
  EXPECT_TRUE(ads->m_interstitialRequested) << "the SDK thread only hands the work over";
  EXPECT_EQ(Metric(AdFormat::INTERSTITIAL, AdMetric::FILL), 0);
  Frame();
  EXPECT_FALSE(ads->m_interstitialRequested);
  EXPECT_EQ(Metric(AdFormat::INTERSTITIAL, AdMetric::FILL), 1);
  ASSERT_FALSE(eventThreads.empty());
  for (auto id : eventThreads) EXPECT_EQ(id, mainThread);
}

TEST_F(ForeignThreadTest, BannerReloadsRaisedConcurrentlyWithFramesAreAllCountedInOrder) {
  MakeInitialised([](AdmobAdsManager& m) { m.m_useBanner = true; });
  ads->ShowBanner();
  auto banner = fake->banners.at(0);
  constexpr int kLoads = 300;
  std::atomic<bool> done{false};
  std::thread sdkThread([&] {
    // Raised straight on the banner from this thread, at the same time as the frames below.
    for (int i = 0; i < kLoads; ++i) banner->OnBannerAdLoaded.Raise();
    done = true;
  });
  while (!done) Frame();
  sdkThread.join();
  // Picks up loads posted after the loop's last drain but before `done` was seen.
  Frame();
  EXPECT_EQ(Metric(AdFormat::BANNER, AdMetric::FILL), kLoads);
  // ShowBanner asked for one ad, and the other loads come without a request. The request count is
  // raised to keep up with the fills, so both end at 300.
  EXPECT_EQ(Metric(AdFormat::BANNER, AdMetric::REQUEST), kLoads) << "balanced after every load";
  EXPECT_EQ(banner->shows, kLoads);
}

}  // namespace
}  // namespace ads_test

// A scripted mobile-ads SDK for the ads manager's tests: it records what the manager asks for
// and answers only when the test says so, either on the test's own thread (synchronous) or on a
// thread of its own that has finished before the call returns (as a store SDK would call back).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/sdk/mobile_ads.h"

namespace ads_test {

// Records the calls made on one banner view. It never answers by itself: a test raises the
// inherited events through FakeMobileAds.
class FakeBanner : public sdk::BannerView {
 public:
  FakeBanner(std::string unit, sdk::AdSize s, sdk::AdPosition p)
      : adUnitId(std::move(unit)), size(s), position(p) {}
  void LoadAd(const sdk::AdRequest& request) override { requests.push_back(request); }
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
  // Drops the handlers as well, so an event raised on a destroyed view no longer reaches the
  // manager.
  void Destroy() override {
    destroyed = true;
    OnBannerAdLoaded.Clear();
    OnBannerAdLoadFailed.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
    OnAdPaid.Clear();
  }
  // Passes the height of the requested size through as it is, with no scaling by screen density.
  float GetHeightInPixels() const override { return static_cast<float>(size.height); }

  const std::string adUnitId;
  const sdk::AdSize size;
  const sdk::AdPosition position;
  std::vector<sdk::AdRequest> requests;
  int shows = 0;
  int hides = 0;
  bool destroyed = false;
};

/// The test side of a full-screen ad: loaded flag, shows and destruction are recorded.
template <class Base>
class FakeFullScreen : public Base {
 public:
  // True only between a fill and the destruction; a test can also clear the loaded flag to make
  // the ad unusable, as after a close.
  bool CanShowAd() const override { return loaded && !destroyed; }
  // The events belong to a base that depends on the template parameter, so they must be named
  // through this->. Each one listed has to exist in every Base the template is used with.
  void Destroy() override {
    destroyed = true;
    this->OnAdFullScreenContentOpened.Clear();
    this->OnAdFullScreenContentClosed.Clear();
    this->OnAdFullScreenContentFailed.Clear();
    this->OnAdImpressionRecorded.Clear();
    this->OnAdPaid.Clear();
  }
  std::string adUnitId;
  // Atomic, because handlers on the SDK thread may read the flags as well as the test's thread.
  std::atomic<bool> loaded{false};
  std::atomic<bool> destroyed{false};
  int shows = 0;
};

// LoadAd only notes the request. The ad becomes showable when the test calls Fill, or stays
// unusable after Fail.
class FakeInterstitial : public FakeFullScreen<sdk::InterstitialAd> {
 public:
  void LoadAd(const sdk::AdRequest& request) override { requests.push_back(request); }
  void Show() override { ++shows; }
  std::vector<sdk::AdRequest> requests;
};

class FakeRewarded : public FakeFullScreen<sdk::RewardedAd> {
 public:
  void LoadAd(const sdk::AdRequest& request) override { requests.push_back(request); }
  void Show() override { ++shows; }
  std::vector<sdk::AdRequest> requests;
};

// Has no LoadAd: this format is requested through FakeMobileAds and exists only once that load has
// been filled.
class FakeRewardedInterstitial : public FakeFullScreen<sdk::RewardedInterstitialAd> {
 public:
  void Show(std::function<void(sdk::Reward)> reward) override {
    ++shows;
    // Kept so that the test can grant the reward later, at the point of the presentation it
    // chooses. Empty until Show has run.
    onReward = std::move(reward);
  }
  std::function<void(sdk::Reward)> onReward;
};

class FakeAppOpen : public FakeFullScreen<sdk::AppOpenAd> {
 public:
  void Show() override { ++shows; }
};

/// A load answered through a completion callback (rewarded interstitial, app-open).
template <class Ad>
struct CompletionLoad {
  std::string adUnitId;
  sdk::AdRequest request;
  // The default stands for formats whose load call names no orientation; the app-open load
  // overwrites it.
  sdk::ScreenOrientation orientation = sdk::ScreenOrientation::kPortrait;
  // Called with an ad and no error, or with a null ad and an error.
  sdk::LoadCompletion<Ad> completion;
};

// Stores what the manager asks for and leaves each answer to the test. It shares ownership of the
// ads it hands out, so a test can still inspect one that the manager has destroyed and released.
class FakeMobileAds : public sdk::MobileAds {
 public:
  // Both ways finish before the answering call returns, so tests need no waiting; they differ only
  // in the thread the manager's callback runs on.
  enum class Delivery { kSynchronous, kOtherThread };

  /// How the test's answers reach the manager.
  Delivery delivery = Delivery::kOtherThread;
  std::string version = "fake-1.2.3";

  // ---- what the manager asked for ----------------------------------------------------------
  std::optional<sdk::RequestConfiguration> configuration;
  // Empty means the manager never made the call, which differs from a call with false.
  std::optional<bool> pauseOnBackground;
  // Set by Initialize, so the manager's start frame must have run before CompleteInit may call it.
  std::function<void(const sdk::InitializationStatus&)> initCallback;
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
  std::vector<std::shared_ptr<FakeRewarded>> rewardeds;
  std::vector<CompletionLoad<sdk::RewardedInterstitialAd>> rewardedInterstitialLoads;
  std::vector<CompletionLoad<sdk::AppOpenAd>> appOpenLoads;
  /// Ads handed out through completion callbacks, in order.
  std::vector<std::shared_ptr<FakeRewardedInterstitial>> rewardedInterstitials;
  std::vector<std::shared_ptr<FakeAppOpen>> appOpens;

  void SetRequestConfiguration(const sdk::RequestConfiguration& c) override { configuration = c; }
  void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
  // Holds the callback back instead of calling it, which lets a test stay in the state before
  // initialisation for as long as it likes.
  void Initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) override {
    initCallback = std::move(onComplete);
  }
  std::string GetVersion() const override { return version; }
  // Keeps the requested width and adds a fixed height, so a test can tell which width was asked
  // for.
  sdk::AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const override {
    return {width, 62, sdk::AdSize::Type::kAnchoredAdaptive};
  }
  std::shared_ptr<sdk::BannerView> CreateBannerView(const std::string& unit, sdk::AdSize size,
                                                    sdk::AdPosition position) override {
    banners.push_back(std::make_shared<FakeBanner>(unit, size, position));
    return banners.back();
  }
  std::shared_ptr<sdk::InterstitialAd> CreateInterstitialAd(const std::string& unit) override {
    auto ad = std::make_shared<FakeInterstitial>();
    ad->adUnitId = unit;
    interstitials.push_back(ad);
    return ad;
  }
  std::shared_ptr<sdk::RewardedAd> CreateRewardedAd(const std::string& unit) override {
    auto ad = std::make_shared<FakeRewarded>();
    ad->adUnitId = unit;
    rewardeds.push_back(ad);
    return ad;
  }
  void LoadRewardedInterstitialAd(const std::string& unit, const sdk::AdRequest& request,
                                  sdk::LoadCompletion<sdk::RewardedInterstitialAd> done) override {
    rewardedInterstitialLoads.push_back(
        {unit, request, sdk::ScreenOrientation::kPortrait, std::move(done)});
  }
  void LoadAppOpenAd(const std::string& unit, sdk::ScreenOrientation orientation,
                     const sdk::AdRequest& request,
                     sdk::LoadCompletion<sdk::AppOpenAd> done) override {
    // The orientation is recorded here because the manager chooses it for this format.
    appOpenLoads.push_back({unit, request, orientation, std::move(done)});
  }

  // ---- answers (each reaches the manager per `delivery`) --------------------------------------
  void Deliver(const std::function<void()>& fn) const {
    if (delivery == Delivery::kSynchronous) return fn();
    // Joining orders the two threads: what the callback wrote can be read by the test afterwards
    // without a lock.
    std::thread sdkThread(fn);
    sdkThread.join();
  }
  // The argument types are deduced from the event and from the values, and both must agree.
  // Capturing the event by reference is enough because Deliver has finished before this returns.
  template <class... Args>
  void Raise(sdk::AdEvent<Args...>& event, Args... args) const {
    Deliver([&event, args...] { event.Raise(args...); });
  }
  void CompleteInit() const {
    Deliver([this] { initCallback(sdk::InitializationStatus{}); });
  }
  void LoadBanner(FakeBanner& banner) const { Raise(banner.OnBannerAdLoaded); }
  template <class Ad>
  void Fill(Ad& ad) const {
    // Set before the event, so that a handler asking CanShowAd() already gets true.
    ad.loaded = true;
    Raise(ad.OnAdLoaded);
  }
  template <class Ad>
  void Fail(Ad& ad, const std::string& message = "No fill.") const {
    // Leaves the loaded flag alone; it is false unless an earlier Fill set it.
    Raise(ad.OnAdFailedToLoad, sdk::AdError{3, message});
  }
  /// Answers the last rewarded-interstitial load with an ad (returned) or an error.
  std::shared_ptr<FakeRewardedInterstitial> FillRewardedInterstitial() {
    auto ad = std::make_shared<FakeRewardedInterstitial>();
    ad->loaded = true;
    rewardedInterstitials.push_back(ad);
    // Needs at least one recorded load, as back() on an empty vector is undefined. The completion
    // is copied because the manager may request again from within it, which could move the
    // vector's elements.
    auto done = rewardedInterstitialLoads.back().completion;
    Deliver([done, ad] { done(ad, std::nullopt); });
    return ad;
  }
  void FailRewardedInterstitial(const std::string& message = "No fill.") const {
    // No ad object is created on this path, so the list of handed-out ads does not grow.
    auto done = rewardedInterstitialLoads.back().completion;
    Deliver([done, message] { done(nullptr, sdk::AdError{3, message}); });
  }
  std::shared_ptr<FakeAppOpen> FillAppOpen() {
    auto ad = std::make_shared<FakeAppOpen>();
    ad->loaded = true;
    appOpens.push_back(ad);
    // Answers the latest load only; earlier entries stay in the list for the request checks.
    auto done = appOpenLoads.back().completion;
    Deliver([done, ad] { done(ad, std::nullopt); });
    return ad;
  }
  void FailAppOpen(const std::string& message = "No fill.") const {
    auto done = appOpenLoads.back().completion;
    Deliver([done, message] { done(nullptr, sdk::AdError{3, message}); });
  }
};

}  // namespace ads_test

// The mobile advertising SDK as the game sees it: initialisation, request configuration, ad
// requests, banner views and the four full-screen formats. The ads manager talks only to this
// interface; the local ad network (services/ads/local_ad_network.h) is the default
// implementation, and an adapter to a store SDK can take its place.
//
// Threads: every operation here is called on the main thread. Every callback and event may
// arrive on a thread of the SDK's own, so a handler must only hand work to the main thread
// (services/ads/main_thread_executor.h) and must not call back into the object that raised it.
// After an ad object's Destroy() returns, none of its events runs or will run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

/// One event of an ad object: the SDK raises it (on any thread), the app subscribes to it.
/// Raising holds a lock, so Clear() returns only once no handler is running.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; it lives until Clear() (the ad object's Destroy()).
  void Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
  }
  /// Calls every handler in subscription order on the calling thread.
  void Raise(Args... args) {
    std::lock_guard lock(mutex_);
    for (auto& h : handlers_) h(args...);
  }
  /// Drops every handler; waits for a Raise in progress on another thread.
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  bool HasHandlers() const {
    std::lock_guard lock(mutex_);
    return !handlers_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

/// The child-directed tag of the global request configuration.
enum class TagForChildDirectedTreatment : int32_t { kUnspecified = -1, kFalse = 0, kTrue = 1 };

struct RequestConfiguration {
  TagForChildDirectedTreatment tagForChildDirectedTreatment =
      TagForChildDirectedTreatment::kUnspecified;
};

/// Where a banner view is anchored on the screen.
enum class AdPosition : int32_t {
  kTop,
  kBottom,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
  kCenter
};

enum class ScreenOrientation : int32_t {
  kPortrait,
  kPortraitUpsideDown,
  kLandscapeLeft,
  kLandscapeRight
};

/// A banner size in density-independent points (160 points = 1 inch).
struct AdSize {
  enum class Type { kStandard, kAnchoredAdaptive };
  /// Width marker: the full width of the screen.
  static constexpr int kFullWidth = -1;

  int width = 320;
  int height = 50;
  Type type = Type::kStandard;

  /// The standard phone banner, 320 × 50.
  static AdSize Banner() { return {320, 50, Type::kStandard}; }
  /// The tablet leaderboard, 728 × 90.
  static AdSize Leaderboard() { return {728, 90, Type::kStandard}; }
  bool operator==(const AdSize&) const = default;
};

/// An ad request; `extras` are network-specific key/value pairs ("npa" = "1": non-personalised).
struct AdRequest {
  std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddExtra(std::string key, std::string value) {
    request_.extras[std::move(key)] = std::move(value);
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

/// Why a load or a show failed. `message` is the text the app logs.
struct AdError {
  int code = 0;
  std::string message;
};

/// What an impression earned (paid events).
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

/// What the user earned by watching a rewarded ad.
struct Reward {
  std::string type;
  double amount = 0.0;
};

/// Handed to the initialisation callback; the ads manager does not read it.
struct InitializationStatus {
  std::map<std::string, bool> adapterReady;
};

// ---- ad objects ----------------------------------------------------------------------------

/// A banner view: created with its size and anchor, then loaded; it may reload on its own
/// (each reload raises OnBannerAdLoaded or OnBannerAdLoadFailed again).
class BannerView {
 public:
  virtual ~BannerView() = default;
  /// Starts loading an ad; the answer arrives through the load events.
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Puts the view on screen once it holds an ad; Hide takes it off without destroying it.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  /// Releases the view; no event runs after this returns.
  virtual void Destroy() = 0;
  /// Height of the view on screen, pixels.
  virtual float GetHeightInPixels() const = 0;

  AdEvent<> OnBannerAdLoaded;
  AdEvent<AdError> OnBannerAdLoadFailed;
  AdEvent<> OnAdFullScreenContentOpened;  // the user tapped the banner ("opening")
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<AdValue> OnAdPaid;
};

/// What every full-screen ad raises while it is shown.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  /// True while the ad holds content that Show() can present.
  virtual bool CanShowAd() const = 0;
  /// Releases the ad; no event runs after this returns.
  virtual void Destroy() = 0;

  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<AdError> OnAdFullScreenContentFailed;  // failed to present
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<AdValue> OnAdPaid;
};

/// Created empty, then loaded; answers through its load events.
class InterstitialAd : public FullScreenAd {
 public:
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Presents the ad; answers through the full-screen events.
  virtual void Show() = 0;
  bool IsLoaded() const { return CanShowAd(); }

  AdEvent<> OnAdLoaded;
  AdEvent<AdError> OnAdFailedToLoad;
};

class RewardedAd : public FullScreenAd {
 public:
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  bool IsLoaded() const { return CanShowAd(); }

  AdEvent<> OnAdLoaded;
  AdEvent<AdError> OnAdFailedToLoad;
  AdEvent<Reward> OnUserEarnedReward;
};

/// Delivered by LoadRewardedInterstitialAd's completion callback.
class RewardedInterstitialAd : public FullScreenAd {
 public:
  /// Presents the ad; `onReward` runs (on an SDK thread) when the user earns the reward.
  virtual void Show(std::function<void(Reward)> onReward) = 0;
};

/// Delivered by LoadAppOpenAd's completion callback.
class AppOpenAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

/// Exactly one of the two is set.
template <class Ad>
using LoadCompletion = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

// ---- the SDK --------------------------------------------------------------------------------

class MobileAds {
 public:
  virtual ~MobileAds() = default;

  /// Applies to every later request.
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  /// iOS: pause the app while a full-screen ad is on screen.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  /// Starts the SDK; `onComplete` runs once, possibly on another thread.
  virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  virtual std::string GetVersion() const = 0;

  /// The anchored adaptive banner size for the current orientation; `width` in points or
  /// AdSize::kFullWidth.
  virtual AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const = 0;

  /// New ad objects, owned by the caller (shared with the SDK while it still raises events).
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
  virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                          LoadCompletion<RewardedInterstitialAd> onComplete) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                             const AdRequest& request, LoadCompletion<AppOpenAd> onComplete) = 0;

  /// Called by the app once per frame on the main thread with its real time in seconds. An
  /// SDK on its own clock ignores it; the local ad network runs its timed queue on it.
  virtual void OnFrame(double realtimeSeconds) { (void)realtimeSeconds; }
};

}  // namespace sdk

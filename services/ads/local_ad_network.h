// The local ad network: the game's default mobile-ads SDK. It serves house ads (the game's own
// minigames and the challenge ladder) with a configurable fill rate and load latency, and keeps
// the state of what an ad would put on screen, which the UI polls and draws.
//
// Threads: one worker thread runs a timed queue and raises every callback and event on itself,
// as a store SDK would on its own threads. The queue's clock is the app's real time, handed in
// by OnFrame once per frame; OnFrame lets the worker run every task that is due and waits for it,
// so answers arrive at the same frame on every run and a headless run stays a pure function of
// its script. Handlers must not call back into the network (they post to the main thread).
// Destroying the network stops the worker and drops what is still queued.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "services/ads/house_ads.h"
#include "services/sdk/mobile_ads.h"

namespace Brackwyn {

struct LocalAdNetworkSettings {
  /// Smallest non-zero latency, close delay and banner refresh the network takes; a smaller
  /// positive value is raised to it (ads.json refuses them outright).
  static constexpr double kMinLatencySeconds = 0.01;
  static constexpr double kMinCloseDelaySeconds = 0.1;
  static constexpr double kMinBannerRefreshSeconds = 1.0;

  /// Share of loads that are filled, 0..1.
  double fillRate = 1.0;
  /// Seconds of real time from a load to its answer, >= 0.
  double latencySeconds = 0.5;
  /// Seconds of real time a full-screen ad stays up before its close button appears, >= 0.
  double closeDelaySeconds = 2.0;
  /// Seconds of real time between a banner view's own reloads; 0 = it never reloads.
  double bannerRefreshSeconds = 60.0;
  /// Seed of the fill decisions. The network keeps its own generator so that ad traffic never
  /// moves the game's random sequence.
  uint64_t seed = 1;
  /// The house ads served, in rotation order; static storage. Empty: the ladder's ad alone.
  std::span<const HouseAd> houseAds;
};

/// What a full-screen ad is.
enum class LocalAdKind { kNone, kInterstitial, kRewarded, kRewardedInterstitial, kAppOpen };

/// What the ads put on screen right now; a copy, so the UI may keep it for the frame.
struct LocalAdDisplayState {
  struct Banner {
    bool visible = false;
    sdk::AdPosition anchor = sdk::AdPosition::kBottom;
    /// Size in points, as created.
    sdk::AdSize size;
    /// The banner's height as a fraction of the screen height (the ads manager's
    /// GetBannerHeight(); filled in by LocalAdDisplay, 0 straight from the network).
    float heightFraction = 0.0f;
    /// The house ad on it; null while not visible. Static storage.
    const HouseAd* ad = nullptr;
  };
  struct FullScreen {
    bool visible = false;
    LocalAdKind format = LocalAdKind::kNone;
    const HouseAd* ad = nullptr;
    /// Real seconds (the app's clock) at which the ad came up and at which its close button
    /// appears.
    double shownAtSeconds = 0.0;
    double closeAvailableAtSeconds = 0.0;
    /// The close button can be pressed now.
    bool closeAvailable = false;
  };
  Banner banner;
  FullScreen fullScreen;
};

/// Impressions the network has recorded since it was made: a full-screen ad counts when it comes
/// on screen, a banner each time a newly loaded ad on it is first on screen.
struct LocalAdImpressions {
  int banner = 0;
  int interstitial = 0;
  int rewarded = 0;
  int rewardedInterstitial = 0;
  int appOpen = 0;
  bool operator==(const LocalAdImpressions&) const = default;
};

class LocalAdNetwork : public sdk::MobileAds {
 public:
  explicit LocalAdNetwork(LocalAdNetworkSettings settings = {});
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void SetRequestConfiguration(const sdk::RequestConfiguration& configuration) override;
  void SetiOSAppPauseOnBackground(bool pause) override;
  void Initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) override;
  std::string GetVersion() const override;
  sdk::AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const override;
  std::shared_ptr<sdk::BannerView> CreateBannerView(const std::string& adUnitId, sdk::AdSize size,
                                                    sdk::AdPosition position) override;
  std::shared_ptr<sdk::InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
  std::shared_ptr<sdk::RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
  void LoadRewardedInterstitialAd(
      const std::string& adUnitId, const sdk::AdRequest& request,
      sdk::LoadCompletion<sdk::RewardedInterstitialAd> onComplete) override;
  void LoadAppOpenAd(const std::string& adUnitId, sdk::ScreenOrientation orientation,
                     const sdk::AdRequest& request,
                     sdk::LoadCompletion<sdk::AppOpenAd> onComplete) override;
  /// Advances the queue's clock to `realtimeSeconds` and runs, on the worker, every task due by
  /// then (also those that due tasks schedule for the same moment); returns when they are done.
  void OnFrame(double realtimeSeconds) override;

  /// The screen banners are laid out on: pixels and dots per inch. Main thread.
  void SetScreen(int widthPixels, int heightPixels, float dpi);
  /// What is on screen now. Safe from any thread.
  LocalAdDisplayState display() const;
  /// Presses the full-screen ad's close button: the ad leaves the screen at once and its closed
  /// event follows at the next frame. False, and nothing happens, when no full-screen ad is up
  /// or its close button has not appeared yet. Main thread.
  bool CloseFullScreenAd();
  /// What has been on screen so far. Safe from any thread.
  LocalAdImpressions impressions() const;
  /// The last request configuration handed in (for overlays and tests).
  sdk::RequestConfiguration requestConfiguration() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace Brackwyn

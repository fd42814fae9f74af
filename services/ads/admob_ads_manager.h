// AdmobAdsManager: the one component through which the game uses the mobile advertising SDK. It
// requests a banner, an interstitial, a rewarded ad, a rewarded interstitial and an app-open ad
// from the SDK (services/sdk/mobile_ads.h), keeps one loaded ad per format, shows one when the
// game asks and the format's guards allow it, and paces full-screen ads. It knows nothing of the
// minigames.
//
// Threads: every public operation runs on the main thread. SDK callbacks arrive on SDK threads;
// each handler only posts its work to the manager's MainThreadExecutor, which Update drains at
// the start of every frame, so all state changes and every event happen on the main thread.
//
// Every line of the log channel (Log) is raised through OnLogSent and written to the event log
// as an `ad` event {"context": <AdLogContext name>, "text": ...}.
//
// The app-open start-up screen reads m_useAppOpenAd, m_appOpenAdFrequency and
// m_checkForAppOpenAdAtStartup (and clears the last), calls IsAppOpenAdLoaded() and
// ShowAppOpenAd(), and subscribes OnAppOpenAdLoaded and OnAppOpenAdClosed. ShowAppOpenAd() has no
// result: right after the call, m_appOpenShowing tells whether the show started; it turns false
// again without OnAppOpenAdClosed when the ad fails to present, so a screen waiting for the close
// hides itself once m_appOpenShowing is false.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "services/ads/callback_list.h"
#include "services/ads/main_thread_executor.h"
#include "services/sdk/mobile_ads.h"

namespace Brackwyn {

class AdmobAdsManager : public engine::Component {
 public:
  enum class AdFormat : int32_t {
    BANNER = 0,
    INTERSTITIAL = 1,
    REWARDED = 2,
    REWARDED_INTERSTITIAL = 3,
    APP_OPEN_AD = 4
  };
  enum class AdLogContext : int32_t {
    GENERAL = 0,
    BANNER = 1,
    INTERSTITIAL = 2,
    REWARDED = 3,
    REWARDED_INTERSTITIAL = 4,
    APP_OPEN_AD = 5
  };
  enum class BannerSize : int32_t { STANDARD = 0, ADAPTIVE = 1 };
  enum class AdMetric : int32_t { REQUEST = 0, FILL = 1, NOFILL = 2 };

  // ---- public events (class-wide; raised on the main thread) ---------------------------------
  using LogSent = std::function<void(const std::string& log, AdLogContext context)>;
  using InterstitialClosed = std::function<void()>;
  using RewardEarned = std::function<void()>;
  using RewardedLoaded = std::function<void()>;
  using RewardedInterstitialLoaded = std::function<void()>;
  using AdStateChanged = std::function<void(AdFormat format, bool isLoaded)>;
  using MetricsUpdated = std::function<void(AdFormat format, int requests, int fills, int noFills)>;
  using AppOpenAdLoaded = std::function<void()>;
  using AppOpenAdClosed = std::function<void()>;

  static inline CallbackList<LogSent> OnLogSent;
  static inline CallbackList<InterstitialClosed> OnInterstitialClosed;
  static inline CallbackList<RewardEarned> OnRewardEarned;
  static inline CallbackList<RewardedLoaded> OnRewardedLoaded;
  static inline CallbackList<RewardedInterstitialLoaded> OnRewardedInterstitialLoaded;
  static inline CallbackList<AdStateChanged> OnAdStateChanged;
  static inline CallbackList<MetricsUpdated> OnMetricsUpdated;
  static inline CallbackList<AppOpenAdLoaded> OnAppOpenAdLoaded;
  static inline CallbackList<AppOpenAdClosed> OnAppOpenAdClosed;

 private:
  static inline AdmobAdsManager* instance_ = nullptr;

 public:
  /// The single manager, or null; read-only. Valid while its object lives.
  static inline AdmobAdsManager* const& Instance = instance_;

  // ---- class-wide ad-unit identifiers, chosen once at start-up -------------------------------
  static inline std::string m_interstitialID;
  static inline std::string m_bannerID;
  static inline std::string m_rewardedID;
  static inline std::string m_rewardedInterstitialID;
  static inline std::string m_appOpenAdID;

  // The ad network's published sample units: they always serve test ads.
  static constexpr const char* m_testAndroidInterstitialID =
      "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* m_testAndroidBannerID = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* m_testAndroidRewardedID = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* m_testAndroidRewardedInterstitialID =
      "ca-app-pub-3940256099942544/5354046379";
  static constexpr const char* m_testAndroidAppOpenAdID = "ca-app-pub-3940256099942544/9257395921";
  static constexpr const char* m_testiOSInterstitialID = "ca-app-pub-3940256099942544/4411468910";
  static constexpr const char* m_testiOSBannerID = "ca-app-pub-3940256099942544/2934735716";
  static constexpr const char* m_testiOSRewardedID = "ca-app-pub-3940256099942544/1712485313";
  static constexpr const char* m_testiOSRewardedInterstitialID =
      "ca-app-pub-3940256099942544/6978759866";
  static constexpr const char* m_testiOSAppOpenAdID = "ca-app-pub-3940256099942544/5575463023";

  /// Hours after its load at which an app-open ad no longer counts as loaded.
  static constexpr int kAppOpenAdLifetimeHours = 4;

  /// `ads` is the SDK to use (owned); null makes a LocalAdNetwork with its default settings at
  /// start-up.
  explicit AdmobAdsManager(std::unique_ptr<sdk::MobileAds> ads = nullptr);
  ~AdmobAdsManager() override;

  // ---- scene values and state, in declaration order -------------------------------------------
  // Times are seconds of app time (the engine's scaled time since start).
  bool m_testMode = false;
  bool m_AutoRequest = true;
  /// -1 unspecified, 0 not child-directed, 1 child-directed.
  int m_tagForChildDirectedTreatment = -1;
  /// Overwritten at start-up: false (tag 1) makes every request non-personalised.
  bool m_canCollectDataGDPR = true;
  float m_timeBetweenFullScreenAdShow = 30.0f;
  /// Close of the last interstitial, rewarded or rewarded interstitial; minus the interval at
  /// start-up.
  float m_lastTimeFullScreenAdShown = -30.0f;
  bool m_useBanner = false;
  bool m_useInterstitial = false;
  bool m_useRewarded = false;
  bool m_useRewardedInterstitial = false;
  bool m_useAppOpenAd = false;
  sdk::AdPosition m_bannerPosition = sdk::AdPosition::kBottom;
  BannerSize m_bannerSize = BannerSize::ADAPTIVE;
  bool m_isBannerLoaded = false;
  bool m_showBanner = false;
  bool m_isBannerSystemRunning = false;
  float m_timeBetweenInterAdRequests = 20.0f;
  float m_lastTimeInterAdRequested = -20.0f;
  bool m_interstitialRequested = false;
  bool m_interstitialShowing = false;
  float m_timeBetweenRewardedAdRequests = 1.0f;
  float m_lastTimeRewardedAdRequested = -1.0f;
  bool m_rewardedRequested = false;
  bool m_rewardedShowing = false;
  float m_timeBetweenRewardedInterstitialAdRequests = 1.0f;
  float m_lastTimeRewardedInterstitialAdRequested = -1.0f;
  bool m_rewardedInterstitialRequested = false;
  bool m_rewardedInterstitialShowing = false;
  sdk::ScreenOrientation m_appOpenAdOrientation = sdk::ScreenOrientation::kPortrait;
  /// At least 1: an app-open ad is due at start-up on every N-th opening of the app.
  int m_appOpenAdFrequency = 2;
  float m_timeBetweenAppOpenAdRequests = 1.0f;
  bool m_appOpenShowing = false;
  float m_lastTimeAppOpenAdRequested = -1.0f;
  bool m_appOpenAdRequested = false;
  bool m_isShowingAppOpenAd = false;
  /// UTC time at which the held app-open ad finished loading; none before the first load.
  std::optional<std::chrono::system_clock::time_point> m_appOpenAdLoadTime;
  bool m_appPausedInternally = false;
  bool m_isSDKInitialized = false;
  std::string m_androidInterstitialID;
  std::string m_androidBannerID;
  std::string m_androidRewardedID;
  std::string m_androidRewardedInterstitialID;
  std::string m_androidAppOpenAdID;
  std::string m_iOSInterstitialID;
  std::string m_iOSBannerID;
  std::string m_iOSRewardedID;
  std::string m_iOSRewardedInterstitialID;
  std::string m_iOSAppOpenAdID;
  std::shared_ptr<sdk::BannerView> m_bannerAd;
  std::shared_ptr<sdk::InterstitialAd> m_interstitialAd;
  std::shared_ptr<sdk::RewardedAd> m_rewardedAd;
  std::shared_ptr<sdk::RewardedInterstitialAd> m_rewardedInterstitialAd;
  std::shared_ptr<sdk::AppOpenAd> m_appOpenAd;

 private:
  /// Request/fill/no-fill counters of one format. They only grow; the request count is raised
  /// after every increment so that it never falls below the number of answers.
  class Metrics {
   public:
    void AddMetric(AdMetric metric);
    int GetValue(AdMetric metric) const { return m_values[static_cast<size_t>(metric)]; }

   private:
    std::array<int32_t, 3> m_values{};
  };

 public:
  /// One per AdFormat, indexed by its value.
  std::array<Metrics, 5> m_metrics;
  bool m_appJustLaunchedPause = true;
  /// Read and cleared by the app-open start-up screen; cleared by ShowAppOpenAd.
  bool m_checkForAppOpenAdAtStartup = true;
  /// Set while the start-up (splash and loading screen) has not handed over to the app proper:
  /// the loading screen alone decides whether an app-open ad comes then, so a return to the app
  /// shows none (it would cover the menu as it loads, and skip the opening's count).
  bool m_startUpInProgress = false;

  /// Where UTC "now" comes from for the app-open expiry (tests move it on by hours).
  std::function<std::chrono::system_clock::time_point()> utcClock = [] {
    return std::chrono::system_clock::now();
  };

  // ---- public operations (main thread) ------------------------------------------------------
  /// Marks the next return to the app as caused by the game itself (store page, rating flow,
  /// ranking panel, a full-screen ad): it swallows one app-open show.
  void SetAppPausedInternally();
  bool IsSDKInitialized() const { return m_isSDKInitialized; }
  bool ShouldShowBanner() const { return m_showBanner; }
  bool IsAutoRequestEnabled() const { return m_AutoRequest; }
  /// The use flag of `adFormat`; a value outside INTERSTITIAL..APP_OPEN_AD answers m_useBanner.
  bool IsUsingAdFormat(AdFormat adFormat) const;
  /// Asks for the banner: requested once the SDK is up, shown once loaded.
  void ShowBanner();
  /// Same as DestroyBanner().
  void HideBanner();
  /// Takes the banner away; the next ShowBanner() builds and loads a new view.
  void DestroyBanner();
  /// The banner's height as a fraction of the screen height (0..1).
  float GetBannerHeight() const;
  /// True exactly when ShowInterstitialAd() would show now. Logs nothing.
  bool WillInterstitialBeShown() const;
  void ShowInterstitialAd();
  bool IsRewardedAdLoaded() const;
  void ShowRewarded();
  bool IsRewardedInterstitialAdLoaded() const;
  void ShowRewardedInterstitial();
  int GetAppOpenAdFrequency() const { return m_appOpenAdFrequency; }
  /// An app-open ad is held and loaded less than kAppOpenAdLifetimeHours ago (UTC clock).
  bool IsAppOpenAdLoaded() const;
  void ShowAppOpenAd();

  /// Current counter of `format` (read-only view of m_metrics, for overlays and tests).
  int GetMetricValue(AdFormat format, AdMetric metric) const;
  /// The SDK the manager talks to: the one handed in, or the local network made at start-up;
  /// null after OnDestroy.
  sdk::MobileAds* sdkInterface() const { return ads_.get(); }
  /// Member name of a log context ("GENERAL", "BANNER", ...), as written in `ad` events.
  static const char* ContextName(AdLogContext context);

  // ---- engine hooks -----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  // Internal operations.
  void InitGoogleMobileAdsSDK();
  bool IsTablet() const;
  sdk::AdRequest RequestBuilder() const;
  sdk::AdSize GetBannerSize() const;
  void RequestBanner();
  void RequestInterstitial();
  bool IsInterstitialAdLoaded() const;
  void RequestRewardedAd();
  void RequestRewardedInterstitialAd();
  void RequestAppOpenAd();
  void RequestLoop();

  void Log(const std::string& text, AdLogContext context);
  void AddMetric(AdFormat format, AdMetric metric);
  float Now() const;
  void ReleaseAds();

  // SDK handlers: called on SDK threads; each only posts its work to the executor.
  void HandleInitCompleteAction(const sdk::InitializationStatus& initstatus);
  void BannerHandleOnLoaded();
  void BannerHandleOnFailedToLoad(sdk::AdError error);
  void BannerHandleOnOpening();
  void BannerHandleOnClosed();
  void BannerHandleOnPaid(sdk::AdValue value);
  void InterstitialHandleOnLoaded();
  void InterstitialHandleOnFailedToLoad(sdk::AdError error);
  void InterstitialHandleOnOpening();
  void InterstitialHandleOnFailedToShow(sdk::AdError error);
  void InterstitialHandleOnImpression();
  void InterstitialHandleOnClosed();
  void InterstitialHandleOnPaid(sdk::AdValue value);
  void RewardedHandleOnLoaded();
  void RewardedHandleOnFailedToLoad(sdk::AdError error);
  void RewardedHandleOnOpening();
  void RewardedHandleOnFailedToShow(sdk::AdError error);
  void RewardedHandleOnImpression();
  void RewardedHandleOnClosed();
  void RewardedHandleOnPaid(sdk::AdValue value);
  void RewardedHandleUserEarnedReward(sdk::Reward reward);
  void RewardedInterstitialHandleOnRequestResult(std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                                 std::optional<sdk::AdError> error);
  void RewardedInterstitialHandleOnOpening();
  void RewardedInterstitialHandleOnFailedToShow(sdk::AdError error);
  void RewardedInterstitialHandleOnImpression();
  void RewardedInterstitialHandleOnDismissEvent();
  void RewardedInterstitialHandleOnPaid(sdk::AdValue value);
  void RewardedInterstitialHandleUserEarnedReward(sdk::Reward reward);
  void AppOpenAdHandleOnRequestResult(std::shared_ptr<sdk::AppOpenAd> ad,
                                      std::optional<sdk::AdError> error);
  void AppOpenAdHandleOnOpening();
  void AppOpenAdHandleOnFailedToShow(sdk::AdError error);
  void AppOpenAdHandleOnImpression();
  void AppOpenAdHandleOnDismissEvent();
  void AppOpenAdHandleOnPaid(sdk::AdValue value);

  std::unique_ptr<sdk::MobileAds> ads_;
  MainThreadExecutor executor_;
  bool isInstance_ = false;
};

}  // namespace Brackwyn

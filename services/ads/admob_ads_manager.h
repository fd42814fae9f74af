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
// Each format's state is one record (FormatRecord) and each format's names, log lines and rules
// one row of a table (FormatInfo), so the full-screen formats share one set of requests, shows
// and SDK handlers; the described per-format field names are views of those records.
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
 private:
  static inline std::array<std::string, 5> adUnitIDs_;  // indexed by AdFormat

 public:
  static inline std::string& m_bannerID = adUnitIDs_[0];
  static inline std::string& m_interstitialID = adUnitIDs_[1];
  static inline std::string& m_rewardedID = adUnitIDs_[2];
  static inline std::string& m_rewardedInterstitialID = adUnitIDs_[3];
  static inline std::string& m_appOpenAdID = adUnitIDs_[4];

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

 private:
  /// What tells one ad format from another: its names, the log lines of its request and show
  /// operations, and the few rules in which its handlers differ. One constant row per format
  /// (the .cpp's format table); a null text is a guard the format does not have.
  struct FormatInfo {
    AdFormat format = AdFormat::BANNER;
    AdLogContext context = AdLogContext::GENERAL;
    /// Tag of the handler log lines: "[" + name + "." + event + "]".
    const char* name = "";
    /// Event name of the close in that tag ("OnClosedEvent", or "OnOnDismissEvent").
    const char* closeEventName = "OnClosedEvent";
    float defaultTimeBetweenRequests = 0.0f;

    struct RequestTexts {
      const char* notInitialized = nullptr;
      const char* notEnabled = nullptr;
      const char* alreadyLoaded = nullptr;
      const char* alreadyRequested = nullptr;
      const char* requesting = nullptr;
    } request;
    struct ShowTexts {
      const char* notInitialized = nullptr;
      const char* notEnabled = nullptr;
      const char* intervalNotReached = nullptr;
      const char* alreadyOnScreen = nullptr;
      /// The guard of the game's own departures; it consumes m_appPausedInternally.
      const char* pausedInternally = nullptr;
      const char* notLoaded = nullptr;
      const char* showing = nullptr;
    } show;

    /// The request loop asks for this format only while m_AutoRequest is set.
    bool loopNeedsAutoRequest = false;
    /// The fill is counted before the state change rather than last.
    bool fillCountedFirst = false;
    /// A failed load and an opening raise OnAdStateChanged(format, false).
    bool reportsUnavailable = true;
    /// Showing sends the user away on purpose (SetAppPausedInternally).
    bool showPausesApp = false;
    /// Showing settles the start-up check for an app-open ad (m_checkForAppOpenAdAtStartup).
    bool showEndsStartUpCheck = false;
    /// The close restarts m_lastTimeFullScreenAdShown.
    bool closeRestartsTimer = false;
    /// The close forgets the ad object (it cannot be shown twice).
    bool closeForgetsAd = false;
    /// The format's request, run at the close when m_AutoRequest; null: the loop asks later.
    void (AdmobAdsManager::*requestAgainOnClose)() = nullptr;
    /// Raised after OnAdStateChanged when an ad has loaded; may be null.
    CallbackList<std::function<void()>>* loadedEvent = nullptr;
    /// Raised when the ad has closed; may be null.
    CallbackList<std::function<void()>>* closedEvent = nullptr;
    /// The closed event comes right after the log line, before the state is cleared.
    bool closedEventFirst = false;
    /// Runs last in the loaded handler; may be null.
    void (AdmobAdsManager::*afterLoaded)() = nullptr;
  };

  /// Everything the manager keeps about one ad format. The fields a format does not use keep
  /// their defaults (the banner has no request interval and no showing flag).
  struct FormatState {
    explicit FormatState(const FormatInfo& formatInfo);
    const FormatInfo& info;
    bool use = false;
    std::string androidID;
    std::string iOSID;
    float timeBetweenRequests;
    /// Minus the interval at start-up, so that the first request is not held back.
    float lastTimeRequested;
    /// A request is out and unanswered.
    bool requested = false;
    /// The ad object has answered with a fill since it was created. The banner reads this; the
    /// full-screen formats ask their ad object instead, which knows when a shown ad is spent.
    bool loaded = false;
    /// UTC time of the last fill; none before the first.
    std::optional<std::chrono::system_clock::time_point> loadTime;
    /// A show was started and has not ended (closed, failed or rewarded).
    bool showing = false;
    /// The ad has opened on screen and not yet closed.
    bool onScreen = false;
  };
  template <class Ad>
  struct FormatRecord : FormatState {
    using FormatState::FormatState;
    std::shared_ptr<Ad> ad;
  };

  static const FormatInfo kBannerFormat;
  static const FormatInfo kInterstitialFormat;
  static const FormatInfo kRewardedFormat;
  static const FormatInfo kRewardedInterstitialFormat;
  static const FormatInfo kAppOpenAdFormat;

  FormatRecord<sdk::BannerView> banner_{kBannerFormat};
  FormatRecord<sdk::InterstitialAd> interstitial_{kInterstitialFormat};
  FormatRecord<sdk::RewardedAd> rewarded_{kRewardedFormat};
  FormatRecord<sdk::RewardedInterstitialAd> rewardedInterstitial_{kRewardedInterstitialFormat};
  FormatRecord<sdk::AppOpenAd> appOpenAd_{kAppOpenAdFormat};

 public:
  // ---- scene values and state, in declaration order -------------------------------------------
  // Times are seconds of app time (the engine's scaled time since start). The per-format names
  // are views of the format records above.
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
  bool& m_useBanner = banner_.use;
  bool& m_useInterstitial = interstitial_.use;
  bool& m_useRewarded = rewarded_.use;
  bool& m_useRewardedInterstitial = rewardedInterstitial_.use;
  bool& m_useAppOpenAd = appOpenAd_.use;
  sdk::AdPosition m_bannerPosition = sdk::AdPosition::kBottom;
  BannerSize m_bannerSize = BannerSize::ADAPTIVE;
  bool& m_isBannerLoaded = banner_.loaded;
  bool m_showBanner = false;
  bool m_isBannerSystemRunning = false;
  float& m_timeBetweenInterAdRequests = interstitial_.timeBetweenRequests;
  float& m_lastTimeInterAdRequested = interstitial_.lastTimeRequested;
  bool& m_interstitialRequested = interstitial_.requested;
  bool& m_interstitialShowing = interstitial_.showing;
  float& m_timeBetweenRewardedAdRequests = rewarded_.timeBetweenRequests;
  float& m_lastTimeRewardedAdRequested = rewarded_.lastTimeRequested;
  bool& m_rewardedRequested = rewarded_.requested;
  bool& m_rewardedShowing = rewarded_.showing;
  float& m_timeBetweenRewardedInterstitialAdRequests = rewardedInterstitial_.timeBetweenRequests;
  float& m_lastTimeRewardedInterstitialAdRequested = rewardedInterstitial_.lastTimeRequested;
  bool& m_rewardedInterstitialRequested = rewardedInterstitial_.requested;
  bool& m_rewardedInterstitialShowing = rewardedInterstitial_.showing;
  sdk::ScreenOrientation m_appOpenAdOrientation = sdk::ScreenOrientation::kPortrait;
  /// At least 1: an app-open ad is due at start-up on every N-th opening of the app.
  int m_appOpenAdFrequency = 2;
  float& m_timeBetweenAppOpenAdRequests = appOpenAd_.timeBetweenRequests;
  bool& m_appOpenShowing = appOpenAd_.showing;
  float& m_lastTimeAppOpenAdRequested = appOpenAd_.lastTimeRequested;
  bool& m_appOpenAdRequested = appOpenAd_.requested;
  bool& m_isShowingAppOpenAd = appOpenAd_.onScreen;
  /// UTC time at which the held app-open ad finished loading; none before the first load.
  std::optional<std::chrono::system_clock::time_point>& m_appOpenAdLoadTime = appOpenAd_.loadTime;
  bool m_appPausedInternally = false;
  bool m_isSDKInitialized = false;
  std::string& m_androidInterstitialID = interstitial_.androidID;
  std::string& m_androidBannerID = banner_.androidID;
  std::string& m_androidRewardedID = rewarded_.androidID;
  std::string& m_androidRewardedInterstitialID = rewardedInterstitial_.androidID;
  std::string& m_androidAppOpenAdID = appOpenAd_.androidID;
  std::string& m_iOSInterstitialID = interstitial_.iOSID;
  std::string& m_iOSBannerID = banner_.iOSID;
  std::string& m_iOSRewardedID = rewarded_.iOSID;
  std::string& m_iOSRewardedInterstitialID = rewardedInterstitial_.iOSID;
  std::string& m_iOSAppOpenAdID = appOpenAd_.iOSID;
  std::shared_ptr<sdk::BannerView>& m_bannerAd = banner_.ad;
  std::shared_ptr<sdk::InterstitialAd>& m_interstitialAd = interstitial_.ad;
  std::shared_ptr<sdk::RewardedAd>& m_rewardedAd = rewarded_.ad;
  std::shared_ptr<sdk::RewardedInterstitialAd>& m_rewardedInterstitialAd = rewardedInterstitial_.ad;
  std::shared_ptr<sdk::AppOpenAd>& m_appOpenAd = appOpenAd_.ad;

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
  void ShowBannerIfWanted();

  void Log(const std::string& text, AdLogContext context);
  void AddMetric(AdFormat format, AdMetric metric);
  float Now() const;
  void ReleaseAds();
  /// Calls `fn(record)` for the record of every full-screen format, in AdFormat order.
  template <class Fn>
  void ForEachFullScreenFormat(Fn&& fn);

  // One set of operations for every full-screen format, driven by the format's record.
  bool HoldsLoadedAd(const FormatRecord<sdk::InterstitialAd>& r) const;
  bool HoldsLoadedAd(const FormatRecord<sdk::RewardedAd>& r) const;
  bool HoldsLoadedAd(const FormatRecord<sdk::RewardedInterstitialAd>& r) const;
  bool HoldsLoadedAd(const FormatRecord<sdk::AppOpenAd>& r) const;
  template <class Ad>
  void LoopRequest(FormatRecord<Ad>& r, float now);
  template <class Ad>
  void Request(FormatRecord<Ad>& r);
  void StartLoad(FormatRecord<sdk::InterstitialAd>& r);
  void StartLoad(FormatRecord<sdk::RewardedAd>& r);
  void StartLoad(FormatRecord<sdk::RewardedInterstitialAd>& r);
  void StartLoad(FormatRecord<sdk::AppOpenAd>& r);
  template <class Ad>
  void Show(FormatRecord<Ad>& r);
  /// Drops the format's ad object (destroying it when `destroy`).
  template <class Ad>
  void Forget(FormatRecord<Ad>& r, bool destroy);

  // SDK handlers. The SDK calls them on threads of its own; each only posts its work to the
  // executor, and the work (the Handle... functions) runs on the main thread in the next frame.
  void HandleInitCompleteAction(const sdk::InitializationStatus& initstatus);
  /// Subscribes the handlers of every event `ad` raises to the format's record.
  template <class Ad>
  void Subscribe(FormatRecord<Ad>& r, Ad& ad);
  /// A handler for an SDK event whose arguments the work does not read.
  template <class Ad>
  auto PostOnMain(FormatRecord<Ad>& r, void (AdmobAdsManager::*work)(FormatRecord<Ad>&));
  /// The handler of a failed load: the work needs the error's text.
  template <class Ad>
  auto PostLoadFailure(FormatRecord<Ad>& r);
  template <class Ad>
  void HandleOnRequestResult(FormatRecord<Ad>& r, std::shared_ptr<Ad> ad,
                             std::optional<sdk::AdError> error);
  template <class Ad>
  void HandleOnLoaded(FormatRecord<Ad>& r);
  template <class Ad>
  void HandleOnFailedToLoad(FormatRecord<Ad>& r, const std::string& error);
  template <class Ad>
  void HandleOnOpening(FormatRecord<Ad>& r);
  template <class Ad>
  void HandleOnFailedToShow(FormatRecord<Ad>& r);
  template <class Ad>
  void HandleOnImpression(FormatRecord<Ad>& r);
  template <class Ad>
  void HandleOnClosed(FormatRecord<Ad>& r);
  template <class Ad>
  void HandleOnPaid(FormatRecord<Ad>& r);
  template <class Ad>
  void HandleUserEarnedReward(FormatRecord<Ad>& r);
  void LogEvent(const FormatState& r, const char* event);

  // The ads tests call the internal request operations, which nothing else reaches with their
  // guards failing.
  friend struct AdmobAdsManagerTestPeer;

  std::unique_ptr<sdk::MobileAds> ads_;
  MainThreadExecutor executor_;
  bool isInstance_ = false;
};

}  // namespace Brackwyn

// Sections: creation and start-up · request loop · requests · showing · banner · pause handling ·
// logging and metrics · SDK handlers (banner, interstitial, rewarded, rewarded interstitial,
// app-open).
#include "services/ads/admob_ads_manager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/ads/local_ad_network.h"

namespace Brackwyn {

namespace {
using AdFormat = AdmobAdsManager::AdFormat;
using AdLogContext = AdmobAdsManager::AdLogContext;
using AdMetric = AdmobAdsManager::AdMetric;

// The list Start walks to tell OnAdStateChanged listeners that nothing is available yet. A format
// left out of it would get no such opening notice.
constexpr AdFormat kAllFormats[] = {AdFormat::BANNER, AdFormat::INTERSTITIAL, AdFormat::REWARDED,
                                    AdFormat::REWARDED_INTERSTITIAL, AdFormat::APP_OPEN_AD};
}  // namespace

// Takes ownership of the network. A null pointer is accepted here, because Start puts a
// LocalAdNetwork in its place.
AdmobAdsManager::AdmobAdsManager(std::unique_ptr<sdk::MobileAds> ads) : ads_(std::move(ads)) {}

// Repeats the clean-up for a manager destroyed without OnDestroy. The handlers and posted work
// capture this, so ads, network and queue must go before the members do. The instance_ test keeps
// a rejected duplicate from clearing the pointer to the real manager.
AdmobAdsManager::~AdmobAdsManager() {
  ReleaseAds();
  if (instance_ == this) instance_ = nullptr;
}

// ---- creation and start-up ------------------------------------------------------------------

void AdmobAdsManager::Awake() {
  // The first manager to wake keeps the role. A duplicate asks the engine to destroy it and
  // returns before isInstance_ is set, and that flag is what Start, Update, OnDestroy and
  // OnApplicationPause test before doing any work.
  if (instance_ && instance_ != this) {
    engine().Destroy(this);
    return;
  }
  instance_ = this;
  isInstance_ = true;
}

// Settles everything a request depends on (network, configuration, ad unit IDs, timestamps) and
// starts the SDK last, so the first request after initialisation finds all of it in place.
void AdmobAdsManager::Start() {
  if (!isInstance_) return;
  if (!ads_) ads_ = std::make_unique<LocalAdNetwork>();

  sdk::RequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment =
      static_cast<sdk::TagForChildDirectedTreatment>(m_tagForChildDirectedTreatment);
  ads_->SetRequestConfiguration(configuration);
  // Exactly the value 1 switches data collection off; any other value leaves it on. RequestBuilder
  // reads the result for each request it builds.
  m_canCollectDataGDPR = m_tagForChildDirectedTreatment != 1;
  ads_->SetiOSAppPauseOnBackground(true);

#if defined(__APPLE__)
  const bool ios = true;
#else
  const bool ios = false;
#endif
  // The five IDs are resolved once, so the request methods need not know about platform or test
  // mode. The platform is fixed at compile time, and __APPLE__ is also defined on macOS, so a Mac
  // build takes the iOS set.
  if (m_testMode) {
    m_interstitialID = ios ? m_testiOSInterstitialID : m_testAndroidInterstitialID;
    m_bannerID = ios ? m_testiOSBannerID : m_testAndroidBannerID;
    m_rewardedID = ios ? m_testiOSRewardedID : m_testAndroidRewardedID;
    m_rewardedInterstitialID =
        ios ? m_testiOSRewardedInterstitialID : m_testAndroidRewardedInterstitialID;
    m_appOpenAdID = ios ? m_testiOSAppOpenAdID : m_testAndroidAppOpenAdID;
  } else {
    m_interstitialID = ios ? m_iOSInterstitialID : m_androidInterstitialID;
    m_bannerID = ios ? m_iOSBannerID : m_androidBannerID;
    m_rewardedID = ios ? m_iOSRewardedID : m_androidRewardedID;
    m_rewardedInterstitialID = ios ? m_iOSRewardedInterstitialID : m_androidRewardedInterstitialID;
    m_appOpenAdID = ios ? m_iOSAppOpenAdID : m_androidAppOpenAdID;
  }

  // Backdating each timestamp by its own interval lets the first request or show through without a
  // wait. With an interval of 30 the timestamp is -30, so at time 0.5 the elapsed time is 30.5,
  // which passes the "> 30" test.
  m_lastTimeFullScreenAdShown = -m_timeBetweenFullScreenAdShow;
  m_lastTimeInterAdRequested = -m_timeBetweenInterAdRequests;
  m_lastTimeRewardedAdRequested = -m_timeBetweenRewardedAdRequests;
  m_lastTimeRewardedInterstitialAdRequested = -m_timeBetweenRewardedInterstitialAdRequests;
  m_lastTimeAppOpenAdRequested = -m_timeBetweenAppOpenAdRequests;

  // Gives listeners a known starting state before any SDK answer can arrive.
  for (AdFormat format : kAllFormats) OnAdStateChanged.Invoke(format, false);

  InitGoogleMobileAdsSDK();
}

// Returning from here does not mean the SDK is ready. m_isSDKInitialized turns true later, when
// Update drains the work that HandleInitCompleteAction posted.
void AdmobAdsManager::InitGoogleMobileAdsSDK() {
  Log("Initializing Google Mobile Ads...", AdLogContext::GENERAL);
  ads_->Initialize(
      [this](const sdk::InitializationStatus& status) { HandleInitCompleteAction(status); });
}

// Clearing isInstance_ at the end makes a late Update or OnApplicationPause return at once, and
// makes a second OnDestroy do nothing.
void AdmobAdsManager::OnDestroy() {
  if (!isInstance_) return;
  ReleaseAds();
  if (instance_ == this) instance_ = nullptr;
  isInstance_ = false;
}

// Can run twice, from OnDestroy and then from the destructor. The first pass leaves the ad
// pointers and ads_ null, so the second finds only the queue to discard.
void AdmobAdsManager::ReleaseAds() {
  // Ad objects first: once destroyed they raise nothing, then the SDK's threads stop, and only
  // then is the executor's queue dropped, so no handler can post into a dead manager.
  if (m_bannerAd) m_bannerAd->Destroy();
  if (m_interstitialAd) m_interstitialAd->Destroy();
  if (m_rewardedAd) m_rewardedAd->Destroy();
  if (m_rewardedInterstitialAd) m_rewardedInterstitialAd->Destroy();
  if (m_appOpenAd) m_appOpenAd->Destroy();
  m_bannerAd.reset();
  m_interstitialAd.reset();
  m_rewardedAd.reset();
  m_rewardedInterstitialAd.reset();
  m_appOpenAd.reset();
  ads_.reset();
  executor_.Discard();
}

// The clock for request intervals and for the gap between full-screen ads. App-open expiry is
// measured on utcClock instead, so the two kinds of time must not be mixed.
float AdmobAdsManager::Now() const {
  return static_cast<float>(engine().time().time());
}

// ---- request loop ----------------------------------------------------------------------------

void AdmobAdsManager::Update() {
  // ads_ is null before Start has chosen a network and again after ReleaseAds.
  if (!isInstance_ || !ads_) return;
  // The network gets its frame before the queue is drained, so callbacks it raises during OnFrame
  // are handled in this same frame.
  ads_->OnFrame(engine().time().realtimeSinceStartup());
  executor_.Drain();
  // A dropped callback never runs its work, so a flag it would have cleared stays as it was. The
  // error report makes the loss visible.
  if (size_t dropped = executor_.TakeDropped()) {
    engine().ReportError("ads: the SDK raised more callbacks than one frame can take; " +
                         std::to_string(dropped) + " dropped");
  }
  // Runs after the drain so that it decides on flags and ads already updated by this frame's
  // callbacks.
  RequestLoop();
}

// Polled every frame; it asks for a new ad when a format is in use, its interval has passed, no
// answer is pending, no ad is ready and none is on screen. The interval counts from the last
// request, not from its answer: with an interval of 30, a request made at 100 that fails at 102 is
// repeated only once the time exceeds 130.
void AdmobAdsManager::RequestLoop() {
  if (!m_isSDKInitialized) return;
  const float now = Now();
  if (m_AutoRequest) {
    if (m_useInterstitial && now - m_lastTimeInterAdRequested > m_timeBetweenInterAdRequests &&
        !m_interstitialRequested && !IsInterstitialAdLoaded() && !m_interstitialShowing) {
      RequestInterstitial();
    }
    // IsAppOpenAdLoaded turns false when an ad grows too old, so this branch also replaces expired
    // ads.
    if (m_useAppOpenAd && now - m_lastTimeAppOpenAdRequested > m_timeBetweenAppOpenAdRequests &&
        !m_appOpenAdRequested && !IsAppOpenAdLoaded() && !m_appOpenShowing) {
      RequestAppOpenAd();
    }
  }
  // The two rewarded formats are polled whatever m_AutoRequest says. For them that flag only
  // decides whether a new request follows at once when an ad closes.
  if (m_useRewarded && now - m_lastTimeRewardedAdRequested > m_timeBetweenRewardedAdRequests &&
      !m_rewardedRequested && !IsRewardedAdLoaded() && !m_rewardedShowing) {
    RequestRewardedAd();
  }
  // This format has no IsLoaded query in use: holding the object means an ad is ready, and the
  // dismiss handler drops it to let the next request through.
  if (m_useRewardedInterstitial &&
      now - m_lastTimeRewardedInterstitialAdRequested >
          m_timeBetweenRewardedInterstitialAdRequests &&
      !m_rewardedInterstitialRequested && !m_rewardedInterstitialAd &&
      !m_rewardedInterstitialShowing) {
    RequestRewardedInterstitialAd();
  }
}

// ---- requests --------------------------------------------------------------------------------

sdk::AdRequest AdmobAdsManager::RequestBuilder() const {
  sdk::AdRequestBuilder builder;
  // "npa" set to 1 asks Google's ad service for non-personalised ads. All five formats build their
  // requests here, so the setting holds for each of them.
  if (!m_canCollectDataGDPR) builder.AddExtra("npa", "1");
  return builder.Build();
}

// Each refusal below logs its reason and leaves the request flag and timestamp untouched, so a
// refused call does not delay the next attempt by RequestLoop.
void AdmobAdsManager::RequestInterstitial() {
  constexpr AdLogContext ctx = AdLogContext::INTERSTITIAL;
  if (!m_isSDKInitialized)
    return Log("Admob SDK not initialized. Request interstitial cancelled", ctx);
  if (!m_useInterstitial)
    return Log("Interstitial is not enabled. Request interstitial cancelled", ctx);
  if (IsInterstitialAdLoaded())
    return Log("Interstitial already loaded. Request interstitial cancelled", ctx);
  if (m_interstitialRequested)
    return Log("Interstitial already requested and waiting for response", ctx);

  Log("Requesting interstitial...", ctx);
  // Marks the request as pending until the loaded or the failed handler clears it. Both do so
  // through the executor, so the flag stays set at least until the next drain.
  m_interstitialRequested = true;
  m_lastTimeInterAdRequested = Now();
  // The previous, already used ad is destroyed before its pointer is replaced, so its callbacks
  // cannot be mistaken for those of the new ad.
  if (m_interstitialAd) m_interstitialAd->Destroy();
  m_interstitialAd = ads_->CreateInterstitialAd(m_interstitialID);
  sdk::InterstitialAd& ad = *m_interstitialAd;
  // All handlers are attached before LoadAd, so an answer that comes quickly still finds its
  // subscriber.
  ad.OnAdLoaded.Subscribe([this] { InterstitialHandleOnLoaded(); });
  ad.OnAdFailedToLoad.Subscribe(
      [this](sdk::AdError e) { InterstitialHandleOnFailedToLoad(std::move(e)); });
  ad.OnAdFullScreenContentOpened.Subscribe([this] { InterstitialHandleOnOpening(); });
  ad.OnAdFullScreenContentFailed.Subscribe(
      [this](sdk::AdError e) { InterstitialHandleOnFailedToShow(std::move(e)); });
  ad.OnAdImpressionRecorded.Subscribe([this] { InterstitialHandleOnImpression(); });
  ad.OnAdFullScreenContentClosed.Subscribe([this] { InterstitialHandleOnClosed(); });
  ad.OnAdPaid.Subscribe([this](sdk::AdValue v) { InterstitialHandleOnPaid(std::move(v)); });
  ad.LoadAd(RequestBuilder());
  AddMetric(AdFormat::INTERSTITIAL, AdMetric::REQUEST);
}

bool AdmobAdsManager::IsInterstitialAdLoaded() const {
  // The pointer is null until the first request, and after it the object exists while still
  // loading, so both tests are needed.
  return m_interstitialAd && m_interstitialAd->IsLoaded();
}

// There is no test for an ad that is already loaded, unlike in RequestInterstitial. A direct call
// while one is ready discards it and loads another; RequestLoop checks first, and
// RewardedHandleOnClosed calls when the old ad has been used.
void AdmobAdsManager::RequestRewardedAd() {
  constexpr AdLogContext ctx = AdLogContext::REWARDED;
  if (!m_isSDKInitialized)
    return Log("Admob SDK not initialized. Request rewarded ad cancelled", ctx);
  if (!m_useRewarded) return Log("Rewarded is not enabled. Request rewarded cancelled", ctx);
  if (m_rewardedRequested)
    return Log("Rewarded ad already requested and waiting for response", ctx);

  Log("Requesting rewarded ad...", ctx);
  m_rewardedRequested = true;
  m_lastTimeRewardedAdRequested = Now();
  if (m_rewardedAd) m_rewardedAd->Destroy();
  m_rewardedAd = ads_->CreateRewardedAd(m_rewardedID);
  sdk::RewardedAd& ad = *m_rewardedAd;
  ad.OnAdLoaded.Subscribe([this] { RewardedHandleOnLoaded(); });
  ad.OnAdFailedToLoad.Subscribe(
      [this](sdk::AdError e) { RewardedHandleOnFailedToLoad(std::move(e)); });
  ad.OnAdFullScreenContentOpened.Subscribe([this] { RewardedHandleOnOpening(); });
  ad.OnAdFullScreenContentFailed.Subscribe(
      [this](sdk::AdError e) { RewardedHandleOnFailedToShow(std::move(e)); });
  ad.OnAdImpressionRecorded.Subscribe([this] { RewardedHandleOnImpression(); });
  ad.OnAdFullScreenContentClosed.Subscribe([this] { RewardedHandleOnClosed(); });
  ad.OnAdPaid.Subscribe([this](sdk::AdValue v) { RewardedHandleOnPaid(std::move(v)); });
  // The reward event belongs to the ad object here and is attached once per load, whereas the
  // rewarded interstitial takes its reward callback at Show.
  ad.OnUserEarnedReward.Subscribe(
      [this](sdk::Reward r) { RewardedHandleUserEarnedReward(std::move(r)); });
  ad.LoadAd(RequestBuilder());
  AddMetric(AdFormat::REWARDED, AdMetric::REQUEST);
}

// The network creates this ad itself and delivers it through the callback, so there is no object
// to subscribe to yet. RewardedInterstitialHandleOnRequestResult attaches the handlers once the ad
// arrives.
void AdmobAdsManager::RequestRewardedInterstitialAd() {
  constexpr AdLogContext ctx = AdLogContext::REWARDED_INTERSTITIAL;
  if (!m_isSDKInitialized) {
    return Log("Admob SDK not initialized. Request rewarded interstitial ad cancelled", ctx);
  }
  if (!m_useRewardedInterstitial) {
    return Log("Rewarded is not enabled. Request rewarded interstitial cancelled", ctx);
  }
  if (m_rewardedInterstitialRequested) {
    return Log("Rewarded ad already requested and waiting for response", ctx);
  }

  Log("Requesting rewarded interstitial ad...", ctx);
  m_rewardedInterstitialRequested = true;
  m_lastTimeRewardedInterstitialAdRequested = Now();
  if (m_rewardedInterstitialAd) m_rewardedInterstitialAd->Destroy();
  // A null pointer means "not loaded" for this format, so the old ad must be dropped now.
  // Otherwise it would be reported as ready while its replacement is still loading.
  m_rewardedInterstitialAd.reset();
  ads_->LoadRewardedInterstitialAd(
      m_rewardedInterstitialID, RequestBuilder(),
      [this](std::shared_ptr<sdk::RewardedInterstitialAd> ad, std::optional<sdk::AdError> error) {
        RewardedInterstitialHandleOnRequestResult(std::move(ad), std::move(error));
      });
  AddMetric(AdFormat::REWARDED_INTERSTITIAL, AdMetric::REQUEST);
}

void AdmobAdsManager::RequestAppOpenAd() {
  constexpr AdLogContext ctx = AdLogContext::APP_OPEN_AD;
  if (!m_useAppOpenAd) return Log("OpenAppAd is not enabled. Request AppOpenAd cancelled", ctx);
  // The test includes the ad's age, so an expired ad does not block the request; it is destroyed
  // and replaced below.
  if (IsAppOpenAdLoaded()) return Log("OpenAppAd already loaded. Request AppOpenAd cancelled", ctx);
  if (m_appOpenAdRequested) return Log("AppOpenAd already requested and waiting for response", ctx);

  Log("Requesting App Open Ad...", ctx);
  m_appOpenAdRequested = true;
  m_lastTimeAppOpenAdRequested = Now();
  if (m_appOpenAd) m_appOpenAd->Destroy();
  m_appOpenAd.reset();
  ads_->LoadAppOpenAd(
      m_appOpenAdID, m_appOpenAdOrientation, RequestBuilder(),
      [this](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::AdError> error) {
        AppOpenAdHandleOnRequestResult(std::move(ad), std::move(error));
      });
  AddMetric(AdFormat::APP_OPEN_AD, AdMetric::REQUEST);
}

void AdmobAdsManager::RequestBanner() {
  // m_isBannerSystemRunning stays set from the request until DestroyBanner, through loading,
  // failure and display. Repeated calls therefore do nothing, and one view exists at a time.
  if (!m_isSDKInitialized || m_isBannerSystemRunning) return;
  m_isBannerSystemRunning = true;
  Log("Requesting banner...", AdLogContext::BANNER);
  m_bannerAd = ads_->CreateBannerView(m_bannerID, GetBannerSize(), m_bannerPosition);
  sdk::BannerView& view = *m_bannerAd;
  view.OnBannerAdLoaded.Subscribe([this] { BannerHandleOnLoaded(); });
  view.OnBannerAdLoadFailed.Subscribe(
      [this](sdk::AdError e) { BannerHandleOnFailedToLoad(std::move(e)); });
  view.OnAdFullScreenContentOpened.Subscribe([this] { BannerHandleOnOpening(); });
  view.OnAdFullScreenContentClosed.Subscribe([this] { BannerHandleOnClosed(); });
  view.OnAdPaid.Subscribe([this](sdk::AdValue v) { BannerHandleOnPaid(std::move(v)); });
  view.LoadAd(RequestBuilder());
  AddMetric(AdFormat::BANNER, AdMetric::REQUEST);
}

// ---- showing -----------------------------------------------------------------------------------

void AdmobAdsManager::SetAppPausedInternally() {
  // Marks the coming pause as caused by one of our own full-screen ads. The mark lasts until
  // ShowAppOpenAd consumes it, normally on the next resume.
  m_appPausedInternally = true;
}

bool AdmobAdsManager::IsUsingAdFormat(AdFormat adFormat) const {
  switch (adFormat) {
    case AdFormat::INTERSTITIAL:
      return m_useInterstitial;
    case AdFormat::REWARDED:
      return m_useRewarded;
    case AdFormat::REWARDED_INTERSTITIAL:
      return m_useRewardedInterstitial;
    case AdFormat::APP_OPEN_AD:
      return m_useAppOpenAd;
    // BANNER is answered here, as is any value without a case of its own.
    default:
      return m_useBanner;
  }
}

// Applies the same four conditions as ShowInterstitialAd without logging or changing anything. The
// two must be kept in step, or callers will be promised an ad that is then refused.
bool AdmobAdsManager::WillInterstitialBeShown() const {
  return m_isSDKInitialized && m_useInterstitial &&
         Now() - m_lastTimeFullScreenAdShown > m_timeBetweenFullScreenAdShow &&
         IsInterstitialAdLoaded();
}

void AdmobAdsManager::ShowInterstitialAd() {
  constexpr AdLogContext ctx = AdLogContext::INTERSTITIAL;
  if (!m_isSDKInitialized)
    return Log("Admob SDK not initialized. Show interstitial cancelled", ctx);
  if (!m_useInterstitial)
    return Log("Interstitial is not enabled. Show interstitial cancelled", ctx);
  // The gap is strict and counts from the last close of an interstitial, rewarded or rewarded
  // interstitial ad. With a close at 100 and a gap of 60, a call at 160 is refused and one at
  // 160.5 goes through. App-open ads do not restart it.
  if (!(Now() - m_lastTimeFullScreenAdShown > m_timeBetweenFullScreenAdShow)) {
    return Log("Max interstitial interval has not been reached. Show interstitial cancelled", ctx);
  }
  if (!IsInterstitialAdLoaded())
    return Log("Interstitial not loaded. Show interstitial cancelled", ctx);

  // Must come before Show: the full-screen ad can pause the app, and the resume afterwards would
  // otherwise bring up an app-open ad right behind it.
  SetAppPausedInternally();
  Log("Interstitial is loaded -> Showing interstitial...", ctx);
  // Keeps RequestLoop away while the ad is on screen. Once a shown ad no longer counts as loaded,
  // a new request would destroy the object being displayed.
  m_interstitialShowing = true;
  m_interstitialAd->Show();
}

bool AdmobAdsManager::IsRewardedAdLoaded() const {
  return m_rewardedAd && m_rewardedAd->IsLoaded();
}

// The gap between full-screen ads is not checked for rewarded ads, although closing one restarts
// it for interstitials.
void AdmobAdsManager::ShowRewarded() {
  constexpr AdLogContext ctx = AdLogContext::REWARDED;
  if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Show rewarded ad cancelled", ctx);
  if (!m_useRewarded) return Log("Rewarded ad is not enabled. Show rewarded ad cancelled", ctx);
  if (!IsRewardedAdLoaded()) return Log("Rewarded ad not loaded. Show rewarded ad cancelled", ctx);

  SetAppPausedInternally();
  Log("Rewarded ad is loaded -> Showing rewarded ad...", ctx);
  m_rewardedShowing = true;
  m_rewardedAd->Show();
}

bool AdmobAdsManager::IsRewardedInterstitialAdLoaded() const {
  return m_rewardedInterstitialAd != nullptr;
}

void AdmobAdsManager::ShowRewardedInterstitial() {
  constexpr AdLogContext ctx = AdLogContext::REWARDED_INTERSTITIAL;
  if (!m_isSDKInitialized) {
    return Log("Admob SDK not initialized. Show rewarded interstitial ad cancelled", ctx);
  }
  if (!m_useRewardedInterstitial) {
    return Log("Rewarded Interstitial ad is not enabled. Show rewarded interstitialad cancelled",
               ctx);
  }
  if (!m_rewardedInterstitialAd) {
    return Log("Rewarded Interstitial ad not loaded. Show rewarded interstitial ad cancelled", ctx);
  }

  SetAppPausedInternally();
  Log("Rewarded Interstitial ad is loaded -> Showing rewarded interstitial ad...", ctx);
  m_rewardedInterstitialShowing = true;
  // The reward arrives through this callback and is posted to the main thread like the SDK events.
  m_rewardedInterstitialAd->Show([this](sdk::Reward reward) {
    RewardedInterstitialHandleUserEarnedReward(std::move(reward));
  });
}

// An ad counts as loaded only while it is younger than the lifetime. If that were 4 hours, an ad
// loaded at 10:00 would be usable until just before 14:00. Expiry raises no OnAdStateChanged, and
// the old object is kept until the next request replaces it.
bool AdmobAdsManager::IsAppOpenAdLoaded() const {
  if (!m_appOpenAd || !m_appOpenAdLoadTime) return false;
  return utcClock() - *m_appOpenAdLoadTime < std::chrono::hours(kAppOpenAdLifetimeHours);
}

void AdmobAdsManager::ShowAppOpenAd() {
  constexpr AdLogContext ctx = AdLogContext::APP_OPEN_AD;
  if (!m_useAppOpenAd) return Log("AppOpenAd is not enabled. Show AppOpenAd cancelled", ctx);
  // Set by the opened event and cleared on dismissal, so a resume that arrives while the app-open
  // ad is up does not show it again.
  if (m_isShowingAppOpenAd)
    return Log("AppOpenAd is already being shown. Show AppOpenAd cancelled", ctx);
  // The mark works once. After an interstitial, the first resume ends here and clears it, and the
  // next resume may show an ad. Testing it before the loaded check means it is used up even when
  // no app-open ad is ready.
  if (m_appPausedInternally) {
    Log("App paused internally/intentionally. Show AppOpenAd cancelled", ctx);
    m_appPausedInternally = false;
    return;
  }
  if (!IsAppOpenAdLoaded()) return Log("AppOpenAd ad not loaded. Show AppOpenAd cancelled", ctx);

  m_checkForAppOpenAdAtStartup = false;
  Log("AppOpenAd is loaded -> Showing AppOpenAd...", ctx);
  // Covers the time from Show until dismissal or failure and stops RequestLoop from replacing the
  // ad. m_isShowingAppOpenAd starts later, with the opened event.
  m_appOpenShowing = true;
  m_appOpenAd->Show();
}

// ---- banner ------------------------------------------------------------------------------------

void AdmobAdsManager::ShowBanner() {
  // Records the wish for a banner, then goes as far as the current state allows. Called before
  // initialisation, it stops at the SDK test; the initialisation handler calls it again and it
  // reaches RequestBanner; the loaded handler calls it a third time and it reaches Show.
  constexpr AdLogContext ctx = AdLogContext::BANNER;
  if (!m_useBanner) return Log("Not using banners. Show banner cancelled", ctx);
  if (!m_showBanner) {
    m_showBanner = true;
    Log("Banner ENABLED", ctx);
  }
  if (!m_isSDKInitialized) return;                       // the initialisation handler asks again
  if (!m_isBannerSystemRunning) return RequestBanner();  // the loaded handler asks again
  if (!m_isBannerLoaded) return;
  Log("Banner is loaded -> Showing banner...", ctx);
  m_bannerAd->Show();
}

void AdmobAdsManager::HideBanner() {
  DestroyBanner();
}

// Hiding goes through here too, so the view is thrown away rather than kept, and the next
// ShowBanner makes a fresh request.
void AdmobAdsManager::DestroyBanner() {
  m_showBanner = false;
  Log("Banner DISABLED", AdLogContext::BANNER);
  m_isBannerSystemRunning = false;
  m_isBannerLoaded = false;
  OnAdStateChanged.Invoke(AdFormat::BANNER, false);
  // Before initialisation RequestBanner refuses to create a view, so withdrawing the wish and
  // resetting the flags is enough.
  if (!m_isSDKInitialized) return;
  Log("Banner destroyed", AdLogContext::BANNER);
  if (m_bannerAd) {
    m_bannerAd->Destroy();
    m_bannerAd.reset();
  }
}

// The size is chosen when the view is created. The non-adaptive sizes, 90 high on tablets and 50
// on phones, must match the figures in GetBannerHeight.
sdk::AdSize AdmobAdsManager::GetBannerSize() const {
  if (m_bannerSize == BannerSize::ADAPTIVE) {
    return ads_->GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
        sdk::AdSize::kFullWidth);
  }
  return IsTablet() ? sdk::AdSize::Leaderboard() : sdk::AdSize::Banner();
}

// Returns the banner's height as a fraction of the window height, treating base as units of 1/160
// inch. A standard phone banner at 400 dpi in a window 1920 pixels high takes 50 * 2.5 = 125
// pixels, or about 0.065. The screen must report a positive dpi and height.
float AdmobAdsManager::GetBannerHeight() const {
  const engine::Screen& screen = engine().screen();
  float base = 90.0f;
  if (m_bannerSize == BannerSize::STANDARD) base = IsTablet() ? 90.0f : 50.0f;
  const float pixels = base * (screen.dpi / 160.0f);
  const float fraction = pixels / static_cast<float>(screen.windowHeight());
  // The adaptive figure is an estimate from a base of 90, not the height the network chose. At 400
  // dpi in a window 1080 high it gives 225 / 1080, about 0.21, which is capped at 0.15.
  if (m_bannerSize == BannerSize::ADAPTIVE) return std::min(fraction, 0.15f);
  return fraction;
}

bool AdmobAdsManager::IsTablet() const {
  // The whole device screen (the window), not the letterboxed game area.
  const engine::Screen& screen = engine().screen();
  // Converts pixels to inches and compares the diagonal with 6.5. A window of 1080 by 1920 at 400
  // dpi is 2.7 by 4.8 inches, diagonal about 5.5, so a phone; 1600 by 2560 at 320 dpi is 5 by 8,
  // about 9.4, so a tablet.
  const float w = static_cast<float>(screen.windowWidth()) / screen.dpi;
  const float h = static_cast<float>(screen.windowHeight()) / screen.dpi;
  return std::sqrt(w * w + h * h) >= 6.5f;
}

// ---- pause handling ----------------------------------------------------------------------------

void AdmobAdsManager::OnApplicationPause(bool paused) {
  // Acts on resume alone; the start of a pause is ignored.
  if (paused || !isInstance_ || !m_useAppOpenAd) return;
  // While this flag is set, one resume is swallowed, so the one that belongs to the launch brings
  // up no ad.
  if (m_appJustLaunchedPause) {
    m_appJustLaunchedPause = false;
    return;
  }
  // Returns before ShowAppOpenAd, so a resume during start-up leaves the internal-pause mark in
  // place.
  if (m_startUpInProgress) {
    return Log("App is starting up. Show AppOpenAd on resume cancelled", AdLogContext::APP_OPEN_AD);
  }
  ShowAppOpenAd();
}

// ---- logging and metrics -----------------------------------------------------------------------

const char* AdmobAdsManager::ContextName(AdLogContext context) {
  switch (context) {
    case AdLogContext::GENERAL:
      return "GENERAL";
    case AdLogContext::BANNER:
      return "BANNER";
    case AdLogContext::INTERSTITIAL:
      return "INTERSTITIAL";
    case AdLogContext::REWARDED:
      return "REWARDED";
    case AdLogContext::REWARDED_INTERSTITIAL:
      return "REWARDED_INTERSTITIAL";
    case AdLogContext::APP_OPEN_AD:
      return "APP_OPEN_AD";
  }
  // Reached only by a value outside the enum. With no default in the switch, compilers can warn
  // when a new context lacks a case.
  return "GENERAL";
}

// Handlers on SDK threads must post before they log, since both the event log and the OnLogSent
// listeners are served here directly. The assert checks this in builds without NDEBUG.
void AdmobAdsManager::Log(const std::string& text, AdLogContext context) {
  assert(executor_.IsMainThread() && "AdmobAdsManager::Log runs on the main thread only.");
  // The event log is the automation contract's view of the channel, written on the main thread.
  engine().events().Emit("ad", {{"context", ContextName(context)}, {"text", text}});
  OnLogSent.Invoke(text, context);
}

void AdmobAdsManager::Metrics::AddMetric(AdMetric metric) {
  ++m_values[static_cast<size_t>(metric)];
  // Keeps requests at or above fills plus no-fills. A banner view can reload by itself and raise a
  // loaded event with no new RequestBanner: after 1 request and 1 fill, a second fill makes 2
  // answers, so requests is raised to 2.
  const int32_t answers = m_values[static_cast<size_t>(AdMetric::FILL)] +
                          m_values[static_cast<size_t>(AdMetric::NOFILL)];
  int32_t& requests = m_values[static_cast<size_t>(AdMetric::REQUEST)];
  if (requests < answers) requests = answers;
}

void AdmobAdsManager::AddMetric(AdFormat format, AdMetric metric) {
  Metrics& m = m_metrics[static_cast<size_t>(format)];
  m.AddMetric(metric);
  // The count is already stored at this point, so GetMetricValue is right even with no listener.
  if (!OnMetricsUpdated.HasSubscribers()) return;
  OnMetricsUpdated.Invoke(format, m.GetValue(AdMetric::REQUEST), m.GetValue(AdMetric::FILL),
                          m.GetValue(AdMetric::NOFILL));
}

int AdmobAdsManager::GetMetricValue(AdFormat format, AdMetric metric) const {
  return m_metrics[static_cast<size_t>(format)].GetValue(metric);
}

// ---- SDK handlers: initialisation and banner ----------------------------------------------------
// Each handler runs on an SDK thread and only posts its work; the work runs at the start of the
// next frame on the main thread.

void AdmobAdsManager::HandleInitCompleteAction(const sdk::InitializationStatus& initstatus) {
  (void)initstatus;
  // m_isSDKInitialized must be set before ShowBanner, which returns early without it. This is
  // where a banner asked for during start-up gets its request.
  executor_.Post([this] {
    Log("[OnGMAInitializedEvent]: version " + ads_->GetVersion(), AdLogContext::GENERAL);
    m_isSDKInitialized = true;
    if (m_showBanner) ShowBanner();
  });
}

void AdmobAdsManager::BannerHandleOnLoaded() {
  executor_.Post([this] {
    Log("[Banner.OnLoadedEvent]", AdLogContext::BANNER);
    AddMetric(AdFormat::BANNER, AdMetric::FILL);
    // Set before ShowBanner, which would otherwise stop at its loaded test. If the banner is no
    // longer wanted by now, m_showBanner is false and nothing is shown.
    m_isBannerLoaded = true;
    OnAdStateChanged.Invoke(AdFormat::BANNER, true);
    if (m_showBanner) ShowBanner();
  });
}

void AdmobAdsManager::BannerHandleOnFailedToLoad(sdk::AdError error) {
  // The error is moved into the task because the handler has returned by the time the task runs.
  // The view and m_isBannerSystemRunning stay as they are, so ShowBanner does not request again;
  // HideBanner followed by ShowBanner starts afresh.
  executor_.Post([this, error = std::move(error)] {
    Log("[Banner.OnFailedToLoadEvent]: " + error.message, AdLogContext::BANNER);
    AddMetric(AdFormat::BANNER, AdMetric::NOFILL);
  });
}

void AdmobAdsManager::BannerHandleOnOpening() {
  executor_.Post([this] { Log("[Banner.OnOpeningEvent]", AdLogContext::BANNER); });
}

void AdmobAdsManager::BannerHandleOnClosed() {
  executor_.Post([this] { Log("[Banner.OnClosedEvent]", AdLogContext::BANNER); });
}

void AdmobAdsManager::BannerHandleOnPaid(sdk::AdValue value) {
  (void)value;
  executor_.Post([this] { Log("[Banner.OnPaidEvent]", AdLogContext::BANNER); });
}

// ---- SDK handlers: interstitial --------------------------------------------------------------

void AdmobAdsManager::InterstitialHandleOnLoaded() {
  executor_.Post([this] {
    Log("[Interstitial.OnLoadedEvent]", AdLogContext::INTERSTITIAL);
    OnAdStateChanged.Invoke(AdFormat::INTERSTITIAL, true);
    AddMetric(AdFormat::INTERSTITIAL, AdMetric::FILL);
    // Cleared at the end, so a listener that asks for another interstitial from the calls above is
    // still refused.
    m_interstitialRequested = false;
  });
}

void AdmobAdsManager::InterstitialHandleOnFailedToLoad(sdk::AdError error) {
  executor_.Post([this, error = std::move(error)] {
    Log("[Interstitial.OnFailedToLoadEvent]: " + error.message, AdLogContext::INTERSTITIAL);
    OnAdStateChanged.Invoke(AdFormat::INTERSTITIAL, false);
    AddMetric(AdFormat::INTERSTITIAL, AdMetric::NOFILL);
    // A listener reacting to the failure cannot retry from inside these calls, because the request
    // still counts as pending. The next attempt comes from RequestLoop once the interval has
    // passed.
    m_interstitialRequested = false;
  });
}

void AdmobAdsManager::InterstitialHandleOnOpening() {
  executor_.Post([this] {
    Log("[Interstitial.OnOpeningEvent]", AdLogContext::INTERSTITIAL);
    // An ad can be shown once, so opening it already makes the format unavailable to listeners.
    OnAdStateChanged.Invoke(AdFormat::INTERSTITIAL, false);
  });
}

void AdmobAdsManager::InterstitialHandleOnFailedToShow(sdk::AdError error) {
  (void)error;
  executor_.Post([this] {
    // Lets RequestLoop consider the format again. The full-screen timestamp is left alone, so a
    // failed show does not start a new gap.
    m_interstitialShowing = false;
    Log("[Interstitial.OnFailedToShowEvent]", AdLogContext::INTERSTITIAL);
  });
}

void AdmobAdsManager::InterstitialHandleOnImpression() {
  executor_.Post(
      [this] { Log("[Interstitial.OnDidRecordImpressionEvent]", AdLogContext::INTERSTITIAL); });
}

void AdmobAdsManager::InterstitialHandleOnClosed() {
  executor_.Post([this] {
    Log("[Interstitial.OnClosedEvent]", AdLogContext::INTERSTITIAL);
    // The gap starts when the ad closes, so its length on screen does not count. Time and flag are
    // updated before the listeners run, so they see the finished state. The next interstitial is
    // left to RequestLoop.
    m_lastTimeFullScreenAdShown = Now();
    m_interstitialShowing = false;
    OnInterstitialClosed.Invoke();
  });
}

void AdmobAdsManager::InterstitialHandleOnPaid(sdk::AdValue value) {
  (void)value;
  executor_.Post([this] { Log("[Interstitial.OnPaidEvent]", AdLogContext::INTERSTITIAL); });
}

// ---- SDK handlers: rewarded --------------------------------------------------------------------

void AdmobAdsManager::RewardedHandleOnLoaded() {
  executor_.Post([this] {
    Log("[Rewarded.OnLoadedEvent]", AdLogContext::REWARDED);
    OnAdStateChanged.Invoke(AdFormat::REWARDED, true);
    OnRewardedLoaded.Invoke();
    AddMetric(AdFormat::REWARDED, AdMetric::FILL);
    // Still set while the OnRewardedLoaded listeners run, so a request made from one of them is
    // refused instead of discarding the ad that has just loaded.
    m_rewardedRequested = false;
  });
}

void AdmobAdsManager::RewardedHandleOnFailedToLoad(sdk::AdError error) {
  executor_.Post([this, error = std::move(error)] {
    Log("[Rewarded.OnFailedToLoadEvent]: " + error.message, AdLogContext::REWARDED);
    OnAdStateChanged.Invoke(AdFormat::REWARDED, false);
    AddMetric(AdFormat::REWARDED, AdMetric::NOFILL);
    m_rewardedRequested = false;
  });
}

void AdmobAdsManager::RewardedHandleOnOpening() {
  executor_.Post([this] {
    Log("[Rewarded.OnOpeningEvent]", AdLogContext::REWARDED);
    OnAdStateChanged.Invoke(AdFormat::REWARDED, false);
  });
}

void AdmobAdsManager::RewardedHandleOnFailedToShow(sdk::AdError error) {
  (void)error;
  executor_.Post([this] {
    m_rewardedShowing = false;
    Log("[Rewarded.OnFailedToShowEvent]", AdLogContext::REWARDED);
  });
}

void AdmobAdsManager::RewardedHandleOnImpression() {
  executor_.Post([this] { Log("[Rewarded.OnDidRecordImpressionEvent]", AdLogContext::REWARDED); });
}

void AdmobAdsManager::RewardedHandleOnClosed() {
  executor_.Post([this] {
    Log("[Rewarded.OnClosedEvent]", AdLogContext::REWARDED);
    m_lastTimeFullScreenAdShown = Now();
    m_rewardedShowing = false;
    // Asks at once, without waiting for the interval that RequestLoop observes. The request itself
    // moves the timestamp.
    if (m_AutoRequest) RequestRewardedAd();
  });
}

void AdmobAdsManager::RewardedHandleOnPaid(sdk::AdValue value) {
  (void)value;
  executor_.Post([this] { Log("[Rewarded.OnPaidEvent]", AdLogContext::REWARDED); });
}

void AdmobAdsManager::RewardedHandleUserEarnedReward(sdk::Reward reward) {
  (void)reward;
  // The reward is granted on this event and not on closing, so an ad closed early grants nothing.
  // OnRewardEarned carries no amount or type, and the rewarded interstitial raises the same event.
  executor_.Post([this] {
    m_rewardedShowing = false;
    Log("[Rewarded.OnUserEarnedRewardEvent]", AdLogContext::REWARDED);
    OnRewardEarned.Invoke();
  });
}

// ---- SDK handlers: rewarded interstitial --------------------------------------------------------

void AdmobAdsManager::RewardedInterstitialHandleOnRequestResult(
    std::shared_ptr<sdk::RewardedInterstitialAd> ad, std::optional<sdk::AdError> error) {
  // The task owns the ad through its shared pointer, which keeps it alive between the SDK's
  // callback and the drain.
  executor_.Post([this, ad = std::move(ad), error = std::move(error)] {
    constexpr AdLogContext ctx = AdLogContext::REWARDED_INTERSTITIAL;
    // A missing ad counts as a failure even without an error, and the log text then ends after the
    // colon.
    if (error || !ad) {
      Log("[RewardedInterstitial.OnFailedToLoadEvent]: " + (error ? error->message : std::string()),
          ctx);
      OnAdStateChanged.Invoke(AdFormat::REWARDED_INTERSTITIAL, false);
      AddMetric(AdFormat::REWARDED_INTERSTITIAL, AdMetric::NOFILL);
      m_rewardedInterstitialRequested = false;
      return;
    }
    // Storing the ad and attaching its handlers happen in one main-thread task, so no Show can
    // come between them and miss an event.
    m_rewardedInterstitialAd = ad;
    ad->OnAdImpressionRecorded.Subscribe([this] { RewardedInterstitialHandleOnImpression(); });
    ad->OnAdFullScreenContentOpened.Subscribe([this] { RewardedInterstitialHandleOnOpening(); });
    ad->OnAdFullScreenContentClosed.Subscribe(
        [this] { RewardedInterstitialHandleOnDismissEvent(); });
    ad->OnAdFullScreenContentFailed.Subscribe(
        [this](sdk::AdError e) { RewardedInterstitialHandleOnFailedToShow(std::move(e)); });
    ad->OnAdPaid.Subscribe(
        [this](sdk::AdValue v) { RewardedInterstitialHandleOnPaid(std::move(v)); });
    Log("[RewardedInterstitial.OnLoadedEvent]", ctx);
    OnAdStateChanged.Invoke(AdFormat::REWARDED_INTERSTITIAL, true);
    OnRewardedInterstitialLoaded.Invoke();
    AddMetric(AdFormat::REWARDED_INTERSTITIAL, AdMetric::FILL);
    m_rewardedInterstitialRequested = false;
  });
}

void AdmobAdsManager::RewardedInterstitialHandleOnOpening() {
  executor_.Post([this] {
    Log("[RewardedInterstitial.OnOpeningEvent]", AdLogContext::REWARDED_INTERSTITIAL);
    OnAdStateChanged.Invoke(AdFormat::REWARDED_INTERSTITIAL, false);
  });
}

void AdmobAdsManager::RewardedInterstitialHandleOnFailedToShow(sdk::AdError error) {
  (void)error;
  executor_.Post([this] {
    m_rewardedInterstitialShowing = false;
    Log("[RewardedInterstitial.OnFailedToShowEvent]", AdLogContext::REWARDED_INTERSTITIAL);
  });
}

void AdmobAdsManager::RewardedInterstitialHandleOnImpression() {
  executor_.Post([this] {
    Log("[RewardedInterstitial.OnDidRecordImpressionEvent]", AdLogContext::REWARDED_INTERSTITIAL);
  });
}

void AdmobAdsManager::RewardedInterstitialHandleOnDismissEvent() {
  executor_.Post([this] {
    Log("[RewardedInterstitial.OnOnDismissEvent]", AdLogContext::REWARDED_INTERSTITIAL);
    m_lastTimeFullScreenAdShown = Now();
    m_rewardedInterstitialShowing = false;
    // Dropping the object is what marks the format as empty. If it stayed, RequestLoop would go on
    // treating the used ad as ready and ask for no other.
    m_rewardedInterstitialAd.reset();
    if (m_AutoRequest) RequestRewardedInterstitialAd();
  });
}

void AdmobAdsManager::RewardedInterstitialHandleOnPaid(sdk::AdValue value) {
  (void)value;
  executor_.Post(
      [this] { Log("[RewardedInterstitial.OnPaidEvent]", AdLogContext::REWARDED_INTERSTITIAL); });
}

void AdmobAdsManager::RewardedInterstitialHandleUserEarnedReward(sdk::Reward reward) {
  (void)reward;
  // Raises the event shared with rewarded ads, so listeners cannot tell from it which format paid
  // out.
  executor_.Post([this] {
    m_rewardedInterstitialShowing = false;
    Log("[RewardedInterstitial.OnUserEarnedRewardEvent]", AdLogContext::REWARDED_INTERSTITIAL);
    OnRewardEarned.Invoke();
  });
}

// ---- SDK handlers: app-open --------------------------------------------------------------------

void AdmobAdsManager::AppOpenAdHandleOnRequestResult(std::shared_ptr<sdk::AppOpenAd> ad,
                                                     std::optional<sdk::AdError> error) {
  executor_.Post([this, ad = std::move(ad), error = std::move(error)] {
    constexpr AdLogContext ctx = AdLogContext::APP_OPEN_AD;
    if (error || !ad) {
      Log("[AppOpenAd.OnFailedToLoadEvent]: " + (error ? error->message : std::string()), ctx);
      OnAdStateChanged.Invoke(AdFormat::APP_OPEN_AD, false);
      AddMetric(AdFormat::APP_OPEN_AD, AdMetric::NOFILL);
      m_appOpenAdRequested = false;
      return;
    }
    m_appOpenAd = ad;
    // Starts the ad's lifetime. Without this time IsAppOpenAdLoaded answers false even though the
    // object is held.
    m_appOpenAdLoadTime = utcClock();
    ad->OnAdImpressionRecorded.Subscribe([this] { AppOpenAdHandleOnImpression(); });
    ad->OnAdFullScreenContentOpened.Subscribe([this] { AppOpenAdHandleOnOpening(); });
    ad->OnAdFullScreenContentClosed.Subscribe([this] { AppOpenAdHandleOnDismissEvent(); });
    ad->OnAdFullScreenContentFailed.Subscribe(
        [this](sdk::AdError e) { AppOpenAdHandleOnFailedToShow(std::move(e)); });
    ad->OnAdPaid.Subscribe([this](sdk::AdValue v) { AppOpenAdHandleOnPaid(std::move(v)); });
    Log("[AppOpenAd.OnLoadedEvent]", ctx);
    OnAdStateChanged.Invoke(AdFormat::APP_OPEN_AD, true);
    OnAppOpenAdLoaded.Invoke();
    AddMetric(AdFormat::APP_OPEN_AD, AdMetric::FILL);
    m_appOpenAdRequested = false;
  });
}

void AdmobAdsManager::AppOpenAdHandleOnOpening() {
  executor_.Post([this] {
    Log("[AppOpenAd.OnOpeningEvent]", AdLogContext::APP_OPEN_AD);
    // From here until dismissal ShowAppOpenAd refuses further calls.
    m_isShowingAppOpenAd = true;
    OnAdStateChanged.Invoke(AdFormat::APP_OPEN_AD, false);
  });
}

void AdmobAdsManager::AppOpenAdHandleOnFailedToShow(sdk::AdError error) {
  (void)error;
  executor_.Post([this] {
    // m_isShowingAppOpenAd needs no change here, because it is set by the opened event and not by
    // Show.
    m_appOpenShowing = false;
    Log("[AppOpenAd.OnFailedToShowEvent]", AdLogContext::APP_OPEN_AD);
  });
}

void AdmobAdsManager::AppOpenAdHandleOnImpression() {
  executor_.Post(
      [this] { Log("[AppOpenAd.OnDidRecordImpressionEvent]", AdLogContext::APP_OPEN_AD); });
}

void AdmobAdsManager::AppOpenAdHandleOnDismissEvent() {
  executor_.Post([this] {
    Log("[AppOpenAd.OnOnDismissEvent]", AdLogContext::APP_OPEN_AD);
    // The listeners run while both showing flags are still set, so a ShowAppOpenAd call made from
    // one of them is refused.
    OnAppOpenAdClosed.Invoke();
    // Must come before the new request: RequestAppOpenAd refuses while an unexpired ad is held.
    m_appOpenAd.reset();
    m_isShowingAppOpenAd = false;
    m_appOpenShowing = false;
    if (m_AutoRequest) RequestAppOpenAd();
  });
}

void AdmobAdsManager::AppOpenAdHandleOnPaid(sdk::AdValue value) {
  (void)value;
  executor_.Post([this] { Log("[AppOpenAd.OnPaidEvent]", AdLogContext::APP_OPEN_AD); });
}

}  // namespace Brackwyn

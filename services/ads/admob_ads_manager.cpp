// Sections: the format table · creation and start-up · request loop · requests · showing ·
// banner · pause handling · logging and metrics · SDK handlers.
//
// Every full-screen format runs through one set of operations and handlers, given the format's
// record (FormatRecord: its state and ad object) and its row of the format table (FormatInfo: its
// names, log lines and the rules in which it differs). The banner shares the handlers; its
// request and show stay its own (a view that stays up and reloads by itself).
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

// In AdFormat order. Start walks this list to announce each format as not loaded, the banner
// included, which ForEachFullScreenFormat leaves out.
constexpr AdFormat kAllFormats[] = {AdFormat::BANNER, AdFormat::INTERSTITIAL, AdFormat::REWARDED,
                                    AdFormat::REWARDED_INTERSTITIAL, AdFormat::APP_OPEN_AD};
}  // namespace

// ---- the format table ------------------------------------------------------------------------

const AdmobAdsManager::FormatInfo AdmobAdsManager::kBannerFormat = {
    .format = AdFormat::BANNER,
    .context = AdLogContext::BANNER,
    .name = "Banner",
    .fillCountedFirst = true,
    .reportsUnavailable = false,
    .afterLoaded = &AdmobAdsManager::ShowBannerIfWanted,
};

// The one row with an intervalNotReached text, so the one format that the full-screen spacing
// holds back. The two rewarded formats restart the same timer when they close but never wait for
// it. With no requestAgainOnClose, the next interstitial comes from the request loop.
const AdmobAdsManager::FormatInfo AdmobAdsManager::kInterstitialFormat = {
    .format = AdFormat::INTERSTITIAL,
    .context = AdLogContext::INTERSTITIAL,
    .name = "Interstitial",
    .defaultTimeBetweenRequests = 20.0f,
    .request = {.notInitialized = "Admob SDK not initialized. Request interstitial cancelled",
                .notEnabled = "Interstitial is not enabled. Request interstitial cancelled",
                .alreadyLoaded = "Interstitial already loaded. Request interstitial cancelled",
                .alreadyRequested = "Interstitial already requested and waiting for response",
                .requesting = "Requesting interstitial..."},
    .show = {.notInitialized = "Admob SDK not initialized. Show interstitial cancelled",
             .notEnabled = "Interstitial is not enabled. Show interstitial cancelled",
             .intervalNotReached =
                 "Max interstitial interval has not been reached. Show interstitial cancelled",
             .notLoaded = "Interstitial not loaded. Show interstitial cancelled",
             .showing = "Interstitial is loaded -> Showing interstitial..."},
    .loopNeedsAutoRequest = true,
    .showPausesApp = true,
    .closeRestartsTimer = true,
    .closedEvent = &OnInterstitialClosed,
};

// There is no alreadyLoaded text, so a direct request while an ad is held destroys that ad and
// loads another; the loop avoids this by checking HoldsLoadedAd itself. As loopNeedsAutoRequest
// stays false, the loop keeps this format filled even with m_AutoRequest off, which here stops
// just the immediate request at the close.
const AdmobAdsManager::FormatInfo AdmobAdsManager::kRewardedFormat = {
    .format = AdFormat::REWARDED,
    .context = AdLogContext::REWARDED,
    .name = "Rewarded",
    .defaultTimeBetweenRequests = 1.0f,
    .request = {.notInitialized = "Admob SDK not initialized. Request rewarded ad cancelled",
                .notEnabled = "Rewarded is not enabled. Request rewarded cancelled",
                .alreadyRequested = "Rewarded ad already requested and waiting for response",
                .requesting = "Requesting rewarded ad..."},
    .show = {.notInitialized = "Admob SDK not initialized. Show rewarded ad cancelled",
             .notEnabled = "Rewarded ad is not enabled. Show rewarded ad cancelled",
             .notLoaded = "Rewarded ad not loaded. Show rewarded ad cancelled",
             .showing = "Rewarded ad is loaded -> Showing rewarded ad..."},
    .showPausesApp = true,
    .closeRestartsTimer = true,
    .requestAgainOnClose = &AdmobAdsManager::RequestRewardedAd,
    .loadedEvent = &OnRewardedLoaded,
};

// The request's second and third lines name the rewarded ad, as they always have: the log
// listeners match these texts.
const AdmobAdsManager::FormatInfo AdmobAdsManager::kRewardedInterstitialFormat = {
    .format = AdFormat::REWARDED_INTERSTITIAL,
    .context = AdLogContext::REWARDED_INTERSTITIAL,
    .name = "RewardedInterstitial",
    .closeEventName = "OnOnDismissEvent",
    .defaultTimeBetweenRequests = 1.0f,
    .request = {.notInitialized =
                    "Admob SDK not initialized. Request rewarded interstitial ad cancelled",
                .notEnabled = "Rewarded is not enabled. Request rewarded interstitial cancelled",
                .alreadyRequested = "Rewarded ad already requested and waiting for response",
                .requesting = "Requesting rewarded interstitial ad..."},
    .show = {.notInitialized = "Admob SDK not initialized. Show rewarded interstitial ad cancelled",
             .notEnabled =
                 "Rewarded Interstitial ad is not enabled. Show rewarded interstitialad cancelled",
             .notLoaded =
                 "Rewarded Interstitial ad not loaded. Show rewarded interstitial ad cancelled",
             .showing =
                 "Rewarded Interstitial ad is loaded -> Showing rewarded interstitial ad..."},
    .showPausesApp = true,
    .closeRestartsTimer = true,
    .closeForgetsAd = true,
    .requestAgainOnClose = &AdmobAdsManager::RequestRewardedInterstitialAd,
    .loadedEvent = &OnRewardedInterstitialLoaded,
};

// No SDK-initialised guards: the start-up screen may ask before the SDK is up.
const AdmobAdsManager::FormatInfo AdmobAdsManager::kAppOpenAdFormat = {
    .format = AdFormat::APP_OPEN_AD,
    .context = AdLogContext::APP_OPEN_AD,
    .name = "AppOpenAd",
    .closeEventName = "OnOnDismissEvent",
    .defaultTimeBetweenRequests = 1.0f,
    .request = {.notEnabled = "OpenAppAd is not enabled. Request AppOpenAd cancelled",
                .alreadyLoaded = "OpenAppAd already loaded. Request AppOpenAd cancelled",
                .alreadyRequested = "AppOpenAd already requested and waiting for response",
                .requesting = "Requesting App Open Ad..."},
    .show = {.notEnabled = "AppOpenAd is not enabled. Show AppOpenAd cancelled",
             .alreadyOnScreen = "AppOpenAd is already being shown. Show AppOpenAd cancelled",
             .pausedInternally = "App paused internally/intentionally. Show AppOpenAd cancelled",
             .notLoaded = "AppOpenAd ad not loaded. Show AppOpenAd cancelled",
             .showing = "AppOpenAd is loaded -> Showing AppOpenAd..."},
    .loopNeedsAutoRequest = true,
    .showEndsStartUpCheck = true,
    .closeForgetsAd = true,
    .requestAgainOnClose = &AdmobAdsManager::RequestAppOpenAd,
    .loadedEvent = &OnAppOpenAdLoaded,
    .closedEvent = &OnAppOpenAdClosed,
    .closedEventFirst = true,
};

AdmobAdsManager::FormatState::FormatState(const FormatInfo& formatInfo)
    : info(formatInfo),
      timeBetweenRequests(formatInfo.defaultTimeBetweenRequests),
      lastTimeRequested(-formatInfo.defaultTimeBetweenRequests) {}

// A template because the four records have different types. A callback taking auto& sees the
// record with its ad type; one taking FormatState& sees the part they share.
template <class Fn>
void AdmobAdsManager::ForEachFullScreenFormat(Fn&& fn) {
  fn(interstitial_);
  fn(rewarded_);
  fn(rewardedInterstitial_);
  fn(appOpenAd_);
}

// SDK thread to main thread: the handler objects subscribed to the SDK's events.
template <class Ad>
auto AdmobAdsManager::PostOnMain(FormatRecord<Ad>& r,
                                 void (AdmobAdsManager::*work)(FormatRecord<Ad>&)) {
  // The variadic lambda fits an event of any signature and drops its arguments. It keeps a
  // reference to the record, which is a member of the manager, so the ad objects and the queue
  // have to be gone before the manager is; ReleaseAds sees to that.
  return
      [this, &r, work](const auto&...) { executor_.Post([this, &r, work] { (this->*work)(r); }); };
}

template <class Ad>
auto AdmobAdsManager::PostLoadFailure(FormatRecord<Ad>& r) {
  // The error is taken by value and moved into the queued task, because the task runs after the
  // SDK's callback has returned.
  return [this, &r](sdk::AdError error) {
    executor_.Post(
        [this, &r, error = std::move(error)] { HandleOnFailedToLoad(r, error.message); });
  };
}

// ---- creation and start-up ------------------------------------------------------------------

AdmobAdsManager::AdmobAdsManager(std::unique_ptr<sdk::MobileAds> ads) : ads_(std::move(ads)) {}

// Repeats the teardown of OnDestroy for a manager destroyed without that hook. After OnDestroy
// there is nothing left to release: Forget skips a null ad and ads_ is already empty.
AdmobAdsManager::~AdmobAdsManager() {
  ReleaseAds();
  if (instance_ == this) instance_ = nullptr;
}

void AdmobAdsManager::Awake() {
  // A second manager asks for its own destruction and leaves isInstance_ false. Start, Update,
  // OnApplicationPause and OnDestroy then return at once, so it cannot overwrite the class-wide
  // unit IDs or start a second SDK.
  if (instance_ && instance_ != this) {
    engine().Destroy(this);
    return;
  }
  instance_ = this;
  isInstance_ = true;
}

void AdmobAdsManager::Start() {
  if (!isInstance_) return;
  if (!ads_) ads_ = std::make_unique<LocalAdNetwork>();

  sdk::RequestConfiguration configuration;
  // The number goes through unchanged, so the values of m_tagForChildDirectedTreatment have to
  // match those of the SDK's enum.
  configuration.tagForChildDirectedTreatment =
      static_cast<sdk::TagForChildDirectedTreatment>(m_tagForChildDirectedTreatment);
  ads_->SetRequestConfiguration(configuration);
  // Tag 1 alone turns this off; -1 and 0 leave it on. RequestBuilder reads it for each request.
  m_canCollectDataGDPR = m_tagForChildDirectedTreatment != 1;
  ads_->SetiOSAppPauseOnBackground(true);

#if defined(__APPLE__)
  const bool ios = true;
#else
  const bool ios = false;
#endif
  // Indexed by AdFormat.
  const char* const testIDs[5] = {
      ios ? m_testiOSBannerID : m_testAndroidBannerID,
      ios ? m_testiOSInterstitialID : m_testAndroidInterstitialID,
      ios ? m_testiOSRewardedID : m_testAndroidRewardedID,
      ios ? m_testiOSRewardedInterstitialID : m_testAndroidRewardedInterstitialID,
      ios ? m_testiOSAppOpenAdID : m_testAndroidAppOpenAdID,
  };
  auto chooseID = [&](FormatState& r) {
    // One index serves three tables: REWARDED is 2, so it picks testIDs[2] and fills
    // adUnitIDs_[2], which is m_rewardedID. Reordering AdFormat means reordering testIDs and the
    // ID references in the header as well.
    const size_t i = static_cast<size_t>(r.info.format);
    // Test mode takes precedence over the IDs set in the scene.
    adUnitIDs_[i] = m_testMode ? testIDs[i] : (ios ? r.iOSID : r.androidID);
  };
  chooseID(banner_);
  ForEachFullScreenFormat(chooseID);

  m_lastTimeFullScreenAdShown = -m_timeBetweenFullScreenAdShow;
  // Computed again because the intervals are public and can be changed after construction. An
  // interstitial interval raised to 60 with the constructor's -20 still in place would hold the
  // first request back until 40 seconds.
  ForEachFullScreenFormat([](FormatState& r) { r.lastTimeRequested = -r.timeBetweenRequests; });

  for (AdFormat format : kAllFormats) OnAdStateChanged.Invoke(format, false);

  InitGoogleMobileAdsSDK();
}

void AdmobAdsManager::InitGoogleMobileAdsSDK() {
  Log("Initializing Google Mobile Ads...", AdLogContext::GENERAL);
  // The completion just posts, so m_isSDKInitialized turns true when a later Update drains the
  // queue, not within this call.
  ads_->Initialize(
      [this](const sdk::InitializationStatus& status) { HandleInitCompleteAction(status); });
}

void AdmobAdsManager::OnDestroy() {
  // A duplicate manager must not clear instance_ or release anything here. For the real one, ads_
  // is null afterwards, and that alone also stops Update.
  if (!isInstance_) return;
  ReleaseAds();
  if (instance_ == this) instance_ = nullptr;
  isInstance_ = false;
}

void AdmobAdsManager::ReleaseAds() {
  // Ad objects first: once destroyed they raise nothing, then the SDK's threads stop, and only
  // then is the executor's queue dropped, so no handler can post into a dead manager.
  Forget(banner_, true);
  ForEachFullScreenFormat([this](auto& r) { Forget(r, true); });
  ads_.reset();
  executor_.Discard();
}

template <class Ad>
void AdmobAdsManager::Forget(FormatRecord<Ad>& r, bool destroy) {
  // With `destroy` false the manager merely lets go of its reference. loadTime is left standing,
  // which does no harm since HoldsLoadedAd looks at the ad pointer first.
  if (r.ad && destroy) r.ad->Destroy();
  r.ad.reset();
  r.loaded = false;
}

// Scaled app time, so request and show intervals stand still while the engine's time does. The
// app-open expiry uses utcClock instead.
float AdmobAdsManager::Now() const {
  return static_cast<float>(engine().time().time());
}

// ---- request loop ----------------------------------------------------------------------------

void AdmobAdsManager::Update() {
  if (!isInstance_ || !ads_) return;
  // The SDK is given real time, not the scaled time of Now(). It runs before the drain so that
  // callbacks it raises during this call can be handled in the same frame.
  ads_->OnFrame(engine().time().realtimeSinceStartup());
  executor_.Drain();
  if (size_t dropped = executor_.TakeDropped()) {
    engine().ReportError("ads: the SDK raised more callbacks than one frame can take; " +
                         std::to_string(dropped) + " dropped");
  }
  // After the drain, so the loop sees the flags that this frame's answers have just set or
  // cleared.
  RequestLoop();
}

void AdmobAdsManager::RequestLoop() {
  // The app-open format has no SDK-initialised guard in Request, so this check is what keeps the
  // loop from asking for it too early.
  if (!m_isSDKInitialized) return;
  const float now = Now();
  // The formats that wait for m_AutoRequest first (interstitial, app-open), then the others.
  if (m_AutoRequest) {
    ForEachFullScreenFormat([&](auto& r) {
      if (r.info.loopNeedsAutoRequest) LoopRequest(r, now);
    });
  }
  // The two passes test opposite values of loopNeedsAutoRequest, so a format is considered at most
  // once per frame.
  ForEachFullScreenFormat([&](auto& r) {
    if (!r.info.loopNeedsAutoRequest) LoopRequest(r, now);
  });
}

// Tests the same conditions as Request before calling it. Without this, Request would write one of
// its "cancelled" lines to the log every frame while an ad is held or a request is out. With an
// interval of 1 and a request at 10.0, time 11.0 is still too early and 11.02 is due.
template <class Ad>
void AdmobAdsManager::LoopRequest(FormatRecord<Ad>& r, float now) {
  // Strictly more than the interval; a failed load has cleared `requested`, so the format is
  // asked for again one interval after the failed request.
  if (r.use && now - r.lastTimeRequested > r.timeBetweenRequests && !r.requested &&
      !HoldsLoadedAd(r) && !r.showing) {
    Request(r);
  }
}

// ---- requests --------------------------------------------------------------------------------

sdk::AdRequest AdmobAdsManager::RequestBuilder() const {
  sdk::AdRequestBuilder builder;
  // The extra is left out altogether when personalised ads are allowed, rather than sent with
  // another value.
  if (!m_canCollectDataGDPR) builder.AddExtra("npa", "1");
  return builder.Build();
}

template <class Ad>
void AdmobAdsManager::Request(FormatRecord<Ad>& r) {
  const FormatInfo::RequestTexts& t = r.info.request;
  const AdLogContext ctx = r.info.context;
  // The guards run in a fixed order and the first that fails writes its line and ends the request.
  // A null text switches its guard off, except for the use flag and the pending request, which are
  // tested for every format.
  if (t.notInitialized && !m_isSDKInitialized) return Log(t.notInitialized, ctx);
  if (!r.use) return Log(t.notEnabled, ctx);
  if (t.alreadyLoaded && HoldsLoadedAd(r)) return Log(t.alreadyLoaded, ctx);
  if (r.requested) return Log(t.alreadyRequested, ctx);

  Log(t.requesting, ctx);
  // Stays set until HandleOnLoaded or HandleOnFailedToLoad clears it. The time below is that of
  // the request, not of the answer, so a slow failure can be followed by a new request at once.
  r.requested = true;
  r.lastTimeRequested = Now();
  // The old ad goes before the new load starts. For the formats loaded through a completion, it
  // would otherwise stay in the record and could still be shown while its replacement is on the
  // way.
  Forget(r, true);
  StartLoad(r);
  // Counted before the answer even if the SDK replies during StartLoad, since the answer is posted
  // and handled in a later drain.
  AddMetric(r.info.format, AdMetric::REQUEST);
}

void AdmobAdsManager::StartLoad(FormatRecord<sdk::InterstitialAd>& r) {
  r.ad = ads_->CreateInterstitialAd(m_interstitialID);
  // Handlers are attached before LoadAd, because the answer can arrive on an SDK thread at any
  // moment after it.
  Subscribe(r, *r.ad);
  r.ad->LoadAd(RequestBuilder());
}

void AdmobAdsManager::StartLoad(FormatRecord<sdk::RewardedAd>& r) {
  r.ad = ads_->CreateRewardedAd(m_rewardedID);
  Subscribe(r, *r.ad);
  r.ad->LoadAd(RequestBuilder());
}

// The two formats below arrive through a completion; the handler stores the ad and subscribes.
void AdmobAdsManager::StartLoad(FormatRecord<sdk::RewardedInterstitialAd>& r) {
  // r.ad stays null until the posted result is handled, so the format counts as not loaded in the
  // meantime.
  ads_->LoadRewardedInterstitialAd(m_rewardedInterstitialID, RequestBuilder(),
                                   [this, &r](std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                              std::optional<sdk::AdError> error) {
                                     HandleOnRequestResult(r, std::move(ad), std::move(error));
                                   });
}

void AdmobAdsManager::StartLoad(FormatRecord<sdk::AppOpenAd>& r) {
  ads_->LoadAppOpenAd(
      m_appOpenAdID, m_appOpenAdOrientation, RequestBuilder(),
      [this, &r](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::AdError> error) {
        HandleOnRequestResult(r, std::move(ad), std::move(error));
      });
}

void AdmobAdsManager::RequestInterstitial() {
  Request(interstitial_);
}

// A member function without parameters, so that the format table can point to it as
// requestAgainOnClose. The rewarded interstitial and the app-open request serve the same way.
void AdmobAdsManager::RequestRewardedAd() {
  Request(rewarded_);
}

void AdmobAdsManager::RequestRewardedInterstitialAd() {
  Request(rewardedInterstitial_);
}

void AdmobAdsManager::RequestAppOpenAd() {
  Request(appOpenAd_);
}

void AdmobAdsManager::RequestBanner() {
  if (!m_isSDKInitialized || m_isBannerSystemRunning) return;
  // Stays set until DestroyBanner, through a failed load too, so repeated ShowBanner calls cannot
  // create a second view. The banner is not part of the request loop.
  m_isBannerSystemRunning = true;
  Log("Requesting banner...", AdLogContext::BANNER);
  banner_.ad = ads_->CreateBannerView(m_bannerID, GetBannerSize(), m_bannerPosition);
  Subscribe(banner_, *banner_.ad);
  banner_.ad->LoadAd(RequestBuilder());
  AddMetric(AdFormat::BANNER, AdMetric::REQUEST);
}

// ---- showing -----------------------------------------------------------------------------------

void AdmobAdsManager::SetAppPausedInternally() {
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
    default:
      return m_useBanner;
  }
}

bool AdmobAdsManager::HoldsLoadedAd(const FormatRecord<sdk::InterstitialAd>& r) const {
  return r.ad && r.ad->IsLoaded();
}

bool AdmobAdsManager::HoldsLoadedAd(const FormatRecord<sdk::RewardedAd>& r) const {
  return r.ad && r.ad->IsLoaded();
}

bool AdmobAdsManager::HoldsLoadedAd(const FormatRecord<sdk::RewardedInterstitialAd>& r) const {
  // The object is stored once its load has succeeded and forgotten when it closes, so holding one
  // is enough to count as loaded.
  return r.ad != nullptr;
}

bool AdmobAdsManager::HoldsLoadedAd(const FormatRecord<sdk::AppOpenAd>& r) const {
  if (!r.ad || !r.loadTime) return false;
  // An ad loaded at 08:00 still counts at 11:59 and no longer at 12:00. From then on the loop may
  // ask again, and Request destroys the stale ad.
  return utcClock() - *r.loadTime < std::chrono::hours(kAppOpenAdLifetimeHours);
}

bool AdmobAdsManager::IsInterstitialAdLoaded() const {
  return HoldsLoadedAd(interstitial_);
}

bool AdmobAdsManager::IsRewardedAdLoaded() const {
  return HoldsLoadedAd(rewarded_);
}

bool AdmobAdsManager::IsRewardedInterstitialAdLoaded() const {
  return HoldsLoadedAd(rewardedInterstitial_);
}

bool AdmobAdsManager::IsAppOpenAdLoaded() const {
  return HoldsLoadedAd(appOpenAd_);
}

bool AdmobAdsManager::WillInterstitialBeShown() const {
  // These are the guards that Show applies to the interstitial row, in the same order. A guard
  // text added to that row's show part needs its condition here too.
  return m_isSDKInitialized && m_useInterstitial &&
         Now() - m_lastTimeFullScreenAdShown > m_timeBetweenFullScreenAdShow &&
         IsInterstitialAdLoaded();
}

template <class Ad>
void AdmobAdsManager::Show(FormatRecord<Ad>& r) {
  const FormatInfo::ShowTexts& t = r.info.show;
  const AdLogContext ctx = r.info.context;
  // As in Request, the first failing guard logs its line and ends the call, and a null text means
  // that the format lacks that guard.
  if (t.notInitialized && !m_isSDKInitialized) return Log(t.notInitialized, ctx);
  if (!r.use) return Log(t.notEnabled, ctx);
  // Measured from the close of the last ad, so time spent on screen does not count. With an
  // interval of 30 and a close at 100, time 130 is refused and 130.1 passes.
  if (t.intervalNotReached &&
      !(Now() - m_lastTimeFullScreenAdShown > m_timeBetweenFullScreenAdShow)) {
    return Log(t.intervalNotReached, ctx);
  }
  if (t.alreadyOnScreen && r.onScreen) return Log(t.alreadyOnScreen, ctx);
  // The flag is used up here, after the use and on-screen guards but before the test for a loaded
  // ad. A disabled format leaves it set, while a missing ad does not save it for the next return.
  if (t.pausedInternally && m_appPausedInternally) {
    Log(t.pausedInternally, ctx);
    m_appPausedInternally = false;
    return;
  }
  if (!HoldsLoadedAd(r)) return Log(t.notLoaded, ctx);

  // The ad takes the user out of the game. On the way back OnApplicationPause calls ShowAppOpenAd,
  // which finds this flag and shows nothing, so one ad is not followed by another.
  if (r.info.showPausesApp) SetAppPausedInternally();
  // Reached once all guards have passed; a refused show leaves the start-up check pending.
  if (r.info.showEndsStartUpCheck) m_checkForAppOpenAdAtStartup = false;
  Log(t.showing, ctx);
  // Set before the SDK call so that the caller can read it right after the show. The handlers that
  // clear it are posted and cannot run before this function returns.
  r.showing = true;
  // Chosen at compile time by whether the ad type has a Show without arguments. A type without one
  // takes the reward handler as an argument; a type with an OnUserEarnedReward event gets it in
  // Subscribe.
  if constexpr (requires(Ad & ad) { ad.Show(); }) {
    r.ad->Show();
  } else {
    r.ad->Show(PostOnMain(r, &AdmobAdsManager::HandleUserEarnedReward<Ad>));
  }
}

void AdmobAdsManager::ShowInterstitialAd() {
  Show(interstitial_);
}

void AdmobAdsManager::ShowRewarded() {
  Show(rewarded_);
}

void AdmobAdsManager::ShowRewardedInterstitial() {
  Show(rewardedInterstitial_);
}

void AdmobAdsManager::ShowAppOpenAd() {
  Show(appOpenAd_);
}

// ---- banner ------------------------------------------------------------------------------------

void AdmobAdsManager::ShowBanner() {
  constexpr AdLogContext ctx = AdLogContext::BANNER;
  if (!m_useBanner) return Log("Not using banners. Show banner cancelled", ctx);
  // The wish is recorded before the checks below, since each of them may return early. Asked
  // before the SDK is up, the banner goes through this function three times: now, from the
  // initialisation handler, which leads to the request, and from the loaded handler, which reaches
  // Show.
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

void AdmobAdsManager::ShowBannerIfWanted() {
  // DestroyBanner clears the wish, so a banner hidden before initialisation ends is not requested
  // afterwards.
  if (m_showBanner) ShowBanner();
}

void AdmobAdsManager::HideBanner() {
  DestroyBanner();
}

void AdmobAdsManager::DestroyBanner() {
  m_showBanner = false;
  Log("Banner DISABLED", AdLogContext::BANNER);
  // Lets the next ShowBanner request a new view instead of waiting for the one given up here.
  m_isBannerSystemRunning = false;
  m_isBannerLoaded = false;
  OnAdStateChanged.Invoke(AdFormat::BANNER, false);
  // Before initialisation RequestBanner creates no view, so there is nothing to destroy. The wish
  // is cleared and the state announced all the same.
  if (!m_isSDKInitialized) return;
  Log("Banner destroyed", AdLogContext::BANNER);
  Forget(banner_, true);
}

sdk::AdSize AdmobAdsManager::GetBannerSize() const {
  if (m_bannerSize == BannerSize::ADAPTIVE) {
    return ads_->GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
        sdk::AdSize::kFullWidth);
  }
  // The standard sizes are 728 x 90 and 320 x 50, the source of the heights 90 and 50 in
  // GetBannerHeight.
  return IsTablet() ? sdk::AdSize::Leaderboard() : sdk::AdSize::Banner();
}

float AdmobAdsManager::GetBannerHeight() const {
  const engine::Screen& screen = engine().screen();
  float base = 90.0f;
  if (m_bannerSize == BannerSize::STANDARD) base = IsTablet() ? 90.0f : 50.0f;
  // The base height is in density-independent pixels, 160 to the inch. A standard phone banner at
  // 320 dpi is 50 * 2 = 100 pixels, about 0.052 of a window 1920 pixels high.
  const float pixels = base * (screen.dpi / 160.0f);
  const float fraction = pixels / static_cast<float>(screen.windowHeight());
  // The adaptive height is an estimate from a base of 90, capped at 15% of the window. At 480 dpi
  // and 1080 pixels high, 270 / 1080 = 0.25 becomes 0.15.
  if (m_bannerSize == BannerSize::ADAPTIVE) return std::min(fraction, 0.15f);
  return fraction;
}

bool AdmobAdsManager::IsTablet() const {
  // The whole device screen (the window), not the letterboxed game area.
  const engine::Screen& screen = engine().screen();
  const float w = static_cast<float>(screen.windowWidth()) / screen.dpi;
  const float h = static_cast<float>(screen.windowHeight()) / screen.dpi;
  // The diagonal in inches: 1600 x 2560 at 320 dpi is 5 by 8, about 9.4, a tablet; 1080 x 1920 at
  // 400 dpi is 2.7 by 4.8, about 5.5, a phone.
  return std::sqrt(w * w + h * h) >= 6.5f;
}

// ---- pause handling ----------------------------------------------------------------------------

void AdmobAdsManager::OnApplicationPause(bool paused) {
  if (paused || !isInstance_ || !m_useAppOpenAd) return;
  // The first return after launch belongs to the launch itself and shows nothing. Neither this
  // exit nor the start-up one below uses up m_appPausedInternally, which is cleared in Show.
  if (m_appJustLaunchedPause) {
    m_appJustLaunchedPause = false;
    return;
  }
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
  // Reached by a value outside the enum. The switch has no default, so a compiler with switch
  // warnings on can point out a newly added context.
  return "GENERAL";
}

void AdmobAdsManager::Log(const std::string& text, AdLogContext context) {
  assert(executor_.IsMainThread() && "AdmobAdsManager::Log runs on the main thread only.");
  // The event log is the automation contract's view of the channel, written on the main thread.
  engine().events().Emit("ad", {{"context", ContextName(context)}, {"text", text}});
  OnLogSent.Invoke(text, context);
}

void AdmobAdsManager::Metrics::AddMetric(AdMetric metric) {
  ++m_values[static_cast<size_t>(metric)];
  const int32_t answers = m_values[static_cast<size_t>(AdMetric::FILL)] +
                          m_values[static_cast<size_t>(AdMetric::NOFILL)];
  int32_t& requests = m_values[static_cast<size_t>(AdMetric::REQUEST)];
  // A banner that reloads by itself brings answers without a request. After one request and a
  // second fill there are 2 answers to 1 request, so the request count is raised to 2.
  if (requests < answers) requests = answers;
}

void AdmobAdsManager::AddMetric(AdFormat format, AdMetric metric) {
  Metrics& m = m_metrics[static_cast<size_t>(format)];
  m.AddMetric(metric);
  // The counters above are kept up to date even when nobody listens, so GetMetricValue is right at
  // any time.
  if (!OnMetricsUpdated.HasSubscribers()) return;
  OnMetricsUpdated.Invoke(format, m.GetValue(AdMetric::REQUEST), m.GetValue(AdMetric::FILL),
                          m.GetValue(AdMetric::NOFILL));
}

int AdmobAdsManager::GetMetricValue(AdFormat format, AdMetric metric) const {
  return m_metrics[static_cast<size_t>(format)].GetValue(metric);
}

// ---- SDK handlers ------------------------------------------------------------------------------
// The SDK calls the handlers on threads of its own. Each only posts its work (the Handle...
// functions below, with the event's arguments where the work needs them) to the executor, which
// runs it at the start of the next frame on the main thread.

void AdmobAdsManager::HandleInitCompleteAction(const sdk::InitializationStatus& initstatus) {
  (void)initstatus;
  executor_.Post([this] {
    Log("[OnGMAInitializedEvent]: version " + ads_->GetVersion(), AdLogContext::GENERAL);
    // Set before the banner call, because ShowBanner and RequestBanner both test it. The request
    // loop runs after the drain, so the first full-screen requests can leave in this same frame.
    m_isSDKInitialized = true;
    ShowBannerIfWanted();  // the banner asked for before initialisation is now requested
  });
}

template <class Ad>
void AdmobAdsManager::Subscribe(FormatRecord<Ad>& r, Ad& ad) {
  // The event tests are made at compile time against the ad type. An event renamed in the SDK
  // header would not fail to build here; its handler would simply no longer be attached.
  if constexpr (requires(Ad & a) { a.OnBannerAdLoaded; }) {  // a banner view
    ad.OnBannerAdLoaded.Subscribe(PostOnMain(r, &AdmobAdsManager::HandleOnLoaded<Ad>));
    ad.OnBannerAdLoadFailed.Subscribe(PostLoadFailure(r));
  } else {
    // An ad type without these events reports its load through the completion passed in StartLoad.
    if constexpr (requires(Ad & a) { a.OnAdLoaded; }) {
      ad.OnAdLoaded.Subscribe(PostOnMain(r, &AdmobAdsManager::HandleOnLoaded<Ad>));
      ad.OnAdFailedToLoad.Subscribe(PostLoadFailure(r));
    }
    ad.OnAdFullScreenContentFailed.Subscribe(
        PostOnMain(r, &AdmobAdsManager::HandleOnFailedToShow<Ad>));
    ad.OnAdImpressionRecorded.Subscribe(PostOnMain(r, &AdmobAdsManager::HandleOnImpression<Ad>));
  }
  ad.OnAdFullScreenContentOpened.Subscribe(PostOnMain(r, &AdmobAdsManager::HandleOnOpening<Ad>));
  ad.OnAdFullScreenContentClosed.Subscribe(PostOnMain(r, &AdmobAdsManager::HandleOnClosed<Ad>));
  ad.OnAdPaid.Subscribe(PostOnMain(r, &AdmobAdsManager::HandleOnPaid<Ad>));
  if constexpr (requires(Ad & a) { a.OnUserEarnedReward; }) {
    ad.OnUserEarnedReward.Subscribe(PostOnMain(r, &AdmobAdsManager::HandleUserEarnedReward<Ad>));
  }
}

template <class Ad>
void AdmobAdsManager::HandleOnRequestResult(FormatRecord<Ad>& r, std::shared_ptr<Ad> ad,
                                            std::optional<sdk::AdError> error) {
  // Even storing the ad is left to the posted task, so the record is touched on the main thread
  // alone.
  executor_.Post([this, &r, ad = std::move(ad), error = std::move(error)] {
    // A result with neither ad nor error counts as a failed load with an empty text, so the
    // pending request is still cleared.
    if (error || !ad) return HandleOnFailedToLoad(r, error ? error->message : std::string());
    r.ad = ad;
    Subscribe(r, *ad);
    // Called once the ad is stored and subscribed, because listeners of the loaded event may ask
    // for the ad or show it straight away.
    HandleOnLoaded(r);
  });
}

void AdmobAdsManager::LogEvent(const FormatState& r, const char* event) {
  // For example "[Rewarded.OnOpeningEvent]". Log listeners match such texts, so changing a name in
  // the format table changes what they see.
  Log(std::string("[") + r.info.name + "." + event + "]", r.info.context);
}

template <class Ad>
void AdmobAdsManager::HandleOnLoaded(FormatRecord<Ad>& r) {
  const FormatInfo& f = r.info;
  // Set before any listener runs, so that IsAppOpenAdLoaded already answers true inside
  // OnAppOpenAdLoaded.
  r.loadTime = utcClock();
  LogEvent(r, "OnLoadedEvent");
  if (f.fillCountedFirst) AddMetric(f.format, AdMetric::FILL);
  r.loaded = true;
  OnAdStateChanged.Invoke(f.format, true);
  if (f.loadedEvent) f.loadedEvent->Invoke();
  if (!f.fillCountedFirst) AddMetric(f.format, AdMetric::FILL);
  // Cleared after the listeners, so a rewarded request made from inside one is refused as already
  // pending and does not replace the ad just loaded.
  r.requested = false;
  // Last, because ShowBanner needs the loaded flag set above before it shows the view.
  if (f.afterLoaded) (this->*f.afterLoaded)();
}

template <class Ad>
void AdmobAdsManager::HandleOnFailedToLoad(FormatRecord<Ad>& r, const std::string& error) {
  const FormatInfo& f = r.info;
  Log(std::string("[") + f.name + ".OnFailedToLoadEvent]: " + error, f.context);
  if (f.reportsUnavailable) OnAdStateChanged.Invoke(f.format, false);
  AddMetric(f.format, AdMetric::NOFILL);
  // No retry here: the request loop asks again once the request interval has passed.
  r.requested = false;
}

template <class Ad>
void AdmobAdsManager::HandleOnOpening(FormatRecord<Ad>& r) {
  LogEvent(r, "OnOpeningEvent");
  r.onScreen = true;
  // An ad on screen is used up for its listeners, so it is announced as not loaded when it opens
  // rather than when it closes.
  if (r.info.reportsUnavailable) OnAdStateChanged.Invoke(r.info.format, false);
}

template <class Ad>
void AdmobAdsManager::HandleOnFailedToShow(FormatRecord<Ad>& r) {
  // An app-open ad stays held and can be shown at a later resume.
  r.showing = false;
  // The spacing timer is left alone: an ad that never appeared does not delay the next
  // interstitial.
  LogEvent(r, "OnFailedToShowEvent");
}

template <class Ad>
void AdmobAdsManager::HandleOnImpression(FormatRecord<Ad>& r) {
  LogEvent(r, "OnDidRecordImpressionEvent");
}

template <class Ad>
void AdmobAdsManager::HandleOnClosed(FormatRecord<Ad>& r) {
  const FormatInfo& f = r.info;
  LogEvent(r, f.closeEventName);
  // Listeners of the app-open close run while the showing flags are still set and the ad is still
  // held. Those of the interstitial run below, after the flags are cleared and the timer
  // restarted.
  if (f.closedEvent && f.closedEventFirst) f.closedEvent->Invoke();
  if (f.closeRestartsTimer) m_lastTimeFullScreenAdShown = Now();
  // Done for the two formats whose HoldsLoadedAd cannot tell a spent ad from a fresh one. Without
  // it the closed ad would count as loaded and block the next load.
  if (f.closeForgetsAd) Forget(r, false);
  r.onScreen = false;
  r.showing = false;
  if (f.closedEvent && !f.closedEventFirst) f.closedEvent->Invoke();
  // Last, because the request replaces the ad and sets the flags of the next load. It skips the
  // request interval, which the loop would wait for.
  if (f.requestAgainOnClose && m_AutoRequest) (this->*f.requestAgainOnClose)();
}

template <class Ad>
void AdmobAdsManager::HandleOnPaid(FormatRecord<Ad>& r) {
  LogEvent(r, "OnPaidEvent");
}

template <class Ad>
void AdmobAdsManager::HandleUserEarnedReward(FormatRecord<Ad>& r) {
  r.showing = false;
  LogEvent(r, "OnUserEarnedRewardEvent");
  // The event does not say which format was rewarded, so a listener that uses both has to remember
  // which show it started.
  OnRewardEarned.Invoke();
}

}  // namespace Brackwyn

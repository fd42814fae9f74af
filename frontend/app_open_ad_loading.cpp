/*
 * Drives the start-up from the counted opening to the running app. Start picks the path: straight
 * to RunInitApp, a plain timed wait, or an ad. WaitAndHide runs the timed part, while the two ad
 * callbacks and Update react to what the ad does. Once the screen has been shown, these paths end
 * in Hide, which drops the subscriptions, takes the screen down and calls RunInitApp; appStarted_
 * keeps the app from being started twice. BuildAppOpenAdLoading leaves the driver inactive, so
 * none of this runs before the caller activates its object.
 */
#include "frontend/app_open_ad_loading.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rotate_ui.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "localisation/set_text.h"
#include "localisation/text_codes.h"
#include "services/ads/admob_ads_manager.h"
#include "session/ui_style.h"

namespace Brackwyn {

// The count lives under this key between runs. A different key would read as 0 and restart the
// cycle, so an edit that changes its length stops the build.
static_assert(std::char_traits<char>::length(AppOpenAdLoading::PP_TIMES_OPENED) == 23);

void AppOpenAdLoading::Start() {
  for (auto& action : m_StopApp) {
    if (action) action();
  }
  AdmobAdsManager* ads = AdmobAdsManager::Instance;
  if (!ads || !ads->m_useAppOpenAd || !ads->m_checkForAppOpenAdAtStartup) {
    RunInitApp();
    return;
  }
  ads->m_checkForAppOpenAdAtStartup = false;

  // Counted and saved before any ad is asked for.
  engine::Prefs& prefs = engine().prefs();
  // A frequency of 0 or less becomes 1, which avoids a modulo by zero and makes each opening due.
  // With 3, the stored values 0, 1, 2 give counts 1, 2, 3; the third is due and stores 0 again.
  const int frequency = std::max(1, ads->m_appOpenAdFrequency);
  const int count = prefs.GetInt(PP_TIMES_OPENED, 0) + 1;
  const bool due = count % frequency == 0;
  prefs.SetInt(PP_TIMES_OPENED, due ? 0 : count);
  prefs.Save();

  bool loaded = false;
  if (due) {
    loaded = ads->IsAppOpenAdLoaded();
    if (!loaded) {
      loadedHandle_ = AdmobAdsManager::OnAppOpenAdLoaded.Add([this] { OnAppOpenAdLoaded(); });
    }
    // Subscribed before the routine starts, because with a loaded ad that routine goes on to
    // ShowAd and the dismissal needs a listener by then.
    closedHandle_ = AdmobAdsManager::OnAppOpenAdClosed.Add([this] { OnAppOpenAdClosed(); });
  }
  m_waitForAppOpenAdCR = StartCoroutine(WaitAndHide(!due, loaded));
}

engine::Routine AppOpenAdLoading::WaitAndHide(bool isFake, bool appOpenAdLoaded) {
  Show();
  // Both cases wait the same time. When an ad is due but not loaded, OnAppOpenAdLoaded may stop
  // this routine during the wait, and then nothing below it runs.
  if (isFake || !appOpenAdLoaded) {
    co_await engine::WaitSeconds(kWaitSeconds);
    m_waitForAppOpenAdCR = {};
    // The time is up, so an ad that loads from now on must not open over the running app.
    if (!isFake && loadedHandle_) {
      AdmobAdsManager::OnAppOpenAdLoaded.Remove(loadedHandle_);
      loadedHandle_ = 0;
    }
    Hide();
    co_return;
  }
  m_waitForAppOpenAdCR = {};
  ShowAd();
}

void AppOpenAdLoading::OnAppOpenAdLoaded() {
  // The wait has to stop first: left running, its timeout would call Hide and start the app while
  // the ad is up.
  if (m_waitForAppOpenAdCR) StopCoroutine(m_waitForAppOpenAdCR);
  m_waitForAppOpenAdCR = {};
  AdmobAdsManager::OnAppOpenAdLoaded.Remove(loadedHandle_);
  loadedHandle_ = 0;
  ShowAd();
}

void AppOpenAdLoading::OnAppOpenAdClosed() {
  Hide();
}

void AppOpenAdLoading::ShowAd() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance;
  if (ads) ads->ShowAppOpenAd();
  // Read after the call, since the flag tells whether the show was accepted. A missing manager
  // ends the same way as a refusal.
  if (ads && ads->m_appOpenShowing) {
    awaitingClose_ = true;  // the screen stays up behind the ad
  } else {
    Hide();  // refused: no close will come
  }
}

void AppOpenAdLoading::Update() {
  // An ad that failed to present clears the manager's showing flag and raises no close.
  if (!awaitingClose_) return;
  AdmobAdsManager* ads = AdmobAdsManager::Instance;
  // A normal dismissal goes through Hide, which clears awaitingClose_, so this check acts only
  // while no close has arrived.
  if (!ads || !ads->m_appOpenShowing) Hide();
}

void AppOpenAdLoading::Show() {
  if (m_loadingScreen) m_loadingScreen->SetActive(true);
}

// May be reached more than once: the handles are zeroed and RunInitApp has its own guard. The
// app's actions come last, when the screen is already down.
void AppOpenAdLoading::Hide() {
  Unsubscribe();
  awaitingClose_ = false;
  if (m_loadingScreen) m_loadingScreen->SetActive(false);
  RunInitApp();
}

void AppOpenAdLoading::RunInitApp() {
  if (appStarted_) return;
  // Set before the actions run, so one that leads back here returns at once. The start-up hold is
  // also released first, and the actions see it cleared.
  appStarted_ = true;
  ReleaseStartUp();
  for (auto& action : m_InitApp) {
    if (action) action();
  }
}

void AppOpenAdLoading::Unsubscribe() {
  // Handle 0 means not subscribed, so zeroing both makes a second call do nothing.
  if (loadedHandle_) AdmobAdsManager::OnAppOpenAdLoaded.Remove(loadedHandle_);
  if (closedHandle_) AdmobAdsManager::OnAppOpenAdClosed.Remove(closedHandle_);
  loadedHandle_ = closedHandle_ = 0;
}

void AppOpenAdLoading::ReleaseStartUp() {
  // Only the instance that set the manager's flag clears it.
  if (holdsStartUp_ && AdmobAdsManager::Instance) {
    AdmobAdsManager::Instance->m_startUpInProgress = false;
  }
  holdsStartUp_ = false;
}

void AppOpenAdLoading::OnDestroy() {
  Unsubscribe();
  ReleaseStartUp();  // a scene left before the screen went must not hold resumes back for good
}

AppOpenAdLoading* BuildAppOpenAdLoading(engine::Engine& e,
                                        std::vector<std::function<void()>> stopApp,
                                        std::vector<std::function<void()>> initApp) {
  using engine::RectSettings;
  // Above the scene, below the ads' own canvas, so that the app-open ad comes over it.
  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "LoadingCanvas", .sortingOrder = 900});
  engine::GameObject& screen = canvas->gameObject();
  screen.SetActive(false);
  screen.SetPanelId(AppOpenAdLoading::kLoadingPanel);
  style::Backdrop(e, screen, style::kPaper);

  // A soft sun behind the logo.
  engine::CreateImage(e, "Halo", screen,
                      {.rect = style::Centered({0.5f, 0.4f}, {}, {1000, 1000}),
                       .color = style::kGold.WithAlpha(0.16f),
                       .cornerRadius = 500.0f,
                       .raycastTarget = false});
  // Created after the halo and so drawn over it. A corner radius of half the side makes a disc:
  // 360 of 720 here, 500 of 1000 above.
  engine::CreateImage(e, "Glow", screen,
                      {.rect = style::Centered({0.5f, 0.4f}, {}, {720, 720}),
                       .color = style::kGold.WithAlpha(0.22f),
                       .cornerRadius = 360.0f,
                       .raycastTarget = false});
  engine::CreateImage(e, "Logo", screen,
                      {.rect = style::Centered({0.5f, 0.4f}, {}, {880, 440}),
                       .sprite = e.renderer().sprites().Load("logo"),
                       .preserveAspect = true,
                       .aspectRatio = 2.0f,
                       .raycastTarget = false});

  // The game's name under the logo, as the splash before it shows it.
  engine::Text* name =
      style::Label(e, screen, "Name", style::Centered({0.5f, 0.6f}, {}, {1000, 220}), "Recess",
                   170.0f, style::kPlayer2, true);
  name->style.outline = style::kInk;
  name->style.outlineWidth = 10.0f;

  engine::GameObject* spinner =
      engine::CreateUIObject(e, "Spinner", screen, style::Centered({0.5f, 0.71f}, {}, {110, 110}));
  engine::CreateImage(e, "Star", *spinner,
                      {.color = style::kOrange,
                       .sprite = e.renderer().sprites().Load("star"),
                       .preserveAspect = true,
                       .aspectRatio = 1.0f,
                       .raycastTarget = false});
  spinner->AddComponent<engine::RotateUI>()->rotationSpeed = 220.0f;
  engine::Text* label =
      style::Label(e, screen, "Loading", style::Centered({0.5f, 0.78f}, {}, {900, 110}), "Loading…",
                   style::kBody * 1.2f, style::kInk, true);
  label->gameObject().AddComponent<SetText>(text_codes::kLoading);

  // The driver has its own object, apart from the screen, so hiding the screen does not switch the
  // driver off. It stays inactive while its fields are filled in.
  engine::GameObject* director = e.CreateObject("AppOpenAdLoading");
  director->SetActive(false);
  auto* loading = director->AddComponent<AppOpenAdLoading>();
  loading->m_loadingScreen = &screen;
  loading->m_StopApp = std::move(stopApp);
  loading->m_InitApp = std::move(initApp);
  // From here until the app proper starts, the start-up decides about the app-open ad.
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance) {
    ads->m_startUpInProgress = true;
    loading->holdsStartUp_ = true;
  }
  return loading;
}

}  // namespace Brackwyn

#include "services/ads/local_ad_display.h"

#include "engine/engine.h"
#include "services/ads/admob_ads_manager.h"

namespace Brackwyn {

namespace {
engine::GameObject* MakePanel(engine::Engine& engine, engine::GameObject& parent, const char* name,
                              const char* id) {
  engine::GameObject* panel = engine.CreateObject(name, &parent);
  panel->SetActive(false);
  panel->SetPanelId(id);
  return panel;
}
}  // namespace

void LocalAdDisplay::Awake() {
  bannerPanel_ = MakePanel(engine(), gameObject(), "AdBanner", kBannerPanel);
  interstitialPanel_ = MakePanel(engine(), gameObject(), "AdInterstitial", kInterstitialPanel);
  appOpenPanel_ = MakePanel(engine(), gameObject(), "AdAppOpen", kAppOpenPanel);
  if (LocalAdNetwork* network = Network()) {
    const engine::Screen& screen = engine().screen();
    network->SetScreen(screen.windowWidth(), screen.windowHeight(), screen.dpi);
  }
}

LocalAdNetwork* LocalAdDisplay::Network() const {
  auto* manager = GetComponent<AdmobAdsManager>();
  if (!manager) return nullptr;
  return dynamic_cast<LocalAdNetwork*>(manager->sdkInterface());
}

void LocalAdDisplay::LateUpdate() { Refresh(); }

bool LocalAdDisplay::Close() {
  LocalAdNetwork* network = Network();
  if (!network || !network->CloseFullScreenAd()) return false;
  Refresh();
  return true;
}

void LocalAdDisplay::Refresh() {
  LocalAdNetwork* network = Network();
  if (!network) {
    state_ = {};
  } else {
    const engine::Screen& screen = engine().screen();
    network->SetScreen(screen.windowWidth(), screen.windowHeight(), screen.dpi);
    state_ = network->display();
    if (state_.banner.visible) state_.banner.heightFraction = GetComponent<AdmobAdsManager>()->GetBannerHeight();
  }
  const auto& full = state_.fullScreen;
  const bool appOpen = full.visible && full.format == LocalAdKind::kAppOpen;
  bannerPanel_->SetActive(state_.banner.visible);
  interstitialPanel_->SetActive(full.visible && !appOpen);
  appOpenPanel_->SetActive(appOpen);
}

}  // namespace Brackwyn

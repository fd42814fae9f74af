// Placeholder rating flow: straight to the store page.
#include "services/android_rate.h"

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "services/ads/admob_ads_manager.h"

void AndroidRate::Awake() {
  if (Instance && Instance != this) {
    engine().Destroy(this);
    return;
  }
  Instance = this;
}

void AndroidRate::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AndroidRate::RateAndroid() {
  if (Brackwyn::AdmobAdsManager::Instance)
    Brackwyn::AdmobAdsManager::Instance->SetAppPausedInternally();
  engine().platform().OpenURL(androidRateUrl + engine().platform().AppIdentifier());
}

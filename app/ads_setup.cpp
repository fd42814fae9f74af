#include "services/ads/ads_setup.h"

#include "engine/engine.h"
#include "services/ads/admob_ads_manager.h"
#include "services/ads/ads_settings.h"
#include "services/ads/local_ad_display.h"
#include "services/ads/local_ad_network.h"

namespace Brackwyn {

AdmobAdsManager* CreateAdsManager(engine::Engine& engine, std::unique_ptr<sdk::MobileAds> ads) {
  if (AdmobAdsManager::Instance) return AdmobAdsManager::Instance;
  const AdsSettings settings = LoadAdsSettings(engine);
  const bool local = !ads;
  if (local) ads = std::make_unique<LocalAdNetwork>(settings.localNetwork);
  engine::GameObject* object = engine.CreateObject("AdmobAdsManager");
  auto* manager = object->AddComponent<AdmobAdsManager>(std::move(ads));
  ApplyAdsSettings(settings, *manager);
  if (local) object->AddComponent<LocalAdDisplay>();
  engine.DontDestroyOnLoad(object);
  return manager;
}

}  // namespace Brackwyn

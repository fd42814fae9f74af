/*
 * Joins the game's house ads to the loaded ad settings, then uses those settings twice: to build
 * the local network when no SDK is given, and to configure the manager.
 */
#include "app/ads_setup.h"

#include <vector>

#include "engine/engine.h"
#include "frontend/local_ad_display.h"
#include "services/ads/admob_ads_manager.h"
#include "services/ads/ads_settings.h"
#include "services/ads/local_ad_network.h"
#include "session/game_catalogue.h"

namespace Brackwyn {

std::span<const HouseAd> GameHouseAds() {
  // Built on the first call and kept, because the returned span points into this vector's storage.
  static const std::vector<HouseAd> kHouseAds = [] {
    std::vector<HouseAd> ads;
    for (const GameInfo& info : GameCatalogue()) {
      ads.push_back({info.name, info.scene, info.adTitle, info.adTagline, info.nameCode,
                     info.summaryCode, info.icon, info.color});
    }
    ads.push_back(LadderHouseAd());
    return ads;
  }();
  return kHouseAds;
}

AdmobAdsManager* CreateAdsManager(engine::Engine& engine, std::unique_ptr<sdk::MobileAds> ads) {
  // An SDK passed to a repeated call is destroyed unused on return.
  if (AdmobAdsManager::Instance) return AdmobAdsManager::Instance;
  AdsSettings settings = LoadAdsSettings(engine);
  settings.localNetwork.houseAds = GameHouseAds();
  // Recorded now because `ads` is filled on the next line and moved from after that, so a later
  // null test would mislead.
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

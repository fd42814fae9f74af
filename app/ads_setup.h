// The game's set-up of its ads: one object for the whole run holding the ads manager and, with
// the local ad network, the on-screen panels of its ads.
#pragma once

#include <memory>
#include <span>

#include "services/ads/house_ads.h"
#include "services/sdk/mobile_ads.h"

namespace engine {
class Engine;
}

namespace Brackwyn {

class AdmobAdsManager;

/// The house ads of the local ad network: one per game, from the game catalogue's rows, then
/// the challenge ladder's. Static storage.
std::span<const HouseAd> GameHouseAds();

/// Creates the object "AdmobAdsManager" (kept across scene loads) with the manager set from
/// ads.json (see ads_settings.h). `ads` is the SDK to use; null makes the local ad network from
/// the file's settings and adds LocalAdDisplay beside the manager. Call once at boot, before the
/// first frame; a second call returns the manager that exists. Owned by its object.
AdmobAdsManager* CreateAdsManager(engine::Engine& engine,
                                  std::unique_ptr<sdk::MobileAds> ads = nullptr);

}  // namespace Brackwyn

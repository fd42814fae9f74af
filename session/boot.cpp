/*
 * Creates the ads manager on the engine before the first scene loads.
 */
#include "session/boot.h"

#include "engine/engine.h"
#include "services/ads/ads_setup.h"

bool BootGame(engine::Engine& engine, const engine::AppOptions& options) {
  (void)options;
  Brackwyn::CreateAdsManager(engine);
  return true;
}

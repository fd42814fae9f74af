// What the local ad network puts on screen: once per frame (LateUpdate) it copies the network's
// state, adds the banner's height from the ads manager, and shows or hides the panels
// `ad.banner`, `ad.interstitial` (also rewarded formats) and `ad.app_open` so that the event log
// records them. A tap released inside the close button's rectangle (CloseButtonRect) closes a
// full-screen ad once its close button has appeared; Draw paints the placeholder overlay (a
// house-ad card over a dimmed screen, the banner strip). Lives on the ads manager's object; does
// nothing when the manager's SDK is not the local network.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "services/ads/local_ad_network.h"

namespace engine {
class GameObject;
class Painter;
}  // namespace engine

namespace Brackwyn {

class AdmobAdsManager;

class LocalAdDisplay : public engine::Component {
 public:
  /// Panel ids, as the automation contract names them.
  static constexpr const char* kBannerPanel = "ad.banner";
  static constexpr const char* kInterstitialPanel = "ad.interstitial";
  static constexpr const char* kAppOpenPanel = "ad.app_open";
  /// Id of the full-screen ad's close button.
  static constexpr const char* kCloseButton = "ad.close";

  /// What to draw this frame; a copy refreshed in LateUpdate and by Close. Valid until the next
  /// frame.
  const LocalAdDisplayState& state() const { return state_; }
  /// Presses the full-screen ad's close button. False, and nothing happens, when no full-screen
  /// ad is up or its close button has not appeared yet.
  bool Close();

  /// The close button of a full-screen ad, window pixels (top-right corner).
  engine::Rect CloseButtonRect() const;
  /// The banner strip, window pixels; empty while no banner is visible.
  engine::Rect BannerRect() const;
  /// Paints what state() holds, in window pixels (the painter's transform must be the identity).
  void Draw(engine::Painter& painter) const;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  LocalAdNetwork* Network() const;
  void Refresh();

  LocalAdDisplayState state_;
  engine::GameObject* bannerPanel_ = nullptr;
  engine::GameObject* interstitialPanel_ = nullptr;
  engine::GameObject* appOpenPanel_ = nullptr;
};

}  // namespace Brackwyn

// What the local ad network puts on screen, drawn with the engine's UI: a canvas of its own
// ("AdsCanvas", kept across scene loads, above every scene canvas) holding
//   - the banner strip (panel `ad.banner`) at the manager's anchor, as tall as its
//     GetBannerHeight() says, with a house ad: an "Ad" badge, the game's icon, its translated name
//     and summary, and a "Play" call to action;
//   - the full-screen ad: a dimmed backdrop (panel `ad.interstitial` for interstitial and rewarded
//     formats, `ad.app_open` for the app-open ad, which also says it leads back into the game),
//     a card with the house ad, and the close button `ad.close`, an engine Button that shows the
//     seconds left and takes taps only once the network lets the ad be closed.
// Once per frame (LateUpdate) it copies the network's state and brings the widgets up to date.
// Lives on the ads manager's object; does nothing when the manager's SDK is not the local network.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "services/ads/local_ad_network.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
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
  /// Above every scene canvas and the start-up loading screen.
  static constexpr int kSortingOrder = 1000;

  /// What is drawn this frame; a copy refreshed in LateUpdate and by Close.
  const LocalAdDisplayState& state() const { return state_; }
  /// Presses the full-screen ad's close button. False, and nothing happens, when no full-screen
  /// ad is up or its close button has not appeared yet.
  bool Close();

  /// The banner strip in canvas units (1080 × 1920, y down); empty while no banner is visible.
  engine::Rect BannerRect() const;
  /// The close button (null before Awake).
  engine::Button* closeButton() const { return closeButton_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  struct AdWidgets {
    engine::Image* icon = nullptr;
    engine::Text* title = nullptr;
    engine::Text* tagline = nullptr;
  };
  /// The "Ad" mark of a creative, sized to its word in the current language.
  struct AdBadge {
    engine::Image* back = nullptr;
    engine::Text* text = nullptr;
    std::string fitted;  // the word the width was last fitted to
    float padding = 0.0f;
    float maxWidth = 0.0f;
  };
  LocalAdNetwork* Network() const;
  AdBadge MakeBadge(engine::GameObject& parent, const engine::RectSettings& rect, float textSize,
                    float padding, float maxWidth);
  void FitBadge(AdBadge& badge);
  void Build();
  void Refresh();
  void LayOutBanner();
  void Fill(AdWidgets& widgets, const HouseAd* ad);

  LocalAdDisplayState state_;
  /// What the widgets were last laid out for: they are touched again only when it changes.
  struct Shown {
    bool bannerVisible = false;
    int anchor = 0;
    int sizeW = 0, sizeH = 0, sizeType = 0;
    float heightFraction = 0.0f;
    const HouseAd* bannerAd = nullptr;
    bool fullVisible = false;
    int format = 0;
    const HouseAd* fullAd = nullptr;
    bool closeAvailable = false;
    int secondsLeft = 0;
    int language = -1;
    std::string bannerWord, cardWord;
    bool operator==(const Shown&) const = default;
  };
  Shown Describe() const;
  std::optional<Shown> shown_;
  const LocalAdNetwork* screenFor_ = nullptr;  // the network last told the screen size
  int screenW_ = 0, screenH_ = 0;
  float screenDpi_ = 0.0f;
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* bannerPanel_ = nullptr;
  engine::GameObject* fullScreen_ = nullptr;
  engine::GameObject* interstitialPanel_ = nullptr;
  engine::GameObject* appOpenPanel_ = nullptr;
  engine::Button* closeButton_ = nullptr;
  engine::Text* closeLabel_ = nullptr;
  engine::Image* bannerCta_ = nullptr;
  engine::GameObject* cardRoot_ = nullptr;
  engine::Image* cardHeader_ = nullptr;
  engine::Image* cardHeaderFoot_ = nullptr;
  engine::Image* cardCta_ = nullptr;
  AdBadge bannerBadge_;
  AdBadge cardBadge_;
  AdWidgets banner_;
  AdWidgets card_;
  const HouseAd* bannerAd_ = nullptr;
  const HouseAd* cardAd_ = nullptr;
};

}  // namespace Brackwyn

// The cross-promotion buttons. Ctrl_BotonRemoteConfigMoreGames shows a picture and opens a store
// link that both come from remote configuration; it starts loading once the analytics service is
// ready. Until (and unless) the remote picture arrives it shows the promotion picture shipped
// with the game, so the box is never blank; the download waits for the network policy
// (services/network_policy.h: offline, consent, headless). A picture fetched once, or an address
// that failed once, is remembered for the run: later buttons (every return to the menu) neither
// download it again nor report the failure again. CrossPromoButton is switched by the scene from
// its loading look to its active look.
#pragma once

#include <memory>
#include <string>

#include "engine/net/image_fetcher.h"
#include "engine/render/painter.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Button;
class Image;
class CanvasGroup;
class Engine;
class GameObject;
}  // namespace engine

class Ctrl_BotonRemoteConfigMoreGames : public engine::Component {
 public:
  /// The button's picture: the shipped one (placeholder) until the downloaded image replaces it.
  engine::Image* img = nullptr;
  /// Loading has started (once per button).
  bool cargadoRemoteConfig = false;
  /// The store link to open; empty until the remote value has been read.
  std::string sLink;
  /// Shown (a small spinner over the shipped picture) until the final picture is in place.
  engine::GameObject* goLoading = nullptr;
  /// The promotion picture shipped with the game, drawn at placeholderRect with goPlaceholder (a
  /// caption) beside it until a downloaded picture replaces it, and for good when there is none.
  engine::Sprite placeholder;
  engine::RectSettings placeholderRect;
  engine::GameObject* goPlaceholder = nullptr;
  /// Where a downloaded picture is drawn.
  engine::RectSettings pictureRect;
  /// Limits of the picture download (size, time, dimensions).
  engine::ImageFetchSettings fetchSettings;

  /// Opens sLink (after telling the ads manager the pause is ours) once the link is known.
  void ClickMoreGames();

  /// True once the final picture is in place: the downloaded one, or the shipped one when the
  /// download failed or is not made (offline, headless).
  bool pictureShown() const { return pictureShown_; }
  /// True while the shipped picture is shown (no downloaded picture).
  bool usingPlaceholder() const { return usingPlaceholder_; }
  /// True while the download waits for the consent window to be answered.
  bool waitingForConsent() const { return waitingForConsent_; }

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CargarRemoteConfigCross();
  /// Starts the download when the network policy allows it now.
  void TryFetch();
  void OnPicture(const engine::ImageFetchResult& result);
  void ShowDownloaded(const engine::Sprite& picture);
  void KeepShippedPicture();

  std::unique_ptr<engine::ImageFetcher> fetcher_;
  engine::ImageRequest request_;
  std::string address_;
  bool pictureShown_ = false;
  bool usingPlaceholder_ = true;
  bool waitingForConsent_ = false;
  bool waitingForOther_ = false;
};

class CrossPromoButton : public engine::Component {
 public:
  /// The promotion picture.
  engine::Image* m_promoImg = nullptr;
  /// The loading indicator.
  engine::GameObject* m_loadingGO = nullptr;

  /// Opaque picture, the button's group interactable, blocking and fully opaque, no indicator.
  void EnableButton();
};

/// Builds a Ctrl_BotonRemoteConfigMoreGames button with automation id `id` under `parent`
/// (the menu uses "menu.more_games", the settings panel "settings.more_games").
engine::Button* BuildMoreGamesButton(engine::Engine& engine, engine::GameObject& parent,
                                     const engine::RectSettings& rect, const std::string& id);

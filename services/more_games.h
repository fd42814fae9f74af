// The cross-promotion buttons. Ctrl_BotonRemoteConfigMoreGames shows a picture and opens a store
// link that both come from remote configuration; it starts loading once the analytics service is
// ready. CrossPromoButton is switched by the scene from its loading look to its active look.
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
  /// The button's picture; receives the downloaded image (or the placeholder when it fails).
  engine::Image* img = nullptr;
  /// Loading has started (once per button).
  bool cargadoRemoteConfig = false;
  /// The store link to open; empty until the remote value has been read.
  std::string sLink;
  /// Shown until the picture is in place.
  engine::GameObject* goLoading = nullptr;
  /// Drawn instead of a picture that could not be downloaded or decoded, at placeholderRect,
  /// with goPlaceholder (a caption) shown beside it.
  engine::Sprite placeholder;
  engine::RectSettings placeholderRect;
  engine::GameObject* goPlaceholder = nullptr;
  /// Limits of the picture download (size, time, dimensions).
  engine::ImageFetchSettings fetchSettings;

  /// Opens sLink (after telling the ads manager the pause is ours) once the link is known.
  void ClickMoreGames();

  /// True once the picture (or the placeholder) is shown.
  bool pictureShown() const { return pictureShown_; }
  /// True when the download failed and the placeholder is shown.
  bool usingPlaceholder() const { return usingPlaceholder_; }

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CargarRemoteConfigCross();
  void OnPicture(const engine::ImageFetchResult& result);

  std::unique_ptr<engine::ImageFetcher> fetcher_;
  engine::ImageRequest request_;
  bool pictureShown_ = false;
  bool usingPlaceholder_ = false;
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

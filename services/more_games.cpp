/*
 * Drives a promotion button from a loading look to a downloaded picture or a placeholder, and
 * opens the configured link on a tap. The builder creates the button and hands its picture,
 * caption and spinner to the component through plain pointers. Update then waits for the analytics
 * manager to report ready and starts one coroutine, which reads the link and the picture address
 * and begins the download. Polling continues from Update, and the result ends in OnPicture, which
 * settles the final look.
 */
#include "services/more_games.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/rotate_ui.h"
#include "localisation/text_codes.h"
#include "services/ads/admob_ads_manager.h"
#include "services/firebase_manager.h"
#include "services/remote_config_defaults.h"
#include "session/ui_style.h"

// ---- Ctrl_BotonRemoteConfigMoreGames ---------------------------------------------------------

void Ctrl_BotonRemoteConfigMoreGames::Update() {
  // Stays ahead of the early return: the download runs after cargadoRemoteConfig is set, so below
  // that line the fetcher would get no more polls.
  if (fetcher_) fetcher_->Poll();
  if (cargadoRemoteConfig) return;
  FirebaseManager* firebase = FirebaseManager::Instance;
  if (!firebase || !firebase->isFirebaseReady_.load()) return;
  // Set before the coroutine starts, so the next frame cannot start a second one.
  cargadoRemoteConfig = true;
  StartCoroutine(CargarRemoteConfigCross());
}

// Gives up one frame first, then looks the manager up again, since the pointer Update tested may
// have been cleared meanwhile.
engine::Routine Ctrl_BotonRemoteConfigMoreGames::CargarRemoteConfigCross() {
  co_await engine::NextFrame();
  engine::Engine& e = engine();
  FirebaseManager* firebase = FirebaseManager::Instance;
  if (!firebase) co_return;
  e.Log("----CargarRemoteConfigCross");
  e.Log("----> cross_promo_img_2p: " +
        firebase->GetRemoteConfigString(remote_config::kKeyCrossPromoImg2p));
  // Stored before the download begins, so a tap can open the link while the picture is loading or
  // after it has failed.
  sLink = firebase->GetRemoteConfigString(remote_config::kKeyCrossPromoLinkAndroid);
  const std::string address =
      firebase->GetRemoteConfigString(remote_config::kKeyCrossPromoImgAndroid);
  // The picture comes from an address we do not control: the fetcher allows http/https only,
  // caps size and time, and decodes and checks the picture off the main thread. Update polls it.
  if (!fetcher_) fetcher_ = std::make_unique<engine::ImageFetcher>(e.events(), fetchSettings);
  // The callback holds a bare `this`; the request is kept so that OnDestroy can cancel it.
  request_ = fetcher_->Fetch(address,
                             [this](const engine::ImageFetchResult& result) { OnPicture(result); });
}

// Both outcomes end the loading look, so a failed download does not leave the spinner turning.
void Ctrl_BotonRemoteConfigMoreGames::OnPicture(const engine::ImageFetchResult& result) {
  if (img) {
    // The builder creates the image with a clear colour; without this neither sprite would be
    // visible.
    img->color = engine::colors::kWhite;
    if (result.ok()) {
      const engine::DecodedImage& picture = result.image;
      img->sprite = engine().renderer().sprites().FromPixels(
          "cross_promo:" + result.url, picture.width, picture.height, picture.rgba);
      // Cast before dividing, as integers would lose the fraction: 300 by 200 gives 1.5, not 1.
      img->aspectRatio = static_cast<float>(picture.width) / static_cast<float>(picture.height);
      usingPlaceholder_ = false;
    } else {
      // The error event is the fetcher's; the button keeps working with a tidy stand-in.
      img->sprite = placeholder;
      // Only the failure case moves the image, making room for the caption; a downloaded picture
      // keeps the stretched rect from the builder.
      if (auto* rect = img->gameObject().GetComponent<engine::RectTransform>())
        rect->Apply(placeholderRect);
      img->aspectRatio = placeholder ? placeholder->aspect() : 1.0f;
      usingPlaceholder_ = true;
    }
    img->preserveAspect = true;
  }
  if (goPlaceholder) goPlaceholder->SetActive(usingPlaceholder_);
  if (goLoading) goLoading->SetActive(false);
  pictureShown_ = true;
}

// The flag is set at least a frame before the link is read, so the empty check covers that gap as
// well as a link configured as empty.
void Ctrl_BotonRemoteConfigMoreGames::ClickMoreGames() {
  if (!cargadoRemoteConfig || sLink.empty()) return;
  if (Brackwyn::AdmobAdsManager* ads = Brackwyn::AdmobAdsManager::Instance)
    ads->SetAppPausedInternally();
  engine().platform().OpenURL(sLink);
}

// Cancels before the fetcher is released, because the pending callback points at this component.
void Ctrl_BotonRemoteConfigMoreGames::OnDestroy() {
  request_.Cancel();
  fetcher_.reset();
}

// ---- CrossPromoButton ------------------------------------------------------------------------

void CrossPromoButton::EnableButton() {
  if (m_promoImg) m_promoImg->color = engine::colors::kWhite;
  // The canvas group is optional; without one, only the picture and the indicator change.
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    group->interactable = true;
    group->blocksRaycasts = true;
    group->SetAlpha(1.0f);
  }
  if (m_loadingGO) m_loadingGO->SetActive(false);
}

// ---- the button ------------------------------------------------------------------------------

engine::Button* BuildMoreGamesButton(engine::Engine& e, engine::GameObject& parent,
                                     const engine::RectSettings& rect, const std::string& id) {
  using engine::RectSettings;
  engine::Button* button = engine::CreateButton(
      e, id, parent,
      {.id = id, .rect = rect, .color = style::kInk.WithAlpha(0.08f), .cornerRadius = 36.0f});
  engine::GameObject& go = button->gameObject();
  auto* more = go.AddComponent<Ctrl_BotonRemoteConfigMoreGames>();
  button->onClick = [more] { more->ClickMoreGames(); };

  // The picture is invisible until something is in it.
  more->img = engine::CreateImage(e, "Picture", go,
                                  {.rect = RectSettings::Stretch(8.0f),
                                   .color = engine::colors::kClear,
                                   .raycastTarget = false});
  more->placeholder = e.renderer().sprites().Load("star");

  // Shown when the picture could not be had: the placeholder sits left, a caption beside it.
  const float h = rect.sizeDelta.y;
  const float w = rect.sizeDelta.x;
  // Sizes follow the button's height and width. For 400 by 100 the icon is 70 wide and the caption
  // 400 - 70 - 60 = 270, the 60 being left for margins and gap; its text size is at most 34. On a
  // 100 by 100 button the width would be -30, so it is held at 1.
  const float icon = h * 0.7f;
  more->placeholderRect = RectSettings::At({0.0f, 0.5f}, {h * 0.2f, 0.0f}, {icon, icon});
  engine::GameObject* fallback = engine::CreateUIObject(e, "Fallback", go);
  fallback->SetActive(false);
  more->goPlaceholder = fallback;
  style::CodeLabel(e, *fallback, "Caption",
                   RectSettings::At({1.0f, 0.5f}, {-h * 0.2f, 0.0f},
                                    {std::max(w - icon - h * 0.6f, 1.0f), h * 0.8f}),
                   text_codes::kCrossPromoCaption, std::min(style::kButton, h * 0.34f),
                   style::kPurple);

  // Active from the start, unlike the fallback; OnPicture turns it off.
  engine::GameObject* loading = engine::CreateUIObject(e, "Loading", go);
  more->goLoading = loading;
  engine::GameObject* spinner = engine::CreateUIObject(
      e, "Spinner", *loading, style::Centered({0.5f, 0.5f}, {}, {h * 0.5f, h * 0.5f}));
  engine::CreateImage(e, "Star", *spinner,
                      {.color = engine::colors::kWhite.WithAlpha(0.8f),
                       .sprite = e.renderer().sprites().Load("star"),
                       .raycastTarget = false});
  spinner->AddComponent<RotateUI>()->rotationSpeed = 120.0f;
  return button;
}

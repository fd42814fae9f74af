#include "frontend/more_games.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rotate_ui.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "localisation/text_codes.h"
#include "services/ads/admob_ads_manager.h"
#include "services/firebase_manager.h"
#include "services/network_policy.h"
#include "services/remote_config_defaults.h"
#include "session/ui_style.h"

namespace {

// What this run already knows of promotion pictures, kept across scene loads: the picture of an
// address fetched once, or null for an address that failed once.
class CrossPromoMemory : public engine::Component {
 public:
  std::map<std::string, engine::Sprite> pictures;
  /// Addresses a button is downloading now: another button with the same one waits for it.
  std::set<std::string> downloading;

  static CrossPromoMemory& Of(engine::Engine& e) {
    if (auto* memory = e.FindObjectOfType<CrossPromoMemory>()) return *memory;
    engine::GameObject* go = e.CreateObject("CrossPromoMemory");
    e.DontDestroyOnLoad(go);
    return *go->AddComponent<CrossPromoMemory>();
  }
};

}  // namespace

// ---- Ctrl_BotonRemoteConfigMoreGames ---------------------------------------------------------

void Ctrl_BotonRemoteConfigMoreGames::Update() {
  if (fetcher_) fetcher_->Poll();
  if (waitingForConsent_ || waitingForOther_) TryFetch();
  if (cargadoRemoteConfig) return;
  FirebaseManager* firebase = FirebaseManager::Instance;
  if (!firebase || !firebase->isFirebaseReady_.load()) return;
  cargadoRemoteConfig = true;
  StartCoroutine(CargarRemoteConfigCross());
}

engine::Routine Ctrl_BotonRemoteConfigMoreGames::CargarRemoteConfigCross() {
  co_await engine::NextFrame();
  engine::Engine& e = engine();
  FirebaseManager* firebase = FirebaseManager::Instance;
  if (!firebase) co_return;
  e.Log("----CargarRemoteConfigCross");
  e.Log("----> cross_promo_img_2p: " +
        firebase->GetRemoteConfigString(remote_config::kKeyCrossPromoImg2p));
  sLink = firebase->GetRemoteConfigString(remote_config::kKeyCrossPromoLinkAndroid);
  address_ = firebase->GetRemoteConfigString(remote_config::kKeyCrossPromoImgAndroid);
  TryFetch();
}

void Ctrl_BotonRemoteConfigMoreGames::TryFetch() {
  engine::Engine& e = engine();
  const network_policy::Verdict verdict = network_policy::ForAddress(e, address_);
  if (verdict == network_policy::Verdict::kAwaitingConsent) {
    if (!waitingForConsent_) {
      e.Log("cross-promotion picture: waiting for the consent window");
      if (goLoading) goLoading->SetActive(false);
    }
    waitingForConsent_ = true;
    return;
  }
  waitingForConsent_ = false;
  if (verdict != network_policy::Verdict::kAllowed) {
    e.Log(std::string("cross-promotion picture: not fetched (") +
          network_policy::Describe(verdict) + "); showing the shipped one");
    KeepShippedPicture();
    return;
  }
  CrossPromoMemory& memory = CrossPromoMemory::Of(e);
  waitingForOther_ = false;
  if (auto known = memory.pictures.find(address_); known != memory.pictures.end()) {
    // Fetched (or failed) earlier in this run: no second download, no second error line.
    if (known->second) {
      ShowDownloaded(known->second);
    } else {
      KeepShippedPicture();
    }
    return;
  }
  if (goLoading) goLoading->SetActive(true);
  if (memory.downloading.contains(address_)) {
    waitingForOther_ = true;  // another button is fetching it: its result serves both
    return;
  }
  memory.downloading.insert(address_);
  // The picture comes from an address we do not control: the fetcher allows http/https only,
  // caps size and time, and decodes and checks the picture off the main thread. Update polls it.
  engine::ImageFetchSettings limits = fetchSettings;
  // A headless run may reach its own loopback server, and nothing beyond it through a redirect.
  if (e.settings().headless) limits.http.maxRedirects = 0;
  if (!fetcher_) fetcher_ = std::make_unique<engine::ImageFetcher>(e.events(), limits);
  request_ = fetcher_->Fetch(address_,
                             [this](const engine::ImageFetchResult& result) { OnPicture(result); });
}

void Ctrl_BotonRemoteConfigMoreGames::OnPicture(const engine::ImageFetchResult& result) {
  engine::Sprite picture;
  if (result.ok()) {
    const engine::DecodedImage& decoded = result.image;
    picture = engine().renderer().sprites().FromPixels("cross_promo:" + result.url, decoded.width,
                                                       decoded.height, decoded.rgba);
  }
  // The error event is the fetcher's; the button keeps its shipped picture.
  CrossPromoMemory& memory = CrossPromoMemory::Of(engine());
  memory.pictures[result.url] = picture;
  memory.downloading.erase(result.url);
  if (picture) {
    ShowDownloaded(picture);
  } else {
    KeepShippedPicture();
  }
}

void Ctrl_BotonRemoteConfigMoreGames::ShowDownloaded(const engine::Sprite& picture) {
  if (img) {
    img->color = engine::colors::kWhite;
    img->sprite = picture;
    if (auto* rect = img->gameObject().GetComponent<engine::RectTransform>())
      rect->Apply(pictureRect);
    img->aspectRatio = picture->aspect();
    img->preserveAspect = true;
  }
  usingPlaceholder_ = false;
  if (goPlaceholder) goPlaceholder->SetActive(false);
  if (goLoading) goLoading->SetActive(false);
  pictureShown_ = true;
}

void Ctrl_BotonRemoteConfigMoreGames::KeepShippedPicture() {
  if (img) {
    img->color = engine::colors::kWhite;
    img->sprite = placeholder;
    if (auto* rect = img->gameObject().GetComponent<engine::RectTransform>())
      rect->Apply(placeholderRect);
    img->aspectRatio = placeholder ? placeholder->aspect() : 1.0f;
    img->preserveAspect = true;
  }
  usingPlaceholder_ = true;
  if (goPlaceholder) goPlaceholder->SetActive(true);
  if (goLoading) goLoading->SetActive(false);
  pictureShown_ = true;
}

void Ctrl_BotonRemoteConfigMoreGames::ClickMoreGames() {
  if (!cargadoRemoteConfig || sLink.empty()) return;
  if (Brackwyn::AdmobAdsManager* ads = Brackwyn::AdmobAdsManager::Instance)
    ads->SetAppPausedInternally();
  engine().platform().OpenURL(sLink);
}

void Ctrl_BotonRemoteConfigMoreGames::OnDestroy() {
  if (request_.valid() && !request_.done()) {
    // Left unfinished: the next button with this address fetches it itself.
    if (auto* memory = engine().FindObjectOfType<CrossPromoMemory>())
      memory->downloading.erase(address_);
  }
  request_.Cancel();
  fetcher_.reset();
}

// ---- CrossPromoButton ------------------------------------------------------------------------

void CrossPromoButton::EnableButton() {
  if (m_promoImg) m_promoImg->color = engine::colors::kWhite;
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

  // The shipped promotion picture sits left with a caption beside it until (and unless) the
  // remote picture replaces both.
  const float h = rect.sizeDelta.y;
  const float w = rect.sizeDelta.x;
  const float icon = h * 0.7f;
  more->pictureRect = RectSettings::Stretch(8.0f);
  more->placeholderRect = RectSettings::At({0.0f, 0.5f}, {h * 0.2f, 0.0f}, {icon, icon});
  more->placeholder = e.renderer().sprites().Load("cross_promo");
  more->img = engine::CreateImage(e, "Picture", go,
                                  {.rect = more->placeholderRect,
                                   .color = engine::colors::kWhite,
                                   .sprite = more->placeholder,
                                   .raycastTarget = false});
  more->img->preserveAspect = true;
  engine::GameObject* caption = engine::CreateUIObject(e, "Fallback", go);
  more->goPlaceholder = caption;
  style::CodeLabel(e, *caption, "Caption",
                   RectSettings::At({1.0f, 0.5f}, {-h * 0.2f, 0.0f},
                                    {std::max(w - icon - h * 0.6f, 1.0f), h * 0.8f}),
                   text_codes::kCrossPromoCaption, std::min(style::kButton, h * 0.34f),
                   style::kPurple);

  // A small spinner over the picture's corner while the remote values or the picture load.
  engine::GameObject* loading = engine::CreateUIObject(e, "Loading", go);
  more->goLoading = loading;
  const float spin = h * 0.3f;
  engine::GameObject* spinner = engine::CreateUIObject(
      e, "Spinner", *loading,
      RectSettings::At({0.0f, 0.5f}, {h * 0.2f + icon - spin * 0.6f, icon * 0.5f - spin * 0.6f},
                       {spin, spin}));
  engine::CreateImage(e, "Star", *spinner,
                      {.color = engine::colors::kWhite,
                       .sprite = e.renderer().sprites().Load("star"),
                       .raycastTarget = false});
  spinner->AddComponent<engine::RotateUI>()->rotationSpeed = 120.0f;
  return button;
}

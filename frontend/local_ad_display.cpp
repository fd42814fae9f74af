/*
 * Shows the ads a LocalAdNetwork reports as the app's own widgets: a banner strip, and one
 * full-screen card shared by the interstitial and app-open formats. Awake builds the widgets once,
 * hidden. After that each LateUpdate copies the network's display state, condenses it with
 * Describe and touches the widgets only when that summary differs from the last one. The network
 * decides what is visible, so closing an ad asks it first and then redraws from its answer.
 */
#include "frontend/local_ad_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "localisation/set_text.h"
#include "localisation/text_codes.h"
#include "services/ads/admob_ads_manager.h"
#include "session/game_manager.h"
#include "session/ui_style.h"

namespace Brackwyn {

namespace {

using engine::Color;
using engine::RectSettings;
using engine::TextAlign;
using engine::Vec2;

constexpr float kCanvasW = engine::Canvas::kRect.w;
constexpr float kCanvasH = engine::Canvas::kRect.h;
constexpr Color kWhite = engine::colors::kWhite;
constexpr Color kHairline{0.55f, 0.6f, 0.68f, 0.45f};
constexpr Color kCloseFace{0.12f, 0.12f, 0.2f, 0.78f};
constexpr const char* kCloseGlyph = "\xE2\x9C\x95";  // ✕
// The banner's "Ad" mark: its height and its gap to the strip's top edge and the call to action.
constexpr float kBannerBadgeHeight = 36.0f;
constexpr float kBadgeGap = 8.0f;

// Both corners are fractions of the parent with y counted downwards, and the zero sizeDelta adds
// nothing, so the box scales with its parent.
RectSettings Box(Vec2 min, Vec2 max) {
  return {.anchorMin = min, .anchorMax = max, .pivot = {0.5f, 0.5f}, .sizeDelta = {0.0f, 0.0f}};
}

engine::Text* Line(engine::Engine& e, engine::GameObject& parent, const char* name,
                   const RectSettings& rect, float size, Color color, bool bold,
                   TextAlign align = TextAlign::kCenter) {
  // The minimum size is 40% of the asked one: a 52 unit title may go down to 20.8. MakeBadge
  // overrides this for its word.
  return engine::CreateLabel(
      e, name, parent,
      {.rect = rect,
       .style = {
           .size = size, .color = color, .bold = bold, .align = align, .minSize = size * 0.4f}});
}

/// Fills `text` with `english` until the session's table is there, then in the session's
/// language, following later changes of it.
void Localise(engine::Text* text, const char* code, const char* english) {
  text->text = english;
  text->gameObject().AddComponent<SetText>(code);
}

/// A rect spanning the parent's width from `x0` to `x1` (fractions) and its height less `top`
/// and `bottom` canvas units, so that it keeps fixed gaps whatever the strip's height.
RectSettings Column(float x0, float x1, float top, float bottom) {
  // The call to action passes top 52 and bottom 16: the height becomes the parent's less 68 and
  // the centre moves down 18, which leaves exactly 52 above and 16 below.
  return {.anchorMin = {x0, 0.0f},
          .anchorMax = {x1, 1.0f},
          .pivot = {0.5f, 0.5f},
          .anchoredPosition = {0.0f, 0.5f * (top - bottom)},
          .sizeDelta = {0.0f, -(top + bottom)}};
}

/// The text of `code` in the session's language; `english` while no session exists.
std::string Text(std::string_view code, std::string_view english) {
  return GameManager::Instance ? GameManager::Instance->sTraduccion(std::string(code))
                               : std::string(english);
}

// Accepts a null text, and leaves a widget alone when it already shows the value.
void SetIfChanged(engine::Text* text, const std::string& value) {
  if (text && text->text != value) text->text = value;
}

}  // namespace

// ---- building
// ------------------------------------------------------------------------------------

void LocalAdDisplay::Awake() {
  // The id is declared before Build creates the button that uses it.
  engine().ui().DeclareIds({kCloseButton});
  if (LocalAdNetwork* network = Network()) {
    const engine::Screen& screen = engine().screen();
    // A first report of the screen; Refresh sends it again whenever the network, the window size
    // or the dpi differs from what it last sent.
    network->SetScreen(screen.windowWidth(), screen.windowHeight(), screen.dpi);
  }
  Build();
}

// Creates every widget once and keeps pointers to those that Refresh changes later. Colours, icons
// and ad texts are left open here, because they depend on the ad being shown.
void LocalAdDisplay::Build() {
  engine::Engine& e = engine();
  engine::Canvas* canvas =
      engine::CreateCanvas(e, {.name = "AdsCanvas", .sortingOrder = kSortingOrder});
  canvas_ = &canvas->gameObject();
  e.DontDestroyOnLoad(canvas_);

  // The banner strip: laid out each frame from the manager's anchor and height.
  bannerPanel_ = engine::CreateUIObject(e, "AdBanner", *canvas_);
  // Stays hidden until Refresh finds a visible banner and has laid the strip out.
  bannerPanel_->SetActive(false);
  bannerPanel_->SetPanelId(kBannerPanel);
  engine::GameObject& strip = *bannerPanel_;
  // A real banner takes the taps that land on it.
  engine::CreateImage(e, "Strip", strip, {.color = kWhite});
  // The images laid on the strip are no raycast targets, so a tap on them falls to the strip
  // itself. The edge starts at the top and LayOutBanner moves it when needed.
  engine::CreateImage(
      e, "Edge", strip,
      {.rect = {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 4}},
       .color = kHairline,
       .raycastTarget = false});
  banner_.icon = engine::CreateImage(e, "Icon", strip,
                                     {.rect = Box({0.035f, 0.14f}, {0.175f, 0.86f}),
                                      .preserveAspect = true,
                                      .aspectRatio = 1.0f,
                                      .raycastTarget = false});
  banner_.title = Line(e, strip, "Title", Box({0.2f, 0.1f}, {0.73f, 0.52f}), 52.0f, style::kInk,
                       true, TextAlign::kLeft);
  banner_.tagline = Line(e, strip, "Tagline", Box({0.2f, 0.5f}, {0.73f, 0.9f}), 36.0f, style::kGrey,
                         false, TextAlign::kLeft);
  // Its top gap of 52 is the badge's 36 plus a gap of 8 above and below it. Its width, 0.965 -
  // 0.76 = 0.205 of the strip, is also the badge's limit on a strip as wide as the canvas.
  engine::Image* cta = engine::CreateImage(
      e, "Cta", strip,
      {.rect = Column(0.76f, 0.965f, kBadgeGap * 2 + kBannerBadgeHeight, kBadgeGap * 2),
       .cornerRadius = 40.0f,
       .raycastTarget = false});
  bannerCta_ = cta;
  Localise(Line(e, cta->gameObject(), "Text", RectSettings::Stretch(6.0f), 40.0f, kWhite, true),
           text_codes::kAdPlay, "Play");
  // The "Ad" mark sits above the call to action, clear of the icon and the texts.
  bannerBadge_ = MakeBadge(strip,
                           {.anchorMin = {0.965f, 0},
                            .anchorMax = {0.965f, 0},
                            .pivot = {1, 0},
                            .anchoredPosition = {0, kBadgeGap},
                            .sizeDelta = {78, kBannerBadgeHeight}},
                           24.0f, 12.0f, 0.205f * kCanvasW);

  // The full-screen ad: one of the two backdrops, then the card and the close button.
  fullScreen_ = engine::CreateUIObject(e, "AdFullScreen", *canvas_);
  // This root holds both backdrops, the card and the close button, so switching it off hides the
  // whole ad at once.
  fullScreen_->SetActive(false);
  // Each format has its own backdrop with its own panel id, while the card is shared. Refresh has
  // at most one of the two active.
  interstitialPanel_ = engine::CreateUIObject(e, "AdInterstitial", *fullScreen_);
  interstitialPanel_->SetPanelId(kInterstitialPanel);
  style::Backdrop(e, *interstitialPanel_, {0.05f, 0.05f, 0.12f, 0.96f});
  appOpenPanel_ = engine::CreateUIObject(e, "AdAppOpen", *fullScreen_);
  appOpenPanel_->SetPanelId(kAppOpenPanel);
  style::Backdrop(e, *appOpenPanel_, style::kPaper);
  engine::CreateImage(e, "Logo", *appOpenPanel_,
                      {.rect = RectSettings::At({0.5f, 0}, {0, 70}, {560, 280}),
                       .sprite = e.renderer().sprites().Load("logo"),
                       .preserveAspect = true,
                       .aspectRatio = 2.0f,
                       .raycastTarget = false});
  Localise(Line(e, *appOpenPanel_, "Welcome", RectSettings::At({0.5f, 0}, {0, 350}, {900, 90}),
                64.0f, style::kInk, true),
           text_codes::kAdWelcomeBack, "Welcome back!");

  // The offset of 120 is only the starting place; Refresh sets it again for the format shown.
  engine::GameObject* card =
      &style::Card(e, *fullScreen_, "Card", style::Centered({0.5f, 0.5f}, {0, 120}, {900, 1240}),
                   kWhite, 56.0f)
           ->gameObject();
  cardRoot_ = card;
  cardHeader_ = engine::CreateImage(
      e, "Header", *card,
      {.rect = Box({0, 0}, {1, 0.5f}), .cornerRadius = 56.0f, .raycastTarget = false});
  // Squares off the header's rounded lower corners, so that it meets the white half in a straight
  // line. It covers 8% of the card's 1240 units, about 99, which is more than the corner radius of
  // 56. Both parts must have the same colour.
  cardHeaderFoot_ = engine::CreateImage(
      e, "HeaderFoot", *card, {.rect = Box({0, 0.42f}, {1, 0.5f}), .raycastTarget = false});
  // A radius of half the side turns the square into a circle behind the icon.
  engine::CreateImage(e, "Halo", *card,
                      {.rect = style::Centered({0.5f, 0.25f}, {}, {440, 440}),
                       .color = kWhite.WithAlpha(0.92f),
                       .cornerRadius = 220.0f,
                       .raycastTarget = false});
  card_.icon = engine::CreateImage(e, "Icon", *card,
                                   {.rect = style::Centered({0.5f, 0.25f}, {}, {330, 330}),
                                    .preserveAspect = true,
                                    .aspectRatio = 1.0f,
                                    .raycastTarget = false});
  card_.title =
      Line(e, *card, "Title", Box({0.06f, 0.53f}, {0.94f, 0.64f}), 84.0f, style::kInk, true);
  card_.tagline =
      Line(e, *card, "Tagline", Box({0.1f, 0.64f}, {0.9f, 0.78f}), 52.0f, style::kGrey, false);
  cardCta_ = engine::CreateImage(e, "Cta", *card,
                                 {.rect = RectSettings::At({0.5f, 1}, {0, -64}, {600, 150}),
                                  .cornerRadius = 75.0f,
                                  .raycastTarget = false});
  Localise(
      Line(e, cardCta_->gameObject(), "Text", RectSettings::Stretch(10.0f), 62.0f, kWhite, true),
      text_codes::kAdPlayNow, "Play now");
  cardBadge_ =
      MakeBadge(*card, RectSettings::At({0, 0}, {28, 28}, {120, 56}), 36.0f, 20.0f, 400.0f);

  // Belongs to the full-screen root and not to the card, so it keeps its corner when the card
  // moves. The handler captures `this`, so the component must be alive whenever the button can be
  // clicked.
  closeButton_ = engine::CreateButton(e, "Close", *fullScreen_,
                                      {.id = kCloseButton,
                                       .rect = RectSettings::At({1, 0}, {-36, 36}, {120, 120}),
                                       .color = kCloseFace,
                                       .cornerRadius = 60.0f,
                                       .label = kCloseGlyph,
                                       .labelStyle = {.size = 56.0f, .color = kWhite, .bold = true},
                                       .onClick = [this] { Close(); }});
  // Keeps the countdown readable while the button is disabled.
  closeButton_->disabledTint = {1, 1, 1, 0.75f};
  // Kept so that Refresh can swap the cross for the seconds left and back.
  closeLabel_ = closeButton_->gameObject().GetComponentInChildren<engine::Text>(true);
}

// The width in `rect` is provisional, as FitBadge replaces it, but the height stays and also sets
// the corner radius: 36 gives 10.8. `maxWidth` caps the later growth.
LocalAdDisplay::AdBadge LocalAdDisplay::MakeBadge(engine::GameObject& parent,
                                                  const RectSettings& rect, float textSize,
                                                  float padding, float maxWidth) {
  engine::Engine& e = engine();
  AdBadge badge{.padding = padding, .maxWidth = maxWidth};
  badge.back = engine::CreateImage(e, "Badge", parent,
                                   {.rect = rect,
                                    .color = style::kGold,
                                    .cornerRadius = rect.sizeDelta.y * 0.3f,
                                    .raycastTarget = false});
  engine::GameObject& go = badge.back->gameObject();
  badge.text = Line(e, go, "Text", RectSettings::Stretch(), textSize, style::kInk, true);
  // Never smaller than this: the badge grows with its word instead.
  badge.text->style.minSize = textSize;
  // FitBadge measures the word as a single line, so it must not wrap.
  badge.text->style.wrap = false;
  Localise(badge.text, text_codes::kAdBadge, "Ad");
  return badge;
}

/// Sizes the badge to its word ("Ad", "Anzeige", "Реклама"...), with its padding at each end.
void LocalAdDisplay::FitBadge(AdBadge& badge) {
  // The last measured word is remembered, so the text is measured again only after a change of
  // language or wording.
  if (!badge.text || badge.text->text == badge.fitted) return;
  badge.fitted = badge.text->text;
  const engine::TextStyle& style = badge.text->style;
  const float word = engine().ui().measurer().MeasureText(badge.fitted, 0.0f, style).x;
  const float height = badge.back->gameObject().GetComponent<engine::RectTransform>()->sizeDelta.y;
  // With height 36 and padding 12, a word 60 wide gives 84, while one 20 wide gives 44 and is
  // raised to 57.6. std::clamp needs the lower bound not to exceed `maxWidth`, so a taller badge
  // may need a larger limit.
  const float width = std::clamp(word + 2.0f * badge.padding, height * 1.6f, badge.maxWidth);
  badge.back->gameObject().GetComponent<engine::RectTransform>()->sizeDelta.x = width;
}

// ---- every frame
// ---------------------------------------------------------------------------------

LocalAdNetwork* LocalAdDisplay::Network() const {
  // Null when there is no manager or when its SDK is of another kind. Callers take null as having
  // no ads to show.
  auto* manager = GetComponent<AdmobAdsManager>();
  if (!manager) return nullptr;
  return dynamic_cast<LocalAdNetwork*>(manager->sdkInterface());
}

// The banner's place in canvas units from the top left corner, or an empty rect while it is
// hidden. It reads the state_ of the last Refresh.
engine::Rect LocalAdDisplay::BannerRect() const {
  const auto& banner = state_.banner;
  if (!banner.visible) return {};
  const float height = std::clamp(banner.heightFraction, 0.0f, 1.0f) * kCanvasH;
  // Adaptive banners span the screen; a standard one keeps its own shape.
  float width = kCanvasW;
  if (banner.size.type == sdk::AdSize::Type::kStandard && banner.size.height > 0) {
    // The width follows from the height and the ad's proportions: a 320 by 50 ad drawn 100 high is
    // 640 wide, cut to the canvas width if that is less.
    width = std::min(kCanvasW, height * static_cast<float>(banner.size.width) /
                                   static_cast<float>(banner.size.height));
  }
  using P = sdk::AdPosition;
  const P a = banner.anchor;
  const bool top = a == P::kTop || a == P::kTopLeft || a == P::kTopRight;
  // An anchor that is neither a top one nor the centre puts the strip at the bottom; one that
  // names no side centres it across.
  const float y = top ? 0.0f : a == P::kCenter ? (kCanvasH - height) * 0.5f : kCanvasH - height;
  const float x = (a == P::kTopLeft || a == P::kBottomLeft)     ? 0.0f
                  : (a == P::kTopRight || a == P::kBottomRight) ? kCanvasW - width
                                                                : (kCanvasW - width) * 0.5f;
  return {x, y, width, height};
}

void LocalAdDisplay::LateUpdate() {
  Refresh();
}

bool LocalAdDisplay::Close() {
  LocalAdNetwork* network = Network();
  // False means that nothing was closed, either for lack of a network or because it refused. After
  // a success the redraw happens at once instead of at the next LateUpdate.
  if (!network || !network->CloseFullScreenAd()) return false;
  Refresh();
  return true;
}

void LocalAdDisplay::LayOutBanner() {
  const engine::Rect r = BannerRect();
  auto* rt = bannerPanel_->GetComponent<engine::RectTransform>();
  rt->Apply({.anchorMin = {0, 0},
             .anchorMax = {0, 0},
             .pivot = {0, 0},
             .anchoredPosition = {r.x, r.y},
             .sizeDelta = {r.w, r.h}});
  // The hairline sits on the edge that faces the game.
  const bool top = r.y <= 0.0f;
  // A strip starting at y 0 gets the line along its bottom, any other along its top. Anchor and
  // pivot change together, so the 4 units stay inside the strip.
  if (engine::Transform* edge = bannerPanel_->transform().Find("Edge")) {
    edge->gameObject().GetComponent<engine::RectTransform>()->Apply(
        {.anchorMin = {0, top ? 1.0f : 0.0f},
         .anchorMax = {1, top ? 1.0f : 0.0f},
         .pivot = {0.5f, top ? 1.0f : 0.0f},
         .sizeDelta = {0, 4}});
  }
}

// Writes only the two texts; Refresh sets icon and accent when the ad changes. A null ad leaves
// the previous texts in place.
void LocalAdDisplay::Fill(AdWidgets& widgets, const HouseAd* ad) {
  if (!ad) return;
  SetIfChanged(widgets.title, Text(ad->titleCode, ad->title));
  SetIfChanged(widgets.tagline, Text(ad->taglineCode, ad->tagline));
}

// Collects what the widgets depend on, for Refresh to compare. Anything new that alters the
// picture must be added here too, or its changes will not reach the screen.
LocalAdDisplay::Shown LocalAdDisplay::Describe() const {
  const auto& banner = state_.banner;
  const auto& full = state_.fullScreen;
  Shown out{.bannerVisible = banner.visible,
            .anchor = static_cast<int>(banner.anchor),
            .sizeW = banner.size.width,
            .sizeH = banner.size.height,
            .sizeType = static_cast<int>(banner.size.type),
            .heightFraction = banner.heightFraction,
            .bannerAd = banner.ad,
            .fullVisible = full.visible,
            .format = static_cast<int>(full.format),
            .fullAd = full.ad,
            .closeAvailable = full.closeAvailable};
  if (full.visible && !full.closeAvailable) {
    const double left = full.closeAvailableAtSeconds - engine().time().realtimeSinceStartup();
    // Rounded up and at least 1: 4.2 seconds left gives 5, and 0 never shows while closing is
    // still locked. Whole seconds keep the summary equal between ticks.
    out.secondsLeft = std::max(1, static_cast<int>(std::ceil(left)));
  }
  // A change of language must count as a difference, since Fill looks the texts up again only
  // after one.
  if (GameManager::Instance) out.language = static_cast<int>(GameManager::Instance->language_);
  // SetText may change the badge words on its own, and comparing them here is what gets the badges
  // fitted again.
  if (bannerBadge_.text) out.bannerWord = bannerBadge_.text->text;
  if (cardBadge_.text) out.cardWord = cardBadge_.text->text;
  return out;
}

void LocalAdDisplay::Refresh() {
  LocalAdNetwork* network = Network();
  if (!network) {
    // An empty state hides whatever was showing.
    state_ = {};
  } else {
    const engine::Screen& screen = engine().screen();
    // The network itself is compared too, so a replacement learns the screen even if the size is
    // unchanged.
    if (network != screenFor_ || screen.windowWidth() != screenW_ ||
        screen.windowHeight() != screenH_ || screen.dpi != screenDpi_) {
      screenFor_ = network;
      screenW_ = screen.windowWidth();
      screenH_ = screen.windowHeight();
      screenDpi_ = screen.dpi;
      network->SetScreen(screenW_, screenH_, screenDpi_);
    }
    state_ = network->display();
    // The manager's height replaces the one in the network's state, so the strip is drawn as high
    // as the manager reports.
    if (state_.banner.visible)
      state_.banner.heightFraction = GetComponent<AdmobAdsManager>()->GetBannerHeight();
  }
  // state_ is already up to date here, so BannerRect can answer even before the widgets exist.
  if (!bannerPanel_) return;
  // Most frames nothing about the ads changes: the widgets are left as they are.
  Shown now = Describe();
  // shown_ holds nothing before the first pass, which therefore always goes on to set the widgets.
  if (shown_ && *shown_ == now) return;
  shown_ = std::move(now);

  const auto& banner = state_.banner;
  if (banner.visible && banner.ad) {
    // Ads are told apart by address, so the sprite is loaded once per change of ad and not at
    // every countdown tick.
    if (banner.ad != bannerAd_) {
      bannerAd_ = banner.ad;
      banner_.icon->sprite = engine().renderer().sprites().Load(std::string(bannerAd_->icon));
      bannerCta_->color = Color::Hex(bannerAd_->accent);
    }
    Fill(banner_, bannerAd_);
    // Runs before the strip is made visible, as does the layout below, so it appears in its final
    // shape.
    FitBadge(bannerBadge_);
    LayOutBanner();
  }
  bannerPanel_->SetActive(banner.visible);

  const auto& full = state_.fullScreen;
  // Any full-screen format other than app-open gets the interstitial backdrop.
  const bool appOpen = full.visible && full.format == LocalAdKind::kAppOpen;
  if (full.visible && full.ad) {
    if (full.ad != cardAd_) {
      cardAd_ = full.ad;
      card_.icon->sprite = engine().renderer().sprites().Load(std::string(cardAd_->icon));
      const Color accent = Color::Hex(cardAd_->accent);
      cardHeader_->color = accent;
      cardHeaderFoot_->color = accent;
      cardCta_->color = accent;
    }
    Fill(card_, cardAd_);
    FitBadge(cardBadge_);
    // The close button counts the seconds down, then turns into the cross that closes the ad.
    closeButton_->interactable = full.closeAvailable;
    if (full.closeAvailable) {
      SetIfChanged(closeLabel_, kCloseGlyph);
    } else {
      // Must round as Describe does, because this line runs again only when the summary has
      // changed.
      const double left = full.closeAvailableAtSeconds - engine().time().realtimeSinceStartup();
      SetIfChanged(closeLabel_, std::to_string(std::max(1, static_cast<int>(std::ceil(left)))));
    }
  }
  // The app-open card leaves room for the welcome above it; an interstitial's sits in the middle.
  if (auto* rt = cardRoot_->GetComponent<engine::RectTransform>()) {
    rt->anchoredPosition = {0.0f, appOpen ? 120.0f : 0.0f};
  }
  // Backdrops first, so that each shown ad writes its own panel event.
  interstitialPanel_->SetActive(full.visible && !appOpen);
  appOpenPanel_->SetActive(appOpen);
  fullScreen_->SetActive(full.visible);
}

}  // namespace Brackwyn

/*
 * Shows the local network's ads on screen and passes the player's tap on the close button back to
 * it. Refresh copies the network's display state into state_ and switches the three panels to
 * match; drawing, layout and touch handling then work from that copy. Awake must run first,
 * because Refresh uses the panels it creates. With any other ad network behind the manager, the
 * state is emptied and nothing is drawn.
 */
#include "services/ads/local_ad_display.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/render/painter.h"
#include "engine/ui/ui_system.h"
#include "services/ads/admob_ads_manager.h"

namespace Brackwyn {

namespace {
engine::GameObject* MakePanel(engine::Engine& engine, engine::GameObject& parent, const char* name,
                              const char* id) {
  // The panel starts inactive, so it stays hidden until Refresh finds an ad for it.
  engine::GameObject* panel = engine.CreateObject(name, &parent);
  panel->SetActive(false);
  panel->SetPanelId(id);
  return panel;
}

// The house-ad palette: bright and friendly, and readable on the dimmed game behind.
constexpr engine::Color kDim{0.05f, 0.05f, 0.12f, 0.85f};
constexpr engine::Color kCard{1.0f, 0.83f, 0.25f, 1.0f};
constexpr engine::Color kInk{0.15f, 0.1f, 0.3f, 1.0f};
constexpr engine::Color kBannerStrip{0.25f, 0.55f, 0.95f, 1.0f};
constexpr engine::Color kCloseReady{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kCloseWaiting{1.0f, 1.0f, 1.0f, 0.35f};
}  // namespace

void LocalAdDisplay::Awake() {
  bannerPanel_ = MakePanel(engine(), gameObject(), "AdBanner", kBannerPanel);
  interstitialPanel_ = MakePanel(engine(), gameObject(), "AdInterstitial", kInterstitialPanel);
  appOpenPanel_ = MakePanel(engine(), gameObject(), "AdAppOpen", kAppOpenPanel);
  engine().ui().DeclareIds({kCloseButton});
  if (LocalAdNetwork* network = Network()) {
    const engine::Screen& screen = engine().screen();
    network->SetScreen(screen.windowWidth(), screen.windowHeight(), screen.dpi);
  }
}

// Returns null when there is no manager on this object or its SDK is not the local network, so
// callers must check the result.
LocalAdNetwork* LocalAdDisplay::Network() const {
  auto* manager = GetComponent<AdmobAdsManager>();
  if (!manager) return nullptr;
  return dynamic_cast<LocalAdNetwork*>(manager->sdkInterface());
}

engine::Rect LocalAdDisplay::CloseButtonRect() const {
  const engine::Screen& screen = engine().screen();
  const float w = static_cast<float>(screen.windowWidth());
  const float h = static_cast<float>(screen.windowHeight());
  // The side is 12% of the shorter window edge but at least 48 pixels. In a 1080 x 1920 window it
  // is 129.6, which puts x at 918 and leaves a margin of 32.4 at the top and right.
  const float side = std::max(48.0f, std::min(w, h) * 0.12f);
  return {w - side * 1.25f, side * 0.25f, side, side};
}

engine::Rect LocalAdDisplay::BannerRect() const {
  const auto& banner = state_.banner;
  if (!banner.visible) return {};
  const engine::Screen& screen = engine().screen();
  const float w = static_cast<float>(screen.windowWidth());
  const float h = static_cast<float>(screen.windowHeight());
  const float height = banner.heightFraction * h;
  // The ad's width is in units of 1/160 inch: 320 units at 320 dpi give 640 pixels, capped at the
  // window width.
  const float width = std::min(w, static_cast<float>(banner.size.width) * screen.dpi / 160.0f);
  using P = sdk::AdPosition;
  const P a = banner.anchor;
  const bool top = a == P::kTop || a == P::kTopLeft || a == P::kTopRight;
  // Anchors that are neither top nor centre fall to the bottom edge; those that name no left or
  // right side are centred horizontally.
  const float y = top ? 0.0f : a == P::kCenter ? (h - height) * 0.5f : h - height;
  const float x = (a == P::kTopLeft || a == P::kBottomLeft)     ? 0.0f
                  : (a == P::kTopRight || a == P::kBottomRight) ? w - width
                                                                : (w - width) * 0.5f;
  return {x, y, width, height};
}

void LocalAdDisplay::Update() {
  if (!state_.fullScreen.visible) return;
  const engine::Rect close = CloseButtonRect();
  for (const engine::Touch& touch : engine().input().touches()) {
    // Only a finger lifted inside the button counts, so a press that slides off it closes nothing.
    if (touch.phase != engine::TouchPhase::kEnded || !close.Contains(touch.position)) continue;
    // The click is reported only if the network accepted the close. Either way the loop ends, so a
    // second finger cannot close again in the same update.
    if (Close()) engine().events().Click(kCloseButton, true);
    return;
  }
}

void LocalAdDisplay::LateUpdate() {
  Refresh();
}

bool LocalAdDisplay::Close() {
  LocalAdNetwork* network = Network();
  if (!network || !network->CloseFullScreenAd()) return false;
  // Refreshing here updates the panels and state_ at once instead of at the next LateUpdate.
  Refresh();
  return true;
}

void LocalAdDisplay::Refresh() {
  LocalAdNetwork* network = Network();
  if (!network) {
    state_ = {};
  } else {
    const engine::Screen& screen = engine().screen();
    // The size is sent before the state is read, on each refresh, so a resized window is taken
    // into account.
    network->SetScreen(screen.windowWidth(), screen.windowHeight(), screen.dpi);
    state_ = network->display();
    // The manager's banner height replaces the network's in the copy, and BannerRect scales it by
    // the window height. The manager cannot be null here, since Network() found the network
    // through it.
    if (state_.banner.visible)
      state_.banner.heightFraction = GetComponent<AdmobAdsManager>()->GetBannerHeight();
  }
  const auto& full = state_.fullScreen;
  // Every full-screen format other than app-open uses the interstitial panel, so the two panels
  // are never active together.
  const bool appOpen = full.visible && full.format == LocalAdKind::kAppOpen;
  bannerPanel_->SetActive(state_.banner.visible);
  interstitialPanel_->SetActive(full.visible && !appOpen);
  appOpenPanel_->SetActive(appOpen);
}

void LocalAdDisplay::Draw(engine::Painter& painter) const {
  const engine::Screen& screen = engine().screen();
  const float w = static_cast<float>(screen.windowWidth());
  const float h = static_cast<float>(screen.windowHeight());
  if (state_.banner.visible && state_.banner.ad) {
    const engine::Rect strip = BannerRect();
    painter.FillRect(strip, kBannerStrip);
    engine::TextStyle style{
        .size = strip.h * 0.4f, .color = engine::colors::kWhite, .bold = true, .minSize = 8.0f};
    painter.DrawText(std::string(state_.banner.ad->title), strip, style);
  }
  const auto& full = state_.fullScreen;
  if (!full.visible || !full.ad) return;
  // Painted after the banner, so the dimming covers the banner as well as the game.
  painter.FillRect({0, 0, w, h}, kDim);
  const engine::Rect card{w * 0.08f, h * 0.2f, w * 0.84f, h * 0.6f};
  painter.FillRoundedRect(card, w * 0.05f, kCard);
  const engine::Rect title{card.x, card.y + card.h * 0.1f, card.w, card.h * 0.35f};
  painter.DrawText(std::string(full.ad->title), title,
                   {.size = w * 0.09f, .color = kInk, .bold = true, .minSize = 12.0f});
  const engine::Rect tagline{card.x + card.w * 0.08f, card.y + card.h * 0.5f, card.w * 0.84f,
                             card.h * 0.4f};
  painter.DrawText(std::string(full.ad->tagline), tagline,
                   {.size = w * 0.055f, .color = kInk, .minSize = 10.0f});
  // The close button is an X in a ring: its faint form tells the player it is not ready yet.
  const engine::Rect close = CloseButtonRect();
  // Only the colour depends on closeAvailable; the button keeps its place and size while the
  // player waits.
  const engine::Color c = full.closeAvailable ? kCloseReady : kCloseWaiting;
  const engine::Vec2 centre = close.Center();
  const float r = close.w * 0.5f;
  painter.StrokeCircle(centre, r * 0.9f, r * 0.12f, c);
  painter.DrawLine({centre.x - r * 0.4f, centre.y - r * 0.4f},
                   {centre.x + r * 0.4f, centre.y + r * 0.4f}, r * 0.15f, c);
  painter.DrawLine({centre.x - r * 0.4f, centre.y + r * 0.4f},
                   {centre.x + r * 0.4f, centre.y - r * 0.4f}, r * 0.15f, c);
}

}  // namespace Brackwyn

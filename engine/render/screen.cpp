/*
 * Fits the portrait canvas into the window and converts points between window fractions and the
 * game area.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {

void Screen::SetWindowSize(int width, int height) {
  windowWidth_ = std::max(1, width);
  windowHeight_ = std::max(1, height);
  // A 1080 by 1080 window gives scale 0.5625, so the game area is 607.5 by 1080 at x 236.25.
  float scale = std::min(windowWidth_ / kReferenceWidth, windowHeight_ / kReferenceHeight);
  float w = kReferenceWidth * scale;
  float h = kReferenceHeight * scale;
  gameRect_ = {(windowWidth_ - w) * 0.5f, (windowHeight_ - h) * 0.5f, w, h};
}

Vec2 Screen::WindowFractionToScreen(Vec2 f) const {
  return {f.x * windowWidth_ - gameRect_.x, f.y * windowHeight_ - gameRect_.y};
}

Vec2 Screen::ScreenToWindowFraction(Vec2 s) const {
  return {(s.x + gameRect_.x) / windowWidth_, (s.y + gameRect_.y) / windowHeight_};
}

}  // namespace engine

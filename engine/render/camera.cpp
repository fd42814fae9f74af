/*
 * Converts between world units, game-area pixels, viewport fractions and window pixels for one
 * camera. The conversions rest on pixelRect and pixelsPerUnit, which feed a single world-to-screen
 * transform; the point methods apply it or its inverse, and the window variant adds the game
 * area's offset. Nothing is cached, so a change to the viewport, size, screen or object position
 * takes effect on the next call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/engine.h"

namespace engine {

Rect Camera::PlayerViewport(int player) {
  assert((player == 1 || player == 2) && "Camera::PlayerViewport takes player 1 or 2.");
  return player == 2 ? Rect{0.0f, 0.0f, 1.0f, 0.5f} : Rect{0.0f, 0.5f, 1.0f, 0.5f};
}

void Camera::ShowPlayerHalf(int player) {
  viewport = PlayerViewport(player);
  transform().SetRotation(player == 2 ? 180.0f : 0.0f);
}

Rect Camera::pixelRect() const {
  const Screen& screen = engine().screen();
  return {viewport.x * screen.width(), viewport.y * screen.height(), viewport.w * screen.width(),
          viewport.h * screen.height()};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.h > 0.0f ? r.w / r.h : 1.0f;
}

// A viewport 1000 pixels high with orthographicSize 5 shows 10 units, so 100 pixels per unit. The
// lower bounds keep the result above zero, so that ScreenToWorldPoint has a transform it can
// invert.
float Camera::pixelsPerUnit() const {
  assert(orthographicSize > 0.0f && "Camera::orthographicSize must be positive.");
  float h = std::max(pixelRect().h, 1e-3f);
  return h / (2.0f * std::max(orthographicSize, 1e-6f));
}

Vec2 Camera::halfExtents() const {
  return {orthographicSize * aspect(), orthographicSize};
}

Affine2 Camera::WorldToScreenTransform() const {
  float ppu = pixelsPerUnit();
  // Into the camera's frame (undo its position and turn), then to pixels with y flipped.
  return Affine2::Translate(pixelRect().Center()) * Affine2::Scale({ppu, -ppu}) *
         Affine2::Rotate(-transform().rotation()) * Affine2::Translate(-transform().position());
}

Affine2 Camera::WorldToWindowTransform() const {
  const Rect& game = engine().screen().gameRect();
  return Affine2::Translate(game.Min()) * WorldToScreenTransform();
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  return WorldToScreenTransform().Apply(world);
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  return WorldToScreenTransform().Inverse().Apply(screen);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return {ScreenToWorldPoint(screen), {0, 0}};
}

Vec2 Camera::ViewportToWorldPoint(Vec2 v) const {
  Rect r = pixelRect();
  return ScreenToWorldPoint({r.x + v.x * r.w, r.y + v.y * r.h});
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
  Rect r = pixelRect();
  Vec2 s = WorldToScreenPoint(world);
  return {r.w > 0 ? (s.x - r.x) / r.w : 0.0f, r.h > 0 ? (s.y - r.y) / r.h : 0.0f};
}

// Rounds the edges and not the sizes, so neighbours share an edge: in a 1001-pixel-high area at
// offset 0 both halves meet at 500.5, which rounds to 501, giving heights of 501 and 500. A
// viewport wholly outside the area gets size zero instead of a negative one.
Rect Camera::windowClipRect() const {
  const Rect& game = engine().screen().gameRect();
  Rect r = pixelRect();
  float x0 = std::round(game.x + std::max(r.x, 0.0f));
  float y0 = std::round(game.y + std::max(r.y, 0.0f));
  float x1 = std::round(game.x + std::min(r.x + r.w, game.w));
  float y1 = std::round(game.y + std::min(r.y + r.h, game.h));
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine

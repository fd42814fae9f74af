// The window and the game area inside it. The game is portrait first: a 1080×1920 reference
// canvas scaled to fit the window and letterboxed; the game area is that scaled rectangle, and
// cameras and touches work in its pixels.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Screen {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  /// Sets the window size in pixels and recomputes the game area.
  void SetWindowSize(int width, int height);
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  /// The game area in window pixels.
  const Rect& gameRect() const { return gameRect_; }
  /// Width and height of the game area, pixels.
  float width() const { return gameRect_.w; }
  float height() const { return gameRect_.h; }
  /// Pixels per reference-canvas unit.
  float canvasScale() const { return gameRect_.w / kReferenceWidth; }
  /// Dots per inch of the display (a phone-like 160 when unknown).
  float dpi = 160.0f;

  /// Window fraction (0..1 from the top-left) → game-area pixels.
  Vec2 WindowFractionToScreen(Vec2 fraction) const;
  /// Game-area pixels → window fraction.
  Vec2 ScreenToWindowFraction(Vec2 screen) const;
  /// Reference-canvas point → game-area pixels, and back.
  Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * canvasScale(); }
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / canvasScale(); }
  /// Map from reference-canvas units (y down) to window pixels: the painter's transform while
  /// the UI draws.
  Affine2 CanvasToWindowTransform() const {
    return Affine2::Translate(gameRect_.Min()) * Affine2::Scale({canvasScale(), canvasScale()});
  }

 private:
  int windowWidth_ = 540;
  int windowHeight_ = 960;
  Rect gameRect_{0, 0, 540, 960};
};

}  // namespace engine

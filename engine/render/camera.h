// An orthographic camera looking straight at the world plane. It shows a rectangle of the world
// `2·orthographicSize` units high, centred on its object's position and turned with its object's
// rotation, in a viewport of the game area. "Screen" points are game-area pixels (origin at the
// top-left corner of the letterboxed area, y down), as touches are; the world is y up.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

/// A ray from a camera into the scene. The camera looks straight down the view axis, so the ray's
/// in-plane `direction` is zero: a 2D ray cast from `origin` along it tests the point under the
/// screen position, and any point along the ray has the origin's (x, y).
struct Ray {
  Vec2 origin;     // world units
  Vec2 direction;  // in-plane part of the view direction; (0, 0) for this camera
  /// The point `distance` units along the ray, in the plane.
  Vec2 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  /// Half the height of the view, world units; > 0.
  float orthographicSize = 5.0f;
  /// Part of the game area this camera fills, as fractions from its top-left corner:
  /// {0, 0, 1, 1} is the whole area, {0, 0.5, 1, 0.5} the bottom half.
  Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
  /// Fills the viewport before drawing when `clearBackground` is set.
  Color backgroundColor = Color::Hex(0x7EC8E3);
  bool clearBackground = true;
  /// Cameras draw in increasing depth; equal depths in creation order.
  float depth = 0.0f;
  /// Bit `layer` set: objects on that layer are drawn by this camera.
  unsigned cullingMask = layers::kAllMask;

  /// The viewport of player `player`'s half of the device (1: bottom half, 2: top half).
  static Rect PlayerViewport(int player);
  /// Shows player `player`'s half (1 or 2): sets `viewport` to PlayerViewport(player) and turns
  /// this object to 0° for player 1 and 180° for player 2, who sits at the far end of the device
  /// and so reads their half upright. Position and size stay as they are.
  void ShowPlayerHalf(int player);

  /// The viewport in game-area pixels.
  Rect pixelRect() const;
  /// Width over height of the viewport.
  float aspect() const;
  /// Game-area pixels per world unit.
  float pixelsPerUnit() const;
  /// Half the view's width and height, world units.
  Vec2 halfExtents() const;

  /// World point → screen point (game-area pixels, top-left origin, y down).
  Vec2 WorldToScreenPoint(Vec2 world) const;
  /// Screen point (game-area pixels) → world point.
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  /// The ray through a screen point (game-area pixels); see Ray.
  Ray ScreenPointToRay(Vec2 screen) const;
  /// Viewport point (0..1 across the camera's view, from the top-left as seen on screen)
  /// → world point; (0.5, 0.5) is the camera's position.
  Vec2 ViewportToWorldPoint(Vec2 viewport) const;
  /// World point → viewport point (0..1 from the top-left of this camera's view on screen).
  Vec2 WorldToViewportPoint(Vec2 world) const;
  /// Map from world units to game-area pixels.
  Affine2 WorldToScreenTransform() const;
  /// Map from world units to window pixels (game area offset included): the painter's transform
  /// while this camera draws.
  Affine2 WorldToWindowTransform() const;
  /// The viewport in window pixels, snapped to whole pixels and cut to the game area, so that
  /// neighbouring viewports tile without a gap.
  Rect windowClipRect() const;
};

}  // namespace engine

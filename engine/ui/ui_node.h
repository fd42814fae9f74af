// A UI object as resolved for one query or one frame: where it is (its local space mapped onto
// the canvas) and what its enclosing canvas groups allow. Computed on demand from the root down;
// nothing is cached, so layout follows the window, anchors and transforms without bookkeeping.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Canvas;
class GameObject;

struct UINode {
  const Canvas* canvas = nullptr;
  /// Object local space (origin at its pivot) → canvas units.
  Affine2 toCanvas;
  /// The object's rect in its local space.
  Rect rect;
  /// Product of the enclosing canvas groups' alpha (this object's group included).
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// The node of the canvas root object `root`, which carries `canvas`.
  static UINode Root(const Canvas& canvas, const GameObject& root);
  /// The node of `child`, a direct child of the object whose node is `parent`.
  static UINode Child(const UINode& parent, const GameObject& child);

  /// Canvas point → local point; false when the object is scaled to nothing.
  bool CanvasToLocal(Vec2 canvasPoint, Vec2& local) const;
  /// Whether a canvas point lies inside the object's (rotated, scaled) rect.
  bool ContainsCanvasPoint(Vec2 canvasPoint) const;
  /// Axis-aligned bounds of the object's rect after `toCanvas` and then `outer`.
  Rect Bounds(const Affine2& outer) const;
};

}  // namespace engine

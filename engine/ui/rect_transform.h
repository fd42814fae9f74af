// Where a UI object sits inside its parent's rectangle, in reference-canvas units (the canvas is
// 1080×1920, y down, origin at its top-left corner).
//
// The model is the familiar anchor/pivot one:
//   - anchorMin / anchorMax: corners of the anchor box as fractions (0..1) of the parent's rect,
//     measured from the parent's top-left corner. Equal anchors pin the object to one point of the
//     parent; different anchors stretch it with the parent.
//   - sizeDelta: the object's size minus the anchor box's size (for pinned objects: the size).
//   - pivot: the point of the object's own rect (fractions from its top-left) that is placed,
//     and that it rotates and scales about.
//   - anchoredPosition: offset of the pivot from the anchor box's pivot point, canvas units.
// The object's Transform then composes on top: localPosition adds to anchoredPosition (so a
// generic tween can slide a panel), localRotation turns it clockwise on screen (degrees) and
// localScale scales it, both about the pivot and inherited by every descendant. A UI object
// without a RectTransform fills its parent's rect.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

/// Layout values of a RectTransform; designated initialisers read like an inspector.
struct RectSettings {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};

  /// Fills the parent, `inset` canvas units in from every edge.
  static RectSettings Stretch(float inset = 0.0f);
  /// Pinned to `anchor` of the parent (fractions from its top-left), with the pivot at the same
  /// fraction of the object: At({1, 1}, {-20, -20}, {200, 100}) sits 20 units in from the
  /// bottom-right corner.
  static RectSettings At(Vec2 anchor, Vec2 position, Vec2 size);
};

/// The result of laying an object out in its parent: the pivot's position in the parent's local
/// space and the object's own rect in its local space (origin at the pivot).
struct RectPlacement {
  Vec2 position;
  Rect rect;
};

class RectTransform : public UIComponent {
 public:
  explicit RectTransform(const RectSettings& settings = {});

  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 anchoredPosition;
  Vec2 sizeDelta;

  /// Replaces every layout value at once.
  void Apply(const RectSettings& settings);
  /// Lays the object out inside `parentRect` (the parent's rect in its own local space).
  /// Negative sizes are clamped to zero.
  RectPlacement Place(const Rect& parentRect) const;
  /// The placement of an object with no RectTransform: it fills its parent.
  static RectPlacement PlaceFilling(const Rect& parentRect);
};

}  // namespace engine

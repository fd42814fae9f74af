/*
 * Turns anchors, pivot and size into a pivot position in the parent and a rect around that pivot.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

RectSettings RectSettings::Stretch(float inset) {
  // The size is relative to the parent: an inset of 20 in a 1080-wide parent leaves 1040, and the
  // centred pivot splits the margin evenly.
  return {.anchorMin = {0.0f, 0.0f},
          .anchorMax = {1.0f, 1.0f},
          .pivot = {0.5f, 0.5f},
          .anchoredPosition = {},
          .sizeDelta = {-2.0f * inset, -2.0f * inset}};
}

RectSettings RectSettings::At(Vec2 anchor, Vec2 position, Vec2 size) {
  return {.anchorMin = anchor,
          .anchorMax = anchor,
          .pivot = anchor,
          .anchoredPosition = position,
          .sizeDelta = size};
}

RectTransform::RectTransform(const RectSettings& settings) : UIComponent(UIRole::kRect) {
  Apply(settings);
}

void RectTransform::Apply(const RectSettings& settings) {
  anchorMin = settings.anchorMin;
  anchorMax = settings.anchorMax;
  pivot = settings.pivot;
  anchoredPosition = settings.anchoredPosition;
  sizeDelta = settings.sizeDelta;
}

RectPlacement RectTransform::Place(const Rect& parentRect) const {
  Vec2 parentSize{parentRect.w, parentRect.h};
  Vec2 boxMin = parentRect.Min() + anchorMin * parentSize;
  Vec2 boxMax = parentRect.Min() + anchorMax * parentSize;
  Vec2 size = boxMax - boxMin + sizeDelta;
  // Clamped before the rect is built, so an inset larger than the parent gives an empty rect, not
  // an inverted one.
  size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
  // At({1, 1}, {-20, -20}, {200, 100}) in a 1080×1920 parent puts the pivot at (1060, 1900) and
  // the rect at (-200, -100).
  Vec2 position = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  return {position, Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

RectPlacement RectTransform::PlaceFilling(const Rect& parentRect) {
  return {parentRect.Center(),
          Rect{-parentRect.w * 0.5f, -parentRect.h * 0.5f, parentRect.w, parentRect.h}};
}

}  // namespace engine

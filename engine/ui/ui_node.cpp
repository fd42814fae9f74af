/*
 * Resolves UI objects into canvas space, one level at a time. Root starts a node from the canvas
 * rect, and Child derives each further node from its parent's, so callers must go from the root
 * down. Points are mapped back through the inverse transform, which lets hit tests use a plain
 * rect even for turned objects.
 */
#include "engine/ui/ui_node.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// The layout and group components of one object, found in one pass.
struct LayoutParts {
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
};

// The first live component of each role wins, even a disabled group, which ApplyGroup then
// ignores.
LayoutParts PartsOf(const GameObject& object) {
  LayoutParts parts;
  for (const auto& c : object.components()) {
    const UIComponent* ui = AsUIComponent(c.get());
    if (!ui || ui->destroyed()) continue;
    if (!parts.rect && ui->uiRole() == UIRole::kRect)
      parts.rect = static_cast<const RectTransform*>(ui);
    if (!parts.group && ui->uiRole() == UIRole::kGroup)
      parts.group = static_cast<const CanvasGroup*>(ui);
  }
  return parts;
}

// Groups can only restrict: two nested alphas of 0.5 give 0.25, and a flag turned off above can't
// be turned on again below.
void ApplyGroup(UINode& node, const CanvasGroup* group) {
  if (!group || !group->enabled()) return;
  node.alpha *= group->alpha();
  node.interactable = node.interactable && group->interactable;
  node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
}

}  // namespace

UINode UINode::Root(const Canvas& canvas, const GameObject& root) {
  UINode node;
  node.canvas = &canvas;
  node.rect = Canvas::kRect;
  ApplyGroup(node, PartsOf(root).group);
  return node;
}

UINode UINode::Child(const UINode& parent, const GameObject& child) {
  LayoutParts parts = PartsOf(child);
  RectPlacement place =
      parts.rect ? parts.rect->Place(parent.rect) : RectTransform::PlaceFilling(parent.rect);
  const Transform& t = child.transform();
  // Most UI objects are neither turned nor scaled: skip the trigonometry for them.
  Affine2 local = Affine2::Translate(place.position + t.localPosition);
  // The rightmost factor acts first, so a point is scaled, then rotated, then moved into place.
  if (t.localRotation != 0.0f) local = local * Affine2::Rotate(t.localRotation);
  if (t.localScale.x != 1.0f || t.localScale.y != 1.0f)
    local = local * Affine2::Scale(t.localScale);
  // Copying the parent carries over the canvas and the group state gathered so far.
  UINode node = parent;
  node.toCanvas = parent.toCanvas * local;
  node.rect = place.rect;
  ApplyGroup(node, parts.group);
  return node;
}

bool UINode::CanvasToLocal(Vec2 canvasPoint, Vec2& local) const {
  const Affine2& m = toCanvas;
  // A near-zero determinant has no usable inverse. `local` is left untouched then.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;
  local = m.Inverse().Apply(canvasPoint);
  return true;
}

bool UINode::ContainsCanvasPoint(Vec2 canvasPoint) const {
  Vec2 local;
  return CanvasToLocal(canvasPoint, local) && rect.Contains(local);
}

Rect UINode::Bounds(const Affine2& outer) const {
  Affine2 m = outer * toCanvas;
  // All four corners are needed because a rotation can make any of them the extreme: a 100 by 50
  // rect turned by 90 degrees has bounds of 50 by 100.
  Vec2 corners[4] = {m.Apply(rect.Min()), m.Apply({rect.x + rect.w, rect.y}), m.Apply(rect.Max()),
                     m.Apply({rect.x, rect.y + rect.h})};
  Vec2 lo = corners[0], hi = corners[0];
  for (Vec2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine

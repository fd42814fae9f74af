/*
 * Turns finger positions into whole values and values into anchor positions. Pointer events go
 * through ValueAt to SetValue, which clamps, stores, redraws and then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Slider::SetValue(int newValue, bool notify) {
  // An inverted range collapses to minValue, since std::clamp needs its low bound no greater than
  // its high one.
  int clamped = std::clamp(newValue, minValue, std::max(minValue, maxValue));
  bool changed = clamped != value;
  value = clamped;
  SyncVisuals();
  if (!changed || !notify) return;
  // Runs a copy, so the handler may replace onValueChanged while it is running.
  if (auto handler = onValueChanged) handler(value);
}

float Slider::normalizedValue() const {
  if (maxValue <= minValue) return 0.0f;
  return Clamp01(static_cast<float>(value - minValue) / static_cast<float>(maxValue - minValue));
}

void Slider::SyncVisuals() {
  float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0.0f;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) {
    handleRect->anchorMin.x = t;
    handleRect->anchorMax.x = t;
  }
}

int Slider::ValueAt(Vec2 screenPosition) const {
  const GameObject* track = &gameObject();
  const RectTransform* guide = handleRect ? handleRect : fillRect;
  if (guide && guide->transform().parent()) track = &guide->transform().parent()->gameObject();
  UINode node;
  Vec2 local;
  if (!engine().ui().Resolve(*track, node) ||
      !node.CanvasToLocal(engine().ui().ScreenToCanvas(screenPosition), local) ||
      node.rect.w <= 0.0f) {
    // Returning the current value makes the caller's SetValue a change of nothing.
    return value;
  }
  float t = Clamp01((local.x - node.rect.x) / node.rect.w);
  int span = std::max(0, maxValue - minValue);
  // Rounds to the nearest step: with 0..2, a finger at 0.7 gives 1.4 and so 1, while 0.75 gives
  // 1.5 and so 2.
  return minValue + static_cast<int>(std::lround(t * static_cast<float>(span)));
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  SyncVisuals();
}

void Slider::OnPointerDown(const PointerEvent& event) {
  SetValue(ValueAt(event.screenPosition));
}

void Slider::OnPointerDrag(const PointerEvent& event) {
  // A group may have turned the slider off while the finger was already on it.
  if (!engine().ui().IsClickable(*this)) return;
  SetValue(ValueAt(event.screenPosition));
}

}  // namespace engine

// A horizontal slider of whole numbers from minValue to maxValue, left to right. A press anywhere
// on it sets the value under the finger, and dragging follows the finger in whole steps. The
// value is shown by stretching `fillRect` (its anchors run from 0 to the value's fraction) and
// placing `handleRect` (its x anchors sit at the fraction); the finger is measured against the
// handle's parent rect (the slide area), else the fill's parent, else the slider's own rect.
#pragma once

#include <functional>

#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
 public:
  int minValue = 0;
  int maxValue = 1;
  /// The current value; set it through SetValue so the handler and the visuals follow.
  int value = 0;
  /// Called with the new value whenever a drag or SetValue(v, true) changes it.
  std::function<void(int)> onValueChanged;
  /// Non-owning, optional; children of the slider's hierarchy.
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;

  /// Sets the value (clamped to minValue..maxValue); with `notify`, onValueChanged runs when the
  /// value actually changed.
  void SetValue(int newValue, bool notify = true);
  /// Where `value` sits between minValue and maxValue, 0..1.
  float normalizedValue() const;
  /// Moves the fill and the handle to the current value.
  void SyncVisuals();
  /// The whole value under a finger at `screenPosition` (game-area pixels).
  int ValueAt(Vec2 screenPosition) const;

  const char* kind() const override { return "slider"; }
  void OnEnable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
};

}  // namespace engine

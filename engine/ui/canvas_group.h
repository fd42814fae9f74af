// Opacity and interactivity of a whole UI subtree. Each value is inherited: a descendant's
// opacity is the product of every enclosing group's alpha, and it takes taps only while every
// enclosing group is interactable (buttons, sliders, links) and blocks raycasts (graphics catch
// taps at all; a group that does not block lets taps through to whatever lies below).
#pragma once

#include "engine/core/alpha_control.h"
#include "engine/core/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

class CanvasGroup : public UIComponent, public AlphaControl {
 public:
  CanvasGroup() : UIComponent(UIRole::kGroup) {}

  /// False: buttons, sliders and links below take no taps (they still block taps).
  bool interactable = true;
  /// False: nothing below catches taps; they fall through to what lies underneath.
  bool blocksRaycasts = true;

  /// Opacity multiplier for the subtree, 0..1. A subtree at 0 is neither drawn nor dumped, but
  /// still takes taps (an invisible tap zone) as long as it blocks raycasts.
  float alpha() const override { return alpha_; }
  /// Clamped to 0..1.
  void SetAlpha(float value) override { alpha_ = Clamp01(value); }

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine

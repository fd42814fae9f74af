// The root of a UI hierarchy. A Canvas on a root object turns its children into UI: they are laid
// out on the 1080×1920 reference canvas (y down) and drawn, after the world cameras, scaled to the
// letterboxed game area. Several canvases draw in ascending sortingOrder (ties in the order they
// were first enabled); the highest takes taps first. The root's own Transform is not applied: the
// canvas always covers the whole game area.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Canvas : public UIComponent {
 public:
  Canvas() : UIComponent(UIRole::kCanvas) {}

  /// The canvas rect in its own space: the whole reference canvas.
  static constexpr Rect kRect{0.0f, 0.0f, 1080.0f, 1920.0f};

  /// Higher orders are drawn later (on top) and take taps first.
  int sortingOrder = 0;

  /// Canvas units → game-area pixels (the space of touches), for the current window size.
  Affine2 CanvasToScreen() const;
  /// Canvas units → window pixels (the space the painter draws in).
  Affine2 CanvasToWindow() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  uint64_t sequence_ = 0;  // first-enable order, breaks sortingOrder ties; 0 = never enabled
  bool registered_ = false;
};

}  // namespace engine

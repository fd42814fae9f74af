// Base of every UI widget that draws: images, labels and rich-text labels. A graphic fills its
// object's rect; the UI system sets the painter's transform (object local space → window pixels)
// and tint (canvas-group opacity, button state) before calling Paint. Graphics with
// raycastTarget catch taps over their rect; the tap then goes to the nearest button or slider at
// or above the graphic's object, or is simply swallowed.
#pragma once

#include <string>

#include "engine/core/alpha_control.h"
#include "engine/core/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Painter;

class Graphic : public UIComponent, public AlphaControl {
 public:
  Graphic() : UIComponent(UIRole::kGraphic) {}

  /// Catches taps over its rect (and so hides what lies below from them).
  bool raycastTarget = true;
  /// Optional automation name shown in UI dumps (buttons and sliders have their own id).
  std::string id;

  /// Draws into `rect`, the object's rect in the painter's current space.
  virtual void Paint(Painter& painter, const Rect& rect) = 0;
  /// The widget kind written by UISystem::Dump ("image", "text", "richtext").
  virtual const char* kind() const = 0;
  /// The text a dump shows for this widget (empty for pictures).
  virtual std::string DumpText() const { return {}; }

 private:
  friend class UISystem;
  // Multiplies this graphic's colour for one draw; set by the button or slider it belongs to.
  Color stateTint_ = colors::kWhite;
};

}  // namespace engine

// Base of the widgets that take presses: buttons and sliders. The UI system routes a press to the
// nearest enabled Selectable at or above the graphic that caught it, follows it while the finger
// moves and tells it where the finger was released. A Selectable whose object carries no graphic
// catches taps over its own rect (an invisible tap zone).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Graphic;

/// One finger's press as a widget sees it.
struct PointerEvent {
  int64_t fingerId = 0;
  /// Finger position, game-area pixels.
  Vec2 screenPosition;
  /// The finger is over this widget's rect (rotation and scale honoured).
  bool inside = false;
};

class Selectable : public UIComponent {
 public:
  Selectable() : UIComponent(UIRole::kSelectable) {}

  /// Automation id (lower case, dot-separated, e.g. "menu.games"); empty = not scriptable and
  /// not logged.
  std::string id;
  /// False: takes no presses (it still hides what lies below from taps) and shows disabledTint.
  bool interactable = true;
  /// False: keyboard and pad menu navigation never lands on it (a game's own controls, which
  /// have keys of their own).
  bool focusable = true;
  /// The graphic tinted by the press and disabled states; null = the graphic on this object.
  /// Non-owning; must outlive this widget or be cleared.
  Graphic* targetGraphic = nullptr;
  /// Colour multiplier of the target graphic while a finger holds it.
  Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
  /// Colour multiplier of the target graphic while `interactable` is false.
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  /// The widget kind written by UISystem::Dump ("button", "slider").
  virtual const char* kind() const = 0;

  /// Press lifecycle, called by the UI system during input handling. A press that ends with
  /// OnPointerUp may still be outside (it slid off); a cancelled press (the app lost focus, the
  /// widget was disabled) ends without OnPointerUp.
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine

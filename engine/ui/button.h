// A tappable button. A click fires when a finger that pressed the button is released over it
// (sliding off and back on still clicks; sliding off and releasing elsewhere does not). While
// held, the button and its children shrink to pressedScale about their centre and the target
// graphic darkens; this feedback is drawn only, so it never moves the button's tap area.
#pragma once

#include <functional>

#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  /// Called on every click, after the `click` event is logged. Runs during input handling.
  std::function<void()> onClick;
  /// Visual scale while held.
  float pressedScale = 0.94f;

  const char* kind() const override { return "button"; }
  void OnPointerUp(const PointerEvent& event) override;

  /// Fires the button as a completed tap would: logs `click` (when the id is set) and calls
  /// onClick. Ignores `interactable`; the UI system checks that before calling it.
  void Click();
};

}  // namespace engine

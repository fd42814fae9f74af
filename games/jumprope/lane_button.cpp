/*
 * Overrides both pointer handlers: a press inside a clickable button clicks once, and the release
 * does nothing.
 */
#include "games/jumprope/lane_button.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

void LaneButton::OnPointerDown(const engine::PointerEvent& event) {
  if (!event.inside || !engine().ui().IsClickable(*this)) return;
  Click();
}

void LaneButton::OnPointerUp(const engine::PointerEvent& /*event*/) {}

#include "engine/ui/button.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Button::OnPointerUp(const PointerEvent& event) {
  if (!event.inside || !engine().ui().IsClickable(*this)) return;
  Click();
}

void Button::Click() {
  if (!id.empty()) engine().events().Click(id, true);
  // A copy: the handler may replace onClick while it runs.
  if (auto handler = onClick) handler();
}

}  // namespace engine

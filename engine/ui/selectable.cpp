/*
 * Keeps the UI system's known ids and presses in flight in step with a widget being enabled,
 * disabled and destroyed.
 */
#include "engine/ui/selectable.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Selectable::OnEnable() {
  engine().ui().RecordId(id);
}

void Selectable::OnDisable() {
  engine().ui().ForgetTarget(this);
}

void Selectable::OnDestroy() {
  engine().ui().RecordId(id);
  engine().ui().ForgetTarget(this);
}

}  // namespace engine

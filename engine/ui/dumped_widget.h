// A control that is neither a button nor a slider but that scripts still need to find: a thumb
// stick or a drag pad reading raw touches. A component that also derives from DumpedWidget is
// listed by UISystem::Dump on its object, like a button: {id, kind, text "", rect,
// interactable} plus any fields it adds, and the graphics on that same object are part of it
// rather than listed on their own. Its id is known to IsKnownId as well.
#pragma once

#include <string>

#include "engine/core/event_log.h"

namespace engine {

class DumpedWidget {
 public:
  virtual ~DumpedWidget() = default;

  /// Automation id; an empty id keeps the widget out of dumps.
  virtual const std::string& dumpId() const = 0;
  /// The kind a dump writes ("joystick", ...).
  virtual const char* dumpKind() const = 0;
  /// Whether the control would take a touch now by its own rules; the dump also requires that
  /// its canvas groups are interactable and block raycasts.
  virtual bool dumpInteractable() const = 0;
  /// Adds live values to the widget's dump entry (deflection, pressed state, ...).
  virtual void AddDumpFields(Json& /*entry*/) const {}
};

}  // namespace engine

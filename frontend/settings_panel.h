// The settings panel, opened from the menu over whatever is shown.
#pragma once

#include "engine/scene/component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class Ctrl_Settings : public engine::Component {
 public:
  /// Shows the panel.
  void Mostrar();
  void CerrarSettings();
};

/// Builds the settings panel (panel id "settings") hidden under `canvasRoot`; returns its
/// controller (owned by the panel's object).
Ctrl_Settings* BuildSettingsPanel(engine::Engine& engine, engine::GameObject& canvasRoot);

// Base of the UI system's components. Each carries its role, so that walking a canvas costs one
// cast per component instead of one per component and per type asked about.
#pragma once

#include "engine/scene/component.h"

namespace engine {

enum class UIRole { kCanvas, kRect, kGroup, kGraphic, kSelectable };

class UIComponent : public Component {
 public:
  explicit UIComponent(UIRole role) : uiRole_(role) {}
  UIRole uiRole() const { return uiRole_; }

 private:
  const UIRole uiRole_;
};

}  // namespace engine

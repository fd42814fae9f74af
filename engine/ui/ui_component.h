// Base of the UI system's components. Each carries its role, and every component knows whether it
// is one, so that walking a canvas costs one load per component (AsUIComponent) instead of a
// dynamic_cast per component and per type asked about.
#pragma once

#include "engine/scene/component.h"

namespace engine {

enum class UIRole { kCanvas, kRect, kGroup, kGraphic, kSelectable };

class UIComponent : public Component {
 public:
  explicit UIComponent(UIRole role) : uiRole_(role) { ui_ = this; }
  UIRole uiRole() const { return uiRole_; }

 private:
  const UIRole uiRole_;
};

/// `component` as a UI component, or null when it is none (or null). Equivalent to
/// dynamic_cast<UIComponent*>, but a single load: hit tests walk hundreds of objects a frame.
inline UIComponent* AsUIComponent(Component* component) {
  return component ? component->ui_ : nullptr;
}
inline const UIComponent* AsUIComponent(const Component* component) {
  return AsUIComponent(const_cast<Component*>(component));
}

/// The component as `T` when it is a live UI component of `role`; null otherwise.
template <class T>
T* AsUI(Component* component, UIRole role) {
  UIComponent* ui = AsUIComponent(component);
  return ui && ui->uiRole() == role && !ui->destroyed() ? static_cast<T*>(ui) : nullptr;
}

}  // namespace engine

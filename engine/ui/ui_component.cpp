#include "engine/ui/ui_component.h"

#include <typeinfo>
#include <vector>

namespace engine {

UIComponent* AsUIComponent(Component* component) {
  if (!component) return nullptr;
  struct Known {
    const std::type_info* type;
    bool ui;
  };
  // A handful of concrete component types exist in a run; a linear scan over their type_info
  // addresses beats dynamic_cast's hierarchy walk. Two type_info objects for one type (possible
  // across shared libraries) only cost an extra entry, never a wrong answer.
  static thread_local std::vector<Known> known;
  const std::type_info* type = &typeid(*component);
  for (const Known& k : known) {
    if (k.type == type) return k.ui ? static_cast<UIComponent*>(component) : nullptr;
  }
  auto* ui = dynamic_cast<UIComponent*>(component);
  known.push_back({type, ui != nullptr});
  return ui;
}

}  // namespace engine

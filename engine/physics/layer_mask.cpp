/*
 * Looks up built-in layer names in a fixed table and combines their numbers into bit masks.
 */
#include "engine/physics/layer_mask.h"

#include "engine/scene/game_object.h"

namespace engine::LayerMask {

int NameToLayer(std::string_view name) {
  struct Named {
    std::string_view name;
    int layer;
  };
  static constexpr Named kBuiltIn[] = {{"Default", layers::kDefault},
                                       {"TransparentFX", 1},
                                       {"Ignore Raycast", layers::kIgnoreRaycast},
                                       {"Water", 4},
                                       {"UI", layers::kUI}};
  for (const Named& n : kBuiltIn) {
    // The match is exact, including upper and lower case and spaces.
    if (n.name == name) return n.layer;
  }
  return -1;
}

unsigned GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // Skipping -1 is required, since a shift by a negative number is undefined. "TransparentFX"
    // and "Water" give 2 | 16 = 18.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine::LayerMask

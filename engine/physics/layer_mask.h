// Layer names for ray casts and queries: the engine's built-in layers by name, and masks built
// from names ("Default" → bit 0), so game code can say which layers a ray sees in words.
#pragma once

#include <initializer_list>
#include <string_view>

namespace engine::LayerMask {

/// The layer number (0..31) of a built-in layer name ("Default", "TransparentFX",
/// "Ignore Raycast", "Water", "UI"), or -1 for a name the engine does not know.
int NameToLayer(std::string_view name);

/// A mask with one bit per named layer; unknown names add nothing.
unsigned GetMask(std::initializer_list<std::string_view> names);

}  // namespace engine::LayerMask

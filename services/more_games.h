// The remotely configured more-games button.
#pragma once

#include <string>

#include "engine/ui/rect_transform.h"

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine

/// Builds the more-games button under `parent` with automation id `id`; returns it (owned by its
/// object).
engine::Button* BuildMoreGamesButton(engine::Engine& engine, engine::GameObject& parent,
                                     const engine::RectSettings& rect, const std::string& id);

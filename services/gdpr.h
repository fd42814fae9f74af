// The privacy consent window.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

/// Builds the consent window under `canvasRoot`; it decides by itself whether to show.
void BuildConsentWindow(engine::Engine& engine, engine::GameObject& canvasRoot);

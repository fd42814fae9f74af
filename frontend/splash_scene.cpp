#include "engine/engine.h"
#include "engine/scene/scene_registry.h"

namespace {
void BuildSplash(engine::Engine& engine) { engine.CreateObject("Splash"); }
engine::SceneRegistrar reg("Splash", &BuildSplash);
}  // namespace

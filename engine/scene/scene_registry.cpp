/*
 * Keeps scene builders in a list searched by name; registering a name again replaces its builder
 * and keeps its place in the order.
 */
#include "engine/scene/scene_registry.h"

namespace engine {

SceneRegistry& SceneRegistry::Global() {
  // Created on first use, so static registrars can call it whatever order they are initialized in.
  static SceneRegistry registry;
  return registry;
}

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
  for (auto& e : entries_) {
    if (e.name == name) {
      e.builder = std::move(builder);
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(builder)});
}

const SceneBuilder* SceneRegistry::Find(const std::string& name) const {
  for (const auto& e : entries_) {
    // Points into the list, so a later Register that adds a scene can invalidate it.
    if (e.name == name) return &e.builder;
  }
  return nullptr;
}

std::vector<std::string> SceneRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

}  // namespace engine

// PLACEHOLDER: to be replaced by the real module.
#pragma once

namespace engine {
class Engine;
class UISystem {
 public:
  explicit UISystem(Engine& engine) : engine_(engine) {}
  void ProcessInput() {}
 private:
  [[maybe_unused]] Engine& engine_;
};
}  // namespace engine

// PLACEHOLDER: to be replaced by the real module.
#pragma once

namespace engine {
class Engine;
class Painter;
class UISystem {
 public:
  explicit UISystem(Engine& engine) : engine_(engine) {}
  void ProcessInput() {}
  void Draw(Painter&) {}
 private:
  [[maybe_unused]] Engine& engine_;
};
}  // namespace engine

// PLACEHOLDER: to be replaced by the real module.
#pragma once

namespace engine {
class Engine;
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
  void Simulate(float) {}
 private:
  [[maybe_unused]] Engine& engine_;
};
}  // namespace engine

// PLACEHOLDER: to be replaced by the real module.
#pragma once

namespace engine {
class Engine;
class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  void Update() {}
 private:
  [[maybe_unused]] Engine& engine_;
};
}  // namespace engine

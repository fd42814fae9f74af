// PLACEHOLDER: to be replaced by the real module.
#pragma once

namespace engine {
class Engine;
class Assets {
 public:
  explicit Assets(Engine& engine) : engine_(engine) {}
  
 private:
  [[maybe_unused]] Engine& engine_;
};
}  // namespace engine

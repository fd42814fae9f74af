// PLACEHOLDER: to be replaced by the real module.
#pragma once
#include <string>

namespace engine {
class Engine;
class Prefs {
 public:
  explicit Prefs(Engine& engine) : engine_(engine) {}
  bool ApplyOverride(const std::string&) { return true; }
 private:
  [[maybe_unused]] Engine& engine_;
};
}  // namespace engine

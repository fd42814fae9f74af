// PLACEHOLDER: to be replaced by the real module.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
class Painter;
class Button;
class Slider;
class UISystem {
 public:
  explicit UISystem(Engine& engine) : engine_(engine) {}
  void ProcessInput() {}
  void Draw(Painter&) {}
  Button* FindButton(const std::string&) { return nullptr; }
  bool IsClickable(const Button&) const { return false; }
  Vec2 ScreenCenter(const Button&) const { return {}; }
  Slider* FindSlider(const std::string&) { return nullptr; }
  void DeclareIds(std::vector<std::string> ids) { known_.insert(known_.end(), ids.begin(), ids.end()); }
  bool IsKnownId(const std::string& id) const {
    for (auto& k : known_) if (k == id) return true;
    return false;
  }
  Json Dump() const { return Json::array(); }
 private:
  [[maybe_unused]] Engine& engine_;
  std::vector<std::string> known_;
};
}  // namespace engine

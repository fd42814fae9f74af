// PLACEHOLDER: to be replaced by the real module.
#pragma once
#include "engine/scene/component.h"
namespace engine {
class Slider : public Component {
 public:
  void SetValue(float v, bool notify) { value = v; (void)notify; }
  float value = 0;
};
}  // namespace engine

// A lane button of Jump Rope: it fires the moment a finger lands on it, not when the finger
// lifts, because in a rhythm game the press is the beat. Keys and scripts click it like any
// button.
#pragma once

#include "engine/ui/button.h"

class LaneButton : public engine::Button {
 public:
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
};

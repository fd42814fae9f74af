// The golden cap on the ground: a boot that appears under it is taken away at once, so no boot
// ever hides below the cap.
#pragma once

#include "engine/scene/component.h"

class Ctrl_GorraTag : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

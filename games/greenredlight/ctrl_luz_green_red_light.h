// The shared light of Red Light, Green Light: random green and red phases, and a warning blink of
// the green lamp (two flashes, each with a beep) before green turns red.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class GameObject;
}

class Ctrl_LuzGreenRedLight : public engine::Component {
 public:
  /// The green lamp: shown while green and during the "on" halves of the blink.
  engine::GameObject* goVerde = nullptr;
  /// The red lamp: shown while red; the scene starts with it hidden.
  engine::GameObject* goRojo = nullptr;
  /// Bounds of a red phase's random length, seconds of game time (min <= max).
  float tMinRojo = 1.5f;
  float tMaxRojo = 3.0f;
  /// Bounds of a green phase's random length before the blink, seconds of game time.
  float tMinVerde = 2.0f;
  float tMaxVerde = 4.0f;
  /// True while green, including the whole warning blink.
  bool verde = true;

  /// Length of one half of a flash of the warning blink, seconds.
  static constexpr float kBlinkStep = 0.2f;

  void Start() override;

 private:
  engine::Routine EsperarCambio();
};

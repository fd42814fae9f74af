// The shared light of Red Light, Green Light: random green and red phases, and a warning blink of
// the green lamp (two flashes, each with a beep) before green turns red.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class GameObject;
}

struct RedLightTunables;

class Ctrl_LuzGreenRedLight : public engine::Component {
 public:
  /// The green lamp: shown while green and during the "on" halves of the blink.
  engine::GameObject* goVerde = nullptr;
  /// The red lamp: shown while red; the scene starts with it hidden.
  engine::GameObject* goRojo = nullptr;
  /// The scene values (the controller's): tMinRojo and tMaxRojo, the bounds of a red phase's
  /// random length, and tMinVerde and tMaxVerde, of a green phase's before the blink (seconds of
  /// game time, min <= max). Set by the builder.
  const RedLightTunables* tunables = nullptr;
  /// True while green, including the whole warning blink.
  bool verde = true;

  /// Length of one half of a flash of the warning blink, seconds.
  static constexpr float kBlinkStep = 0.2f;

  void Start() override;

 private:
  engine::Routine EsperarCambio();
};

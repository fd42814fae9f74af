// The CPU player of Red Light, Green Light: it steps at a random rhythm while the light is green
// and, after each change to red, decides once whether to move anyway and serve a fault.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Ctrl_LuzGreenRedLight;
class Ctrl_CorredorGreenRedLight;

class Ctrl_IAGreenRedLight : public engine::Component {
 public:
  /// Bounds of the wait between a change to red and the fault decision, seconds of game time.
  static constexpr float kEsperaRojaMin = 0.2f;
  static constexpr float kEsperaRojaMax = 0.5f;

  Ctrl_LuzGreenRedLight* luz = nullptr;
  Ctrl_CorredorGreenRedLight* corredor = nullptr;
  /// Chance, percent, that the CPU moves on red after a change to red (at start, the scene's
  /// value at the match's difficulty).
  float probFallar = 15.0f;
  /// Longest and shortest pause between two steps, seconds of game time (likewise).
  float tEsperaClickMax = 0.20f;
  float tEsperaClickMin = 0.10f;
  float fUltimoAvance = 0.0f;
  /// The light as seen on the previous frame.
  bool luzVerde = false;
  /// True while the CPU serves a fault.
  bool retrocediendo = false;

  void Start() override;
  void Update() override;

 private:
  engine::Routine RondaVerde();
  engine::Routine RondaRoja();
};

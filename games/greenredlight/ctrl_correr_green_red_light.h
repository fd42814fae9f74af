// One player's pair of step buttons: only the lit one can be tapped, so the two alternate. A step
// on green moves the runner; a step on red is a fault that pushes it back for one second.
#pragma once

#include <vector>

#include "engine/input/input_event.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "session/match_input.h"

namespace engine {
class GameObject;
}
class Ctrl_CorredorGreenRedLight;

class Ctrl_CorrerGreenRedLight : public engine::Component {
 public:
  /// Pushes of a fault and the wait after each, seconds of game time (the fault lasts 1.0 s).
  static constexpr int kEmpujesFalta = 10;
  static constexpr float kEsperaEmpuje = 0.1f;
  /// Opacity of the button that is not to be tapped next.
  static constexpr float kAlphaApagado = 0.4f;

  /// True when the right button is the next one to tap.
  bool tocaDerecha = true;
  /// Index 0 the left button, 1 the right one; each object carries a Button and a CanvasGroup,
  /// and may have a child "Marco" (the lit frame), shown only on the button to tap.
  std::vector<engine::GameObject*> lBotones;
  Ctrl_CorredorGreenRedLight* corredor = nullptr;
  int iJugador = 1;
  /// True while this player's fault is being served.
  bool retocediendo = false;

  /// Desktop keys that tap the left / right button (a key of the unlit button does nothing).
  std::vector<engine::Key> leftKeys;
  std::vector<engine::Key> rightKeys;
  /// Pad buttons for the same two steps.
  match_input::PadBinding leftPad;
  match_input::PadBinding rightPad;

  /// Bound to both buttons of the pair.
  void ClickPaso();
  /// Makes the next button tappable and bright and the other one dim.
  void ActualizarBotones();

  void Start() override;
  void Update() override;

 private:
  engine::Routine EsperarRetroceder();
  void PressKey(int index);
};

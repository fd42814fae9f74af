// One jump of Jump Rope: a mark that slides down its lane at the speed it was created with,
// graded when tapped over the button, a miss when it slides past untapped.
#pragma once

#include "engine/scene/component.h"

class Ctrl_CarrilJumpRope;

class Ctrl_SaltoJumpRope : public engine::Component {
 public:
  /// Sliding speed, world units per second of game time; fixed for the jump's life.
  float fVelocidad = 0.0f;
  /// The jump has entered its lane's button area.
  bool tocandoBoton = false;
  /// The jump has been hit.
  bool acertado = false;
  /// Its lane; set at creation, valid for the jump's life.
  Ctrl_CarrilJumpRope* carril = nullptr;

  /// Grades and scores a hit; the jump is gone at the end of the frame.
  void Acertado();
  /// Distance from the jump's centre to its button's centre along the lane, world units.
  float DistanciaBoton() const;

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  /// The CPU's tap for this jump: waits until the jump's centre meets the button's centre
  /// (scaled by the CPU's time error), then taps the lane as a person would.
  engine::Routine EsperarClick();

  bool fuera_ = false;  // hit or let through: no further contact counts
};

// One lane of Jump Rope: where its jumps appear, the button area they slide over, its live jumps
// and its hit and miss effects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprites.h"
#include "engine/scene/component.h"

class Ctrl_SaltoJumpRope;
namespace engine {
class GameObject;
}

/// What a lane's jump template is made of: CrearSalto builds each new jump from it, since a jump
/// is a plain object with a picture, a trigger box, a body for the contacts and the jump's logic.
/// It sits on the inactive template object (pfSalto).
class JumpTemplate : public engine::Component {
 public:
  /// The jump's picture, its size and its drawing order.
  engine::Sprite sprite;
  engine::Vec2 size{2.6f, 0.9f};
  int sortingOrder = 4;
  /// Trigger box that meets the button area, world units.
  engine::Vec2 colliderSize{2.4f, 0.8f};
};

class Ctrl_CarrilJumpRope : public engine::Component {
 public:
  /// Owner of the lane, 1 or 2, and the lane number, 1 to 4.
  int iJugador = 1;
  int iCalle = 1;
  /// Inactive template of a jump (it carries a JumpTemplate), cloned under its own parent.
  engine::GameObject* pfSalto = nullptr;
  /// Where new jumps appear.
  engine::GameObject* goPosInicio = nullptr;
  /// The lane's live jumps, oldest first. A jump leaves the list before it is destroyed.
  std::vector<Ctrl_SaltoJumpRope*> lSaltos;
  /// The button area; its collider is a trigger tagged "boton_jump".
  engine::GameObject* goBoton = nullptr;
  /// Entry 0: the miss effect; entries 1 to 3: a hit worth 1, 2 or 3 points.
  std::vector<engine::GameObject*> lParticulas;

  /// Creates a jump at goPosInicio moving at velMov × the current fAceleracion.
  Ctrl_SaltoJumpRope* CrearSalto();
  /// A tap on this lane: every jump over the button is hit. Returns whether anything was hit;
  /// a tap on an empty button is a miss.
  bool Click();
  /// Takes `salto` out of lSaltos (nothing when it is not there).
  void Quitar(Ctrl_SaltoJumpRope* salto);
  /// Hides and shows effect `index` so that it plays from its start; out of range does nothing.
  void ReiniciarParticulas(int index);
};

// A win line: whatever enters its trigger area wins the match for its player.
#pragma once

#include "engine/scene/component.h"

class Ctrl_MetaTugWar : public engine::Component {
 public:
  /// The player who wins at this line: 1 on the -y side, 2 on the +y side.
  int iJugador = 1;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

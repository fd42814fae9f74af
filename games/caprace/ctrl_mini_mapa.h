// The minimap: a bar from the track's start to its finish with one marker per cap, so each player
// sees how far along both caps are. Each player's half shows a copy; the copies follow the first.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

class Ctrl_MiniMapa : public engine::Component {
 public:
  /// Markers of the start and the finish on the bar; their local x spans the bar.
  engine::GameObject* goInicio = nullptr;
  engine::GameObject* goFIn = nullptr;
  /// The cap markers, index 0 player 1.
  std::vector<engine::GameObject*> lChapas;
  /// Further copies of the minimap (the other player's half); each mirrors every SetPosRel.
  std::vector<Ctrl_MiniMapa*> lCopias;

  /// Places marker iJugador (1 or 2) at fraction posRel of the way from goInicio to goFIn.
  void SetPosRel(int iJugador, float posRel);
  /// The fraction marker iJugador was last placed at.
  float posRel(int iJugador) const;

  void Start() override;

 private:
  float posRel_[2] = {0.0f, 0.0f};
};

/*
 * Places each cap's marker between two end markers by linear interpolation and passes the same
 * fraction on to the copies.
 */
#include "games/caprace/ctrl_mini_mapa.h"

#include "engine/scene/game_object.h"

void Ctrl_MiniMapa::Start() {
  SetPosRel(1, 0.0f);
  SetPosRel(2, 0.0f);
}

void Ctrl_MiniMapa::SetPosRel(int iJugador, float posRel) {
  const size_t index = static_cast<size_t>(iJugador - 1);
  if (iJugador < 1 || index >= lChapas.size() || !lChapas[index] || !goInicio || !goFIn) return;
  posRel_[index] = posRel;
  engine::Transform& marker = lChapas[index]->transform();
  const float x0 = goInicio->transform().localPosition.x;
  const float x1 = goFIn->transform().localPosition.x;
  // With ends at -100 and 100, posRel 0.25 gives -50.
  marker.localPosition.x = x0 + (x1 - x0) * posRel;
  // Copies forward to their own lCopias, so these lists must not form a loop.
  for (Ctrl_MiniMapa* copy : lCopias) {
    if (copy && copy != this) copy->SetPosRel(iJugador, posRel);
  }
}

float Ctrl_MiniMapa::posRel(int iJugador) const {
  return iJugador == 2 ? posRel_[1] : posRel_[0];
}

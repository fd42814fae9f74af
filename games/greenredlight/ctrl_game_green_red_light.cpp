#include "games/greenredlight/ctrl_game_green_red_light.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "games/greenredlight/ctrl_corredor_green_red_light.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_ia_green_red_light.h"

void Ctrl_GameGreenRedLight::Start() {
  Iniciar();
  assert(
      lCorredores.size() == 2 && lCorredores[0] && lCorredores[1] && lBotonesCorrer.size() == 2 &&
      lBotonesCorrer[0] && lBotonesCorrer[1] && luz &&
      "The scene builder gives the match both runners, both pairs of step buttons and the light.");
  if (!vsCPU) return;
  auto* ia = lCorredores[1]->GetComponent<Ctrl_IAGreenRedLight>();
  assert(ia && "Runner 2 carries the CPU, waiting disabled for a match against it.");
  ia->SetEnabled(true);
  // Alone against the CPU, player 1 may use either pair of keys.
  Ctrl_CorrerGreenRedLight* p1 = lBotonesCorrer[0];
  const Ctrl_CorrerGreenRedLight* p2 = lBotonesCorrer[1];
  p1->leftKeys.insert(p1->leftKeys.end(), p2->rightKeys.begin(), p2->rightKeys.end());
  p1->rightKeys.insert(p1->rightKeys.end(), p2->leftKeys.begin(), p2->leftKeys.end());
  lBotonesCorrer[1]->gameObject().SetActive(false);
}

void Ctrl_GameGreenRedLight::AddPuntos(int iJugador, int iPuntos) {
  Game::AddPuntos(iJugador, iPuntos);
  Terminar();
}

void Ctrl_GameGreenRedLight::LlegadaMeta(int iJugador) {
  const int64_t paso = engine().physics().totalStepCount();
  if (pasoMeta_ >= 0 && pasoMeta_ != paso) return;  // the race was decided in an earlier step
  pasoMeta_ = paso;
  // Both runners may arrive in the same step: the match decides at the end of the frame, once
  // both have scored.
  AddPuntos(iJugador, 1);
}

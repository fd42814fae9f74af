/*
 * Gives the line's player one point and ends the match when something enters the trigger.
 */
#include "games/tugwar/ctrl_meta_tug_war.h"

#include <string>

#include "engine/engine.h"
#include "games/tugwar/ctrl_game_tug_war.h"
#include "session/game_manager.h"

void Ctrl_MetaTugWar::OnTriggerEnter2D(engine::Collider2D& /*other*/) {
  if (GameManager::Instance)
    GameManager::Instance->DebugPrint("Meta jugador " + std::to_string(iJugador));
  Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance;
  if (!game) return;
  // Calls the base version directly, since the controller's override would already call Terminar.
  game->Game::AddPuntos(iJugador, 1);
  game->Terminar();
}

/*
 * Passes a boot that enters the cap's trigger to QuitarBota, which unlists and destroys it.
 */
#include "games/tag/ctrl_gorra_tag.h"

#include "engine/physics/collider_2d.h"
#include "engine/scene/game_object.h"
#include "games/tag/ctrl_game_tag.h"

void Ctrl_GorraTag::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "bota_tag") return;
  if (Ctrl_GameTag* game = Ctrl_GameTag::Instance) game->QuitarBota(&other.gameObject());
}

/*
 * Runs one lane: it spawns jumps, judges taps against them and restarts the lane's effects.
 * CrearSalto assembles a jump from the template and adds it to lSaltos, Click goes through that
 * list for jumps touching the button, and Quitar drops one from it. Speed, sounds and the penalty
 * for a miss come from the shared Ctrl_gameJumpRope instance.
 */
#include "games/jumprope/ctrl_carril_jump_rope.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "games/jumprope/ctrl_game_jump_rope.h"
#include "games/jumprope/ctrl_salto_jump_rope.h"

Ctrl_SaltoJumpRope* Ctrl_CarrilJumpRope::CrearSalto() {
  Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
  if (!game || !pfSalto || !goPosInicio) return nullptr;
  const JumpTemplate* plantilla = pfSalto->GetComponent<JumpTemplate>();
  engine::Transform* padre = pfSalto->transform().parent();
  engine::GameObject* go = engine().CreateObject("Salto", padre ? &padre->gameObject() : nullptr);
  // Inactive while it is put together, so the jump does not go live with only some of its parts.
  go->SetActive(false);
  go->transform().localRotation = pfSalto->transform().localRotation;
  go->transform().localScale = pfSalto->transform().localScale;
  go->transform().SetPosition(goPosInicio->transform().position());
  // Without a JumpTemplate the jump still gets its logic and speed, but no picture, body or
  // trigger box.
  if (plantilla) {
    auto* picture = go->AddComponent<engine::SpriteRenderer>();
    picture->sprite = plantilla->sprite;
    picture->size = plantilla->size;
    picture->sortingOrder = plantilla->sortingOrder;
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 0.0f;
    body->freezeRotation = true;
    auto* box = go->AddComponent<engine::BoxCollider2D>(plantilla->colliderSize);
    box->isTrigger = true;
  }
  auto* salto = go->AddComponent<Ctrl_SaltoJumpRope>();
  // Worked out once, at creation: velMov 5 with fAceleracion 1.2 gives 6, and a later change of
  // fAceleracion does not alter this value by itself.
  salto->fVelocidad = game->tunables.velMov * game->fAceleracion;
  go->SetActive(true);
  salto->carril = this;
  lSaltos.push_back(salto);
  return salto;
}

bool Ctrl_CarrilJumpRope::Click() {
  // A copy: Acertado takes each jump out of the list.
  const std::vector<Ctrl_SaltoJumpRope*> saltos = lSaltos;
  bool acierto = false;
  for (Ctrl_SaltoJumpRope* salto : saltos) {
    // Jumps already hit are skipped, so they cannot turn an otherwise empty tap into a hit.
    if (!salto->tocandoBoton || salto->acertado) continue;
    salto->Acertado();
    acierto = true;
  }
  Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
  if (acierto) {
    // One sound per tap, however many jumps it hit.
    if (game && AudioManager::Instance && game->sounds.audio_jump)
      AudioManager::Instance->PlaySound(game->sounds.audio_jump, 1.0f, true);
    return true;
  }
  if (!game) return false;
  game->FalloJugador(iJugador, iCalle);
  if (AudioManager::Instance && game->sounds.audio_fail)
    AudioManager::Instance->PlaySound(game->sounds.audio_fail, 1.0f, true);
  return false;
}

void Ctrl_CarrilJumpRope::Quitar(Ctrl_SaltoJumpRope* salto) {
  lSaltos.erase(std::remove(lSaltos.begin(), lSaltos.end(), salto), lSaltos.end());
}

void Ctrl_CarrilJumpRope::ReiniciarParticulas(int index) {
  if (index < 0 || index >= static_cast<int>(lParticulas.size())) return;
  engine::GameObject* particulas = lParticulas[static_cast<size_t>(index)];
  if (!particulas) return;
  particulas->SetActive(false);
  particulas->SetActive(true);
}

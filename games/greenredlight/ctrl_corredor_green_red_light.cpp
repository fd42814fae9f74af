/*
 * Moves one runner by forces along world y and lets the rest follow from its body. Start records
 * the camera's offset, Update reapplies it every frame and feeds the body's speed to the figure's
 * animator, and the step buttons call Avance or Retroceder to push. Touching the finish trigger
 * reports the player number to the match.
 */
#include "games/greenredlight/ctrl_corredor_green_red_light.h"

#include <cassert>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"

void Ctrl_CorredorGreenRedLight::Start() {
  assert(goChar && body && "BuildRunner gives the runner its figure and its body.");
  // Against the CPU its runner has no camera of its own.
  if (!cameraPlayer) return;
  const engine::Transform& cam = cameraPlayer->transform();
  const engine::Vec2 delta = cam.position() - transform().position();
  // Keeps the framing the scene was built with: a camera at y 3 over a runner at y 1 stays 2 ahead
  // of it.
  vMovCamara = {delta.x, delta.y, cam.localZ - transform().localZ};
}

void Ctrl_CorredorGreenRedLight::Update() {
  if (cameraPlayer) {
    engine::Transform& cam = cameraPlayer->transform();
    cam.SetPosition(transform().position() + engine::Vec2{vMovCamara.x, vMovCamara.y});
    cam.localZ = transform().localZ + vMovCamara.z;
  }
  auto* animator = goChar->GetComponent<engine::Animator>();
  assert(animator && "The runner's figure carries its Animator.");
  // Length has no sign, so a runner being pushed back gets a positive value too; a speed of 5
  // gives 1.0.
  animator->SetFloat("velocidad", body->velocity().Length() * kFactorVelocidad);
}

void Ctrl_CorredorGreenRedLight::Empujar(float fuerza) {
  assert(body && "BuildRunner gives the runner its body.");
  body->AddForce({0.0f, fuerza}, engine::ForceMode2D::kForce);
  Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
  // The push is already applied here; only the sound depends on the match and the audio manager.
  if (game && AudioManager::Instance)
    AudioManager::Instance->PlaySound(game->sounds.audio_paso, 1.0f, true);
}

void Ctrl_CorredorGreenRedLight::Avance() {
  Empujar(kFuerzaPaso);
}

void Ctrl_CorredorGreenRedLight::Retroceder() {
  Empujar(-kFuerzaPaso);
}

void Ctrl_CorredorGreenRedLight::OnTriggerEnter2D(engine::Collider2D& other) {
  engine().Log("Trigger: " + other.gameObject().name);
  if (other.gameObject().tag != "meta_chapas") return;
  if (Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance) game->LlegadaMeta(iJugador);
}

/*
 * Slides a jump down its lane and settles it once, as a hit or a miss. Entering the button's
 * trigger area can, on player 2's side against the CPU, start a routine that taps the lane later.
 * Acertado handles the hit and OnTriggerExit2D the jump that leaves untapped; both set fuera_,
 * call the lane's Quitar, report to the controller and destroy the object.
 */
#include "games/jumprope/ctrl_salto_jump_rope.h"

#include <cmath>
#include <cstdio>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "games/jumprope/ctrl_carril_jump_rope.h"
#include "games/jumprope/ctrl_game_jump_rope.h"

namespace {
// Has to match the tag the scene gives each lane's button object, or both trigger handlers ignore
// the contact.
constexpr const char* kTagBoton = "boton_jump";
}

void Ctrl_SaltoJumpRope::Update() {
  const float paso = engine().time().deltaTime() * fVelocidad;
  // Down along its own y axis, in its parent's space.
  const engine::Vec2 abajo = engine::Vec2{0.0f, -1.0f}.Rotated(transform().localRotation);
  transform().localPosition += abajo * paso;
}

float Ctrl_SaltoJumpRope::DistanciaBoton() const {
  if (!carril || !carril->goBoton) return 0.0f;
  // World y measures along the lane because the two sides are turned by 0° and 180° only.
  return std::fabs(carril->goBoton->transform().position().y - transform().position().y);
}

void Ctrl_SaltoJumpRope::Acertado() {
  acertado = true;
  fuera_ = true;
  if (carril) carril->Quitar(this);
  engine().Destroy(&gameObject());
  // The object lasts until the end of the frame, so its position can still be read after Destroy.
  const float d = DistanciaBoton();
  char line[96];
  std::snprintf(line, sizeof line, "JumpRope hit: player %d lane %d distance %.3f",
                carril ? carril->iJugador : 0, carril ? carril->iCalle : 0, static_cast<double>(d));
  engine().Log(line);
  Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
  if (game && carril)
    game->AddPuntos(carril->iJugador, Ctrl_gameJumpRope::PuntosPorDistancia(d), carril->iCalle);
}

void Ctrl_SaltoJumpRope::OnTriggerEnter2D(engine::Collider2D& other) {
  if (fuera_ || other.gameObject().tag != kTagBoton) return;
  tocandoBoton = true;
  Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
  if (!game || !carril || carril->iJugador != 2 || !game->vsCPU) return;
  const float r = engine().random().Range(0.0f, 100.0f);
  // The chance is drawn once, on entry; a jump that fails it starts no CPU tap of its own.
  if (r < game->fProbCPU) StartCoroutine(EsperarClick());
}

void Ctrl_SaltoJumpRope::OnTriggerExit2D(engine::Collider2D& other) {
  if (fuera_ || acertado || other.gameObject().tag != kTagBoton) return;
  fuera_ = true;
  if (carril) carril->Quitar(this);
  Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
  if (game && carril) game->FalloJugador(carril->iJugador, carril->iCalle);
  if (game && game->sounds.audio_fail && AudioManager::Instance)
    AudioManager::Instance->PlaySound(game->sounds.audio_fail, 1.0f, true);
  engine().Destroy(&gameObject());
}

engine::Routine Ctrl_SaltoJumpRope::EsperarClick() {
  Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
  if (!game || !carril || !carril->goBoton || fVelocidad <= 0.0f) co_return;
  const float error = game->fErrorCPUTiempo;
  const float u = engine().random().Range(1.0f - error, 1.0f + error);
  const float distancia =
      std::fabs(carril->goBoton->transform().localPosition.y - transform().localPosition.y);
  // With 2 units left at speed 4, a factor of 1.1 waits 0.55 s instead of 0.5, so the tap comes
  // slightly late.
  const float espera = distancia / fVelocidad * u;
  if (espera > 0.0f) co_await engine::WaitSeconds(espera);
  // The routine dies with the jump, so the lane is still there.
  Ctrl_gameJumpRope* ahora = Ctrl_gameJumpRope::Instance;
  if (ahora && carril) ahora->ClickBotonP2(carril->iCalle);
}

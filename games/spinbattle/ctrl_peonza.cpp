/*
 * Moves one top and takes it through falling out and coming back. Each frame Update adds a
 * steering force, from the stick or from the CPU's stored direction, and a pull towards the
 * centre. Leaving the terrain trigger sets fuera, which suspends those forces while a coroutine
 * scores for the opponent, hides the top and puts it back at its start position.
 */
#include "games/spinbattle/ctrl_peonza.h"

#include <cassert>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/spinbattle/ctrl_game_spin_battle.h"
#include "games/spinbattle/spin_battle_tunables.h"

engine::Vec2 SteeringOf(const Ctrl_JoyStick* joystick) {
  return joystick ? joystick->ScreenMov() : engine::Vec2{};
}

void Ctrl_Peonza::Start() {
  const engine::Vec2 p = transform().position();
  vPosIni = {p.x, p.y, transform().localZ};
  body = GetComponent<engine::Rigidbody2D>();
  anim = GetComponent<engine::Animator>();
  assert(body && anim && img && goCentro && goPartChoque && goPartDesaparecer && tunables &&
         "A top carries its body and animator; the scene builder gives it its picture, the arena's "
         "centre, both effects and the scene's tunables.");

  const Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
  if (!game || !game->vsCPU) return;
  fuerzaCPU = tunables->fuerzaCPU.At(game->cpuNivel, fuerzaCPU);
  fEsperaCpu = tunables->fEsperaCpu.At(game->cpuNivel, fEsperaCpu);
  // The loop starts after fEsperaCpu is set for the difficulty, because its first step waits for
  // that long.
  StartCoroutine(LoopRecalcularDirCPU());
}

engine::Vec2 Ctrl_Peonza::HaciaCentro() const {
  if (!goCentro) return {};
  return (goCentro->transform().position() - transform().position()).Normalized();
}

void Ctrl_Peonza::Update() {
  // While the top is out it gets no new force and coasts on until EsperarReiniciar stops it.
  if (fuera || !body) return;
  const float dt = engine().time().deltaTime();
  engine::Vec2 steering;
  if (!cpuControlled) {
    steering = SteeringOf(joystick) * tunables->fuerzaMov * dt;
  } else {
    const Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
    const Ctrl_Peonza* rival = game && !game->lPeonzas.empty() ? game->lPeonzas[0] : nullptr;
    // With player 1's top out there is nothing to chase, so the CPU heads for the centre, at full
    // fuerzaMov without the fuerzaCPU factor.
    if (rival && rival->fuera) {
      steering = HaciaCentro() * tunables->fuerzaMov * dt;
    } else {
      steering = engine::Vec2{vDirCpu.x, vDirCpu.y} * tunables->fuerzaMov * dt * fuerzaCPU;
    }
  }
  body->AddForce(steering, engine::ForceMode2D::kForce);
  body->AddForce(HaciaCentro() * tunables->fuerzaCentripeta * dt, engine::ForceMode2D::kForce);
  // Set anew each frame so that collisions cannot wear the spin down.
  body->SetAngularVelocity(kGiro);
}

void Ctrl_Peonza::ActualizarDirCpu() {
  const Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
  if (!game || game->lPeonzas.empty() || !game->lPeonzas[0]) return;
  const engine::Vec2 d =
      (game->lPeonzas[0]->transform().position() - transform().position()).Normalized();
  vDirCpu = {d.x, d.y, 0.0f};
}

engine::Routine Ctrl_Peonza::LoopRecalcularDirCPU() {
  for (;;) {
    // Between updates the CPU keeps its old direction, so a longer wait makes it react later to
    // the rival's moves.
    co_await engine::WaitSeconds(fEsperaCpu);
    ActualizarDirCpu();
  }
}

// The fuera test makes one fall count once: a second exit before the top is back would otherwise
// start another coroutine and score again.
void Ctrl_Peonza::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "terreno" || fuera) return;
  fuera = true;
  if (anim) anim->SetTrigger("salir");
  StartCoroutine(EsperarReiniciar());
}

void Ctrl_Peonza::Reiniciar(engine::GameObject* effect) {
  if (!effect) return;
  // Switching off first restarts an effect that is still active from its last use.
  effect->SetActive(false);
  effect->SetActive(true);
}

engine::Routine Ctrl_Peonza::EsperarReiniciar() {
  co_await engine::WaitSeconds(kTiempoDesaparecer);
  Reiniciar(goPartDesaparecer);
  Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
  if (game && AudioManager::Instance)
    AudioManager::Instance->PlaySound(game->sounds.audio_desaparecer, 1.0f, true);

  co_await engine::WaitSeconds(kTiempoPunto);
  if (goPartDesaparecer) goPartDesaparecer->SetActive(false);
  // Fetched again because the match may have gone during the wait.
  game = Ctrl_GameSpinBattle::Instance;
  if (game) game->AddPuntos(iJugador == 1 ? 2 : 1, 1);
  if (img) img->SetActive(false);
  if (body) {
    body->SetVelocity({});
    // A hidden top is no obstacle: the other top must not bump into something it cannot see.
    body->simulated = false;
  }
  if (anim) anim->SetTrigger("reiniciar");

  co_await engine::WaitSeconds(kTiempoVolver);
  // The top is moved before its body is simulated again, so it rejoins the physics at its start
  // position. Clearing fuera comes last, so Update and the exit trigger ignore the top until it is
  // fully restored.
  transform().SetPosition({vPosIni.x, vPosIni.y});
  transform().localZ = vPosIni.z;
  if (body) body->simulated = true;
  if (img) img->SetActive(true);
  fuera = false;
}

void Ctrl_Peonza::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
  Ctrl_GameSpinBattle* game = Ctrl_GameSpinBattle::Instance;
  if (!game) return;
  if (goPartChoque && game->lPeonzas.size() > 1 && game->lPeonzas[0] && game->lPeonzas[1]) {
    const engine::Vec2 a = game->lPeonzas[0]->transform().position();
    const engine::Vec2 b = game->lPeonzas[1]->transform().position();
    // The effect goes midway between the tops' centres: tops at (2, 0) and (4, 2) put it at (3,
    // 1).
    goPartChoque->transform().SetPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
    Reiniciar(goPartChoque);
  }
  game->SonidoImpacto();
}

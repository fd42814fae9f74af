/*
 * Steers runner 2 in a match against the CPU. Each Update derives the state from the two conGorra
 * flags, settles goPosObj, and passes it to the NavAgent with a speed and a stopping distance; the
 * agent's velocity then drives the figure's facing, animation and mud splash. goPosObj persists
 * between frames, so a random spot stays the target until the runner gets near it, the state
 * changes or something in sight replaces it. Start must run first, since it fills in game and
 * agente.
 */
#include "games/tag/ia_corredor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "games/tag/ctrl_corredor_tag.h"
#include "games/tag/ctrl_game_tag.h"

namespace {

// How far a chasing CPU comes into the player's body: enough for the physics to count the two as
// touching, less than it would push apart (its slop is half a centimetre).
constexpr float kSolapeToque = 0.0025f;

std::string FormatVec(engine::Vec2 v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(v.x),
                static_cast<double>(v.y));
  return text;
}

}  // namespace

void IA_Corredor::Start() {
  // Nobody wears the cap at first, so the first ActualizarEstado sees a change to buscando and
  // replaces the escape spot picked below with a search spot.
  estadoAct = estado::escapando;
  if (!agente) agente = GetComponent<engine::NavAgent>();
  if (agente) {
    agente->SetEnabled(true);
    // The agent must not turn the runner's own object, which also carries the radar arrow; Update
    // turns goCharRot instead.
    agente->updateRotation = false;
    agente->updateUpAxis = false;
  }
  game = Ctrl_GameTag::Instance;
  if (!corredor) corredor = GetComponent<Ctrl_CorredorTag>();
  if (game) {
    const TagTunables& t = game->tunables;
    distanciaVision = t.distanciaVisionNivel.At(game->cpuNivel, t.distanciaVision);
    vMultiplicador = t.vMultiplicador.At(game->cpuNivel, vMultiplicador);
  }
  RecalcularPosObj();
}

void IA_Corredor::ActualizarEstado() {
  if (!game || game->lCorredores.size() < 2) return;
  estado nuevo = estado::buscando;
  if (game->lCorredores[0]->conGorra) {
    nuevo = estado::persiguiendo;
  } else if (game->lCorredores[1]->conGorra) {
    nuevo = estado::escapando;
  }
  // Without this return a new random spot would be drawn every frame and the runner would never
  // settle on a path.
  if (nuevo == estadoAct) return;
  estadoAct = nuevo;
  RecalcularPosObj();
}

// With an empty list of spots the previous destination stays in force.
void IA_Corredor::RecalcularPosObj() {
  if (!game) return;
  switch (estadoAct) {
    case estado::buscando:
      if (engine::GameObject* spot = PuntoAlAzar(game->lPuntosPosibles))
        goPosObj = spot->transform().position();
      break;
    case estado::escapando:
      if (engine::GameObject* spot = PuntoAlAzar(lPuntosEscape))
        goPosObj = spot->transform().position();
      break;
    case estado::persiguiendo:
      if (!game->lCorredores.empty()) goPosObj = game->lCorredores[0]->transform().position();
      break;
  }
}

void IA_Corredor::Update() {
  if (!game || !corredor || !agente || game->lCorredores.size() < 2) return;
  // Nothing moves while the match is frozen (countdown, pause, result); the rule waits too.
  if (engine().time().timeScale() <= 0.0f) return;
  ActualizarEstado();

  const engine::Vec2 here = transform().position();
  bool mirarBotas = true;
  switch (estadoAct) {
    case estado::buscando:
      // A cap in sight takes priority over boots; one exactly at distanciaVision still counts as
      // seen.
      if (game->goGorra &&
          engine::Vec2::Distance(here, game->goGorra->transform().position()) <= distanciaVision) {
        goPosObj = game->goGorra->transform().position();
        mirarBotas = false;
      }
      break;
    case estado::escapando:
      mirarBotas = false;
      break;
    case estado::persiguiendo:
      goPosObj = game->lCorredores[0]->transform().position();
      break;
  }
  if (mirarBotas) {
    // The first boot in sight in list order wins, which is the oldest and not necessarily the
    // nearest. In a chase it replaces the player as the target.
    for (engine::GameObject* bota : game->lGOBotas) {
      if (engine::Vec2::Distance(here, bota->transform().position()) <= distanciaVision) {
        goPosObj = bota->transform().position();
        break;
      }
    }
  }
  // Measured on the path from the previous frame, as SetDestination comes later. Runner and
  // pick-up touch before this swaps the target: their radii add up to 0.5 + 0.7 = 1.2 for the cap
  // and 0.5 + 0.55 = 1.05 for a boot, both above 1.
  if (agente->remainingDistance() <= 1.0f) RecalcularPosObj();
  // A chase ends where the two bodies touch, not at the player's centre: running on into them
  // would shove them across the playground. Touching is enough to take the cap (Ctrl_CorredorTag).
  const Ctrl_CorredorTag* jugador = game->lCorredores[0];
  // The distance test tells a real chase from a detour to a boot, where the agent must run right
  // up to the target.
  const bool alJugador = estadoAct == estado::persiguiendo && jugador &&
                         engine::Vec2::Distance(goPosObj, jugador->transform().position()) < 1e-4f;
  // Two bodies of radius 0.5 touch at 1.0, so the agent stops at 0.9975.
  agente->stoppingDistance =
      alJugador ? std::max(0.0f, corredor->DistanciaToque(*jugador) - kSolapeToque) : 0.0f;
  agente->SetDestination(goPosObj);
  // The factors multiply: a CPU factor of 0.9 in mud at 0.5 runs at 0.45 of velocidadBase.
  agente->speed =
      vMultiplicador * corredor->tunables->velocidadBase * corredor->fMultiplicadorVelocidad;
  corredor->SetVelocidadAnim(corredor->fMultiplicadorVelocidad);

  const engine::Vec2 siguiente = agente->nextPosition();
  engine().Log("sig pos " + FormatVec(siguiente));
  const engine::Vec2 hacia = siguiente - here;
  engine().Log(">>angulo " + std::to_string(std::atan2(hacia.y, hacia.x) * engine::kRadToDeg));

  const engine::Vec2 v = agente->velocity();
  // At zero velocity the last facing is kept, since atan2(0, 0) would snap the figure to -90
  // degrees. The zero written to the animator takes it below the 0.04 threshold, back to Idle.
  if (v.Length() > 0.0f) {
    if (corredor->goCharRot)
      corredor->goCharRot->transform().localRotation =
          std::atan2(v.y, v.x) * engine::kRadToDeg - 90.0f;
    if (corredor->numBarrosTocando >= 1) corredor->MostrarLodo(true);
  } else {
    corredor->SetVelocidadAnim(0.0f);
    corredor->MostrarLodo(false);
  }
}

void IA_Corredor::RayCastsParaNoChocar() {
  lCaminosBloqueados = {};
  const engine::Vec2 origin = transform().position();
  for (int i = 0; i < 8; ++i) {
    // Index i stands for 45 * i degrees, so entry 2 is straight up.
    const engine::Vec2 dir = engine::Vec2{1.0f, 0.0f}.Rotated(45.0f * static_cast<float>(i));
    bool hit = false;
    for (const engine::RaycastHit2D& h :
         engine().physics().RaycastAll(origin, dir, 3.0f, 1u << engine::layers::kDefault)) {
      // The runner's own body contains the ray's start; it is no obstacle.
      if (!h.collider || h.collider->attachedRigidbody() == corredor->body) continue;
      engine().Log("contacto>> " + h.collider->gameObject().name);
      hit = true;
      break;
    }
    lCaminosBloqueados.push_back(hit);
  }
}

engine::Routine IA_Corredor::LoopMovimientos() {
  moviendo = true;
  while (true) {
    anguloMov = static_cast<float>(engine().random().Range(0, 360));
    const int espera = engine().random().Range(2, 6);
    co_await engine::WaitSeconds(static_cast<float>(espera));
  }
}

// Null for an empty list; callers must check before using the result.
engine::GameObject* IA_Corredor::PuntoAlAzar(const std::vector<engine::GameObject*>& puntos) {
  if (puntos.empty()) return nullptr;
  return puntos[static_cast<size_t>(engine().random().Range(0, static_cast<int>(puntos.size())))];
}

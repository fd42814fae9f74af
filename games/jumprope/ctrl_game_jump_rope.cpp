/*
 * Runs the rules of a match. A coroutine puts sets of jumps into both players' lanes at a
 * quickening pace, and taps pass through ClickBoton to the lane concerned. The jumps report back,
 * hits through AddPuntos and misses through FalloJugador; both update the player's streak and
 * write the outcome to lGolpes, which the HUD polls each frame. After a hit the scoreboard is read
 * back to decide whether the match ends.
 */
#include "games/jumprope/ctrl_game_jump_rope.h"

#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "games/jumprope/ctrl_carril_jump_rope.h"
#include "session/match_screens.h"

void Ctrl_gameJumpRope::Start() {
  lPuntosRacha = {0, 0};
  Iniciar();
  StartCoroutine(LoopCrearPiezas());
  if (!vsCPU) return;
  // The CPU calls ClickBotonP2 directly, without a button, so its taps still arrive while these
  // are disabled.
  for (engine::Button* boton : lBotonesP2) {
    if (boton) boton->interactable = false;
  }
  fProbCPU = tunables.fProbCPU.At(cpuNivel, fProbCPU);
  fErrorCPUTiempo = tunables.cpuError.At(cpuNivel, 0.0f);
}

engine::Routine Ctrl_gameJumpRope::LoopCrearPiezas() {
  for (;;) {
    // The wait shrinks as the factor grows: with tEntreSaltos at 2, the first wait is 2 s and the
    // next, at 1.025, about 1.95 s. Starting from 1, the cap of 2.5 is reached after about 60
    // sets.
    const float espera = tunables.tEntreSaltos / fAceleracion;
    co_await engine::WaitSeconds(espera);
    fAceleracion += kPasoAceleracion;
    if (animP1) animP1->SetFloat("velocidad", fAceleracion);
    if (animP2) animP2->SetFloat("velocidad", fAceleracion);
    if (fAceleracion > kAceleracionMax) fAceleracion = kAceleracionMax;
    CrearSaltoAleatorio();
  }
}

void Ctrl_gameJumpRope::CrearSaltoAleatorio() {
  engine::Random& random = engine().random();
  const int a = random.Range(1, 5);
  auto crear = [this](int calle) {
    for (int jugador = 1; jugador <= 2; ++jugador) {
      const auto& carriles = Carriles(jugador);
      if (calle <= static_cast<int>(carriles.size()) && carriles[static_cast<size_t>(calle - 1)])
        carriles[static_cast<size_t>(calle - 1)]->CrearSalto();
    }
  };
  crear(a);
  const int r = random.Range(0, 100);
  // A draw of 51 or more adds a second lane. The redraw below repeats until it differs from the
  // first, so one set never puts two jumps in the same lane.
  if (r < 51) return;
  int b = a;
  while (b == a) b = random.Range(1, 5);
  crear(b);
}

void Ctrl_gameJumpRope::ClickBotonP1(int iBoton) {
  ClickBoton(1, iBoton);
}
void Ctrl_gameJumpRope::ClickBotonP2(int iBoton) {
  ClickBoton(2, iBoton);
}

void Ctrl_gameJumpRope::ClickBoton(int iJugador, int iBoton) {
  engine().Log("JumpRope tap: player " + std::to_string(iJugador) + " lane " +
               std::to_string(iBoton));
  if (iJugador != 1 && iJugador != 2) return;
  // Nothing moves before the start (the countdown holds the time still), so a tap then is no
  // play and costs nothing.
  if (!iniciado) return;
  const auto& carriles = Carriles(iJugador);
  if (iBoton < 1 || iBoton > static_cast<int>(carriles.size())) return;
  Ctrl_CarrilJumpRope* carril = carriles[static_cast<size_t>(iBoton - 1)];
  if (!carril) return;
  if (carril->Click()) {
    if (engine::Animator* anim = Anim(iJugador)) anim->SetTrigger("jump");
  }
}

int Ctrl_gameJumpRope::Multiplicador(int racha) {
  if (racha >= 25) return 4;
  if (racha >= 12) return 3;
  if (racha >= 5) return 2;
  return 1;
}

int Ctrl_gameJumpRope::PuntosPorDistancia(float d) {
  // Dropping the sign grades early and late taps alike: 0.5 either way gives 3, and exactly 2.0
  // gives 1.
  d = std::fabs(d);
  if (d < kDistancia3) return 3;
  if (d < kDistancia2) return 2;
  return 1;
}

void Ctrl_gameJumpRope::AddPuntos(int iJugador, int iPuntos, int iCalle) {
  if (iJugador != 1 && iJugador != 2) return;
  if (lPuntosRacha.size() < 2) lPuntosRacha.resize(2, 0);
  int& racha = lPuntosRacha[static_cast<size_t>(iJugador - 1)];
  racha += 1;
  // The streak already counts this hit, so the fifth in a row is the first one doubled: 3 base
  // points add 6.
  const int sumados = iPuntos * Multiplicador(racha);
  const auto& carriles = Carriles(iJugador);
  if (iCalle >= 1 && iCalle <= static_cast<int>(carriles.size())) {
    if (Ctrl_CarrilJumpRope* carril = carriles[static_cast<size_t>(iCalle - 1)])
      carril->ReiniciarParticulas(iPuntos);
    if (iPuntos >= 1 && iPuntos <= static_cast<int>(sounds.lAudiosCorrect.size()))
      PlaySound(sounds.lAudiosCorrect[static_cast<size_t>(iPuntos - 1)]);
  }
  Anotar(iJugador, iCalle, iPuntos, sumados);
  // The qualified call reaches the base class's two-argument version. It has to come before the
  // check below, which reads the totals from the scoreboard. A 3-point hit at ×4 adds 12 and can
  // overshoot the target, hence >=.
  Game::AddPuntos(iJugador, sumados);
  if (PuntosDe(1) >= tunables.puntosGanar || PuntosDe(2) >= tunables.puntosGanar) Terminar();
}

void Ctrl_gameJumpRope::FalloJugador(int iJugador, int iCalle) {
  engine().Log("JumpRope miss: player " + std::to_string(iJugador) + " lane " +
               std::to_string(iCalle));
  if (iJugador != 1 && iJugador != 2) return;
  if (lPuntosRacha.size() < 2) lPuntosRacha.resize(2, 0);
  lPuntosRacha[static_cast<size_t>(iJugador - 1)] = 0;
  Anotar(iJugador, iCalle, 0, 0);
  // Without a lane the miss only breaks the streak: Anotar has ignored it too, and no fall or
  // sound follows.
  if (iCalle < 1) return;
  if (engine::Animator* anim = Anim(iJugador)) anim->SetTrigger("fall");
  PlaySound(sounds.audio_jump_fail);
  const auto& carriles = Carriles(iJugador);
  if (iCalle <= static_cast<int>(carriles.size()) && carriles[static_cast<size_t>(iCalle - 1)])
    carriles[static_cast<size_t>(iCalle - 1)]->ReiniciarParticulas(0);
}

void Ctrl_gameJumpRope::Anotar(int iJugador, int iCalle, int puntos, int sumados) {
  if (iJugador < 1 || iJugador > 2 || iCalle < 1 || iCalle > 4) return;
  Golpe& golpe = lGolpes[static_cast<size_t>(iJugador - 1)][static_cast<size_t>(iCalle - 1)];
  // The old numero is read before the assignment replaces the record. Two misses in a row both
  // store 0 points, so only this count shows the HUD that something new happened.
  golpe = {.puntos = puntos, .sumados = sumados, .numero = golpe.numero + 1};
}

int Ctrl_gameJumpRope::PuntosDe(int iJugador) const {
  if (!scoreboard || iJugador < 1 || iJugador > static_cast<int>(scoreboard->lPuntos.size()))
    return 0;
  return scoreboard->lPuntos[static_cast<size_t>(iJugador - 1)];
}

const std::vector<Ctrl_CarrilJumpRope*>& Ctrl_gameJumpRope::Carriles(int iJugador) const {
  if (iJugador == 1) return lCarrilesP1;
  if (iJugador == 2) return lCarrilesP2;
  // The caller gets a reference, so an unknown player is answered with a member, which outlives
  // the call, not a temporary.
  return sinCarriles_;
}

engine::Animator* Ctrl_gameJumpRope::Anim(int iJugador) const {
  if (iJugador == 1) return animP1;
  if (iJugador == 2) return animP2;
  return nullptr;
}

void Ctrl_gameJumpRope::PlaySound(const engine::AudioClipPtr& clip) const {
  if (clip && AudioManager::Instance) AudioManager::Instance->PlaySound(clip, 1.0f, true);
}

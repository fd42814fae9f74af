// One spinning top of Spin Battle. Every frame in play it is steered (by its player's stick or,
// for the CPU, towards player 1's top) and pulled towards the arena's centre, both as continuous
// forces scaled by the frame time, so nothing moves while game time stands still. Leaving the
// "terreno" area starts the leave, score and reset sequence, in game time.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Animator;
class Collider2D;
class GameObject;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine
class Ctrl_JoyStick;
struct SpinBattleTunables;

/// The steering a stick gives, in world directions (the arena's view is not turned, so screen
/// directions are world directions; a turned stick's own frame is not).
engine::Vec2 SteeringOf(const Ctrl_JoyStick* joystick);

class Ctrl_Peonza : public engine::Component {
 public:
  /// A position with the view axis (the Transform's localZ) as third component.
  struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
  };

  /// Seconds from leaving the arena to the vanish effect, then to the point, then to the return.
  static constexpr float kTiempoDesaparecer = 0.6f;
  static constexpr float kTiempoPunto = 0.8f;
  static constexpr float kTiempoVolver = 0.5f;
  /// The visible spin, degrees per second.
  static constexpr float kGiro = 720.0f;

  /// The top's picture; hidden while the top is being reset.
  engine::GameObject* img = nullptr;
  /// Taken from the top's own object in Start.
  engine::Rigidbody2D* body = nullptr;
  /// The stick that steers this top (not read while CPU-controlled). Not owned.
  Ctrl_JoyStick* joystick = nullptr;
  /// True from leaving the arena until back at the start.
  bool fuera = false;
  /// Taken from the top's own object in Start; triggers "salir" and "reiniciar".
  engine::Animator* anim = nullptr;
  /// The scene values (the controller's): fuerzaMov, the steering force at full deflection, and
  /// fuerzaCentripeta, the constant pull to goCentro; the CPU per difficulty. Set by the builder.
  const SpinBattleTunables* tunables = nullptr;
  engine::GameObject* goCentro = nullptr;
  /// World position at Start; the reset puts the top back here.
  Vec3 vPosIni;
  /// Played by the CPU; set by the builder (top 2 in a match against the CPU).
  bool cpuControlled = false;
  /// Player number, 1 or 2.
  int iJugador = 1;
  /// Impact effect, replayed (hidden, then shown) at each contact.
  engine::GameObject* goPartChoque = nullptr;
  /// Vanish effect, played after the top left the arena.
  engine::GameObject* goPartDesaparecer = nullptr;
  /// CPU steering: unit vector from this top to player 1's top (zero until the first re-aim).
  Vec3 vDirCpu;
  /// The CPU's share of fuerzaMov (tunables->fuerzaCPU at the match's difficulty).
  float fuerzaCPU = 0.5f;
  /// Seconds of game time between two re-aims of the CPU (likewise).
  float fEsperaCpu = 0.5f;

  /// Recomputes vDirCpu from the tops' current positions.
  void ActualizarDirCpu();

  void Start() override;
  void Update() override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  engine::Routine LoopRecalcularDirCPU();
  engine::Routine EsperarReiniciar();
  engine::Vec2 HaciaCentro() const;
  static void Reiniciar(engine::GameObject* effect);
};

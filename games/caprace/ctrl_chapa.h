// One bottle cap: a round body that slides when flicked, bounces off walls and the other cap and
// is judged when it comes to rest: on the road it may be shot again, off it it explodes and comes
// back to where it last rested on the road. Its camera follows it in its player's half.
//
// States: Ready (at rest, indicator shown) → Aiming (a finger or the keys draw the arrow) →
// Sliding (first 0.5 s after a shot) → Watched (checked for rest) → Ready or Exploding (1.5 s)
// → Ready at the last rest on the road. An exploding cap takes no aim and no shot: its collider
// is off, so a shot would carry it through the walls.
#pragma once

#include <cmath>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Camera;
class CircleCollider2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine
class Ctrl_TiradorChapas;
struct CapRaceTunables;

class Ctrl_Chapa : public engine::Component {
 public:
  engine::Camera* camChapa = nullptr;
  /// The aiming arrow, a child of the cap pointing along +y at rotation 0.
  engine::GameObject* goFlecha = nullptr;
  /// Offset of camChapa from the cap, taken at start (world units).
  engine::Vec2 vMovCamara;
  /// Road areas ("camino_chapas" triggers) the cap overlaps now.
  int iTocandoCarreteras = 0;
  /// A player is aiming with this cap (finger down, not yet released).
  bool tirando = false;
  /// The scene values (the controller's): maxDistancia, the longest drag that counts in
  /// reference-canvas pixels. Set by the builder.
  const CapRaceTunables* tunables = nullptr;
  /// Reference-canvas point (y up) where the current aim began.
  engine::Vec2 vPosIni;
  engine::Rigidbody2D* body = nullptr;
  engine::GameObject* goIndicadorTirar = nullptr;
  /// World position of the last rest on the road: the return point after an explosion.
  engine::Vec2 vPosUltimaValida;
  /// The cap is being watched for coming to rest.
  bool moviendo = false;
  /// The cap's picture; hidden while it explodes.
  engine::GameObject* goCirculo = nullptr;
  engine::GameObject* goPartExplosion = nullptr;
  /// 1 or 2.
  int iJugador = 1;
  /// The shooter that owns this cap; set by the shooter when it starts.
  Ctrl_TiradorChapas* tirador = nullptr;

  /// Begins aiming with `touch` if the cap may be shot now.
  void OnTouchDown(const engine::Touch& touch);
  /// Follows the aim with `touch`, or shoots when the touch has ended. `rotado`: the player sees
  /// the track turned by half a turn.
  void OnTouchActualizar(const engine::Touch& touch, bool rotado);
  /// Shoots from the aim: force = drag length (capped at tunables->maxDistancia) × 3, opposite to
  /// the drag.
  void Tirar(const engine::Touch& touch, bool rotado);
  /// The CPU's shot: `angulo` in radians (world), force `fRelFuerza` (newtons for one step).
  void TiroCPU(float angulo, float fRelFuerza);
  /// Starts the explosion and return (EsperarRecolocar).
  void PosicionInvalida();
  /// Drops an aim in progress without shooting (its finger vanished, or the match stopped
  /// taking input): the arrow hides and the cap stays ready.
  void CancelarTiro();

  /// True from the explosion until the cap is back at its last rest.
  bool explotando() const { return explotando_; }
  /// True when a touch-down now would begin an aim.
  bool PuedeApuntar() const;
  /// The body's speed, world units / s.
  float Velocidad() const;
  /// The force the last shot gave (newtons, for one physics step).
  engine::Vec2 ultimaFuerza() const { return ultimaFuerza_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  /// The touch's position on the reference canvas, y up (so angles read as in the world).
  engine::Vec2 PuntoLienzo(const engine::Touch& touch) const;
  void Disparar(engine::Vec2 fuerza);
  void MostrarIndicador(bool visible);
  engine::Routine EsperarComprobarParar();
  engine::Routine EsperarRecolocar();

  bool explotando_ = false;
  engine::Vec2 ultimaFuerza_;
};

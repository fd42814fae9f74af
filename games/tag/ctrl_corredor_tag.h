// One runner of Tag: steered by its player's thumb stick at a constant speed (the stick gives the
// direction only), slowed by mud, sped up by boots, stunned when robbed, and scoring while it
// wears the golden cap. Its camera follows it.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Ctrl_JoyStick;
struct TagTunables;
namespace engine {
class Camera;
class GameObject;
class Rigidbody2D;
class TrailRenderer;
struct Collision2D;
}  // namespace engine

class Ctrl_CorredorTag : public engine::Component {
 public:
  /// A position or offset with the view axis (the Transform's localZ) as third component.
  struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
  };

  /// The figure; its Animator has the float parameter "velocidad".
  engine::GameObject* goChar = nullptr;
  /// Turned to face the direction of motion.
  engine::GameObject* goCharRot = nullptr;
  /// This player's stick; null or inactive = no steering (the CPU's runner).
  Ctrl_JoyStick* joystick = nullptr;
  /// Follows the runner at vMovCamara; null against the CPU for runner 2.
  engine::Camera* cameraPlayer = nullptr;
  engine::Rigidbody2D* body = nullptr;
  /// Camera position minus runner position, taken at start.
  Vec3 vMovCamara;
  /// Where the camera may stand (world x/y), so the view never runs far past the fence; a
  /// range narrower than nothing holds the camera at its middle. Unlimited by default.
  engine::Vec2 camaraMin{-1e9f, -1e9f};
  engine::Vec2 camaraMax{1e9f, 1e9f};
  /// Mud areas ("barro_tag") overlapped now; >= 0.
  int numBarrosTocando = 0;
  /// Kept for scene data: the per-frame step always halves the speed in mud.
  float multiplicadorBarro = 0.5f;
  /// The golden cap on this runner's head; shown while conGorra.
  engine::GameObject* goGorraOro = nullptr;
  bool conGorra = false;
  bool conZapato = false;
  /// Seconds left on the active boot (0 without one).
  float tZapatoRestante = 0.0f;
  bool invencible = false;
  bool stunned = false;
  /// Game time of this runner's last point for wearing the cap, seconds.
  float tIniCorona = 0.0f;
  /// Player number, 1 or 2.
  int numJugador = 1;
  engine::GameObject* goPartStunned = nullptr;
  engine::GameObject* goPartLodo = nullptr;
  /// The boot's speed trail; its object is shown while a boot is active.
  engine::TrailRenderer* trailBota = nullptr;
  /// This frame's speed factor (mud, boot, stun).
  float fMultiplicadorVelocidad = 1.0f;
  /// The scene values (the controller's): velocidadBase, the speed in world units per second;
  /// multiplicadorZapato and tZapatoMax, a boot's speed factor and the seconds it lasts (a second
  /// boot restarts it); tStunned and tInvencible, the seconds the robbed runner stands stunned
  /// and the taker cannot be robbed. Set by the builder.
  const TagTunables* tunables = nullptr;

  /// A burst of sparkles replayed on every pick-up (the cap or a boot); may be null.
  engine::GameObject* goPartItem = nullptr;

  /// Takes the golden cap off this runner and stuns it.
  void QuitarCorona();
  /// Takes the cap from `other` when `other` wears it unprotected, as a bump does: `other` is
  /// robbed and stunned, this runner wears it and cannot be robbed for tInvencible. False when
  /// there is nothing to take.
  bool Robar(Ctrl_CorredorTag& other);
  /// Centre distance (world units) at which this runner's body and `other`'s touch.
  float DistanciaToque(const Ctrl_CorredorTag& other) const;
  /// True while this runner's body touches `other`'s.
  bool Tocando(const Ctrl_CorredorTag& other) const;
  engine::Routine EsperarQuitarInvencible();
  engine::Routine EsperarQuitarStunned();
  /// Puts the golden cap on this runner's head (its pick-up from the ground or a steal).
  void PonerCorona();
  /// Sets "velocidad" on goChar's animator (the CPU runner writes it too).
  void SetVelocidadAnim(float value);
  /// Shows or hides the mud splash.
  void MostrarLodo(bool visible);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void SeguirCamara();
  void Play(const engine::AudioClipPtr& clip);
  void Destello();

  /// The running stun and invincibility waits; a new one replaces the old one, so the later
  /// steal decides when the flag clears.
  engine::RoutineId rutinaStunned_;
  engine::RoutineId rutinaInvencible_;
};

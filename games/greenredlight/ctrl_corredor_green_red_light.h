// One runner of Red Light, Green Light: a body pushed forward (world +y) or back by single steps,
// a figure whose stride follows its speed, and the camera of its player that follows it.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class GameObject;
class Rigidbody2D;
class Collider2D;
}  // namespace engine

class Ctrl_CorredorGreenRedLight : public engine::Component {
 public:
  /// A position or offset with the view axis (the Transform's localZ) as third component.
  struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
  };

  /// The push of one step, newtons for one physics step (a continuous force, not an impulse).
  static constexpr float kFuerzaPaso = 170.0f;
  /// "velocidad" of the figure's animator per world unit per second of the body's speed.
  static constexpr float kFactorVelocidad = 0.2f;

  /// The runner's figure; its Animator has the float parameter "velocidad".
  engine::GameObject* goChar = nullptr;
  /// This player's camera; follows the runner at vMovCamara.
  engine::Camera* cameraPlayer = nullptr;
  engine::Rigidbody2D* body = nullptr;
  /// Camera position minus runner position, taken when the runner starts.
  Vec3 vMovCamara;
  /// Player number, 1 or 2.
  int iJugador = 1;
  /// The fault effect; shown while a fault is served (hiding and showing it replays the burst).
  engine::GameObject* goPartFail = nullptr;

  /// One step forward / backward, with the step sound.
  void Avance();
  void Retroceder();

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void Empujar(float fuerza);
};

// The CPU runner of Tag, on runner 2: a path-finding agent walks the navigation mesh towards a
// destination chosen every frame by a three-state rule (search for the cap while nobody wears it,
// escape while the CPU wears it, chase while the player wears it), detouring to boots in sight
// except while escaping. The difficulty sets how far it sees and how fast it runs. The runner's
// own Ctrl_CorredorTag still handles mud, boots, stun, points and bumps.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Ctrl_GameTag;
class Ctrl_CorredorTag;
namespace engine {
class GameObject;
class NavAgent;
}  // namespace engine

class IA_Corredor : public engine::Component {
 public:
  enum class estado { buscando = 0, escapando = 1, persiguiendo = 2 };

  estado estadoAct = estado::escapando;
  Ctrl_GameTag* game = nullptr;
  /// Where the CPU runs while it wears the cap. Not empty.
  std::vector<engine::GameObject*> lPuntosEscape;
  /// How far the CPU sees the golden cap and boots, world units: at start, the scene's value at
  /// the match's difficulty (its plain distanciaVision for a cpuNivel outside the three).
  float distanciaVision = 11.0f;
  /// Wander heading, degrees; written only by LoopMovimientos.
  float anguloMov = 0.0f;
  /// Written only by LoopMovimientos.
  bool moviendo = false;
  /// The current destination (z unused on the flat playground).
  engine::Vec2 goPosObj;
  /// Blocked directions at 0°, 45°, ... 315°; filled only by RayCastsParaNoChocar.
  std::vector<bool> lCaminosBloqueados;
  engine::NavAgent* agente = nullptr;
  /// The CPU's speed factor (at start, the scene's value at the match's difficulty).
  float vMultiplicador = 1.0f;

  /// The runner this component steers (runner 2's Ctrl_CorredorTag); set by the scene.
  Ctrl_CorredorTag* corredor = nullptr;

  /// The state from who wears the cap; a change picks a new destination at once.
  void ActualizarEstado();
  /// A new destination for the current state.
  void RecalcularPosObj();
  /// Probes eight directions 3 units out for colliders. Not used by the rule.
  void RayCastsParaNoChocar();
  /// Draws a wander heading every 2 to 5 s, without end. Not used by the rule.
  engine::Routine LoopMovimientos();

  void Start() override;
  void Update() override;

 private:
  engine::GameObject* PuntoAlAzar(const std::vector<engine::GameObject*>& puntos);
};

// The shooter: turns one player's input into shots of their cap. A human shooter owns a touch
// region on its player's half (a finger that begins there is followed by its id; on a desktop the
// mouse drags the same way, and two keys turn the aim while a third charges the shot); the CPU
// shooter of player 2 aims at the farthest checkpoint within reach, with the difficulty's errors.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/ui/dumped_widget.h"

namespace engine {
class Camera;
class GameObject;
class Image;
}  // namespace engine
class Ctrl_Chapa;
struct CapRaceTunables;

class Ctrl_TiradorChapas : public engine::Component, public engine::DumpedWidget {
 public:
  Ctrl_Chapa* chapa = nullptr;
  /// The followed touch.
  engine::Touch touchAct;
  /// Played by the CPU; set by the builder (player 2's shooter in a match against it).
  bool cpuControlled = false;
  /// The player sees the track turned by 180° (player 2).
  bool rotado = false;
  /// The scene values (the controller's): distMaxFuerzaMax and fuerzaMax, the CPU's reach (world
  /// units) and the force of a shot at that distance; keyTurnSpeed, the degrees per second the
  /// turn keys turn the aim, and keyChargeSeconds, the seconds the charge takes to reach the
  /// longest drag; the CPU per difficulty. Set by the builder.
  const CapRaceTunables* tunables = nullptr;
  /// CPU: range of the pause before a shot, seconds of game time (at start, the scene's values at
  /// the match's difficulty, like the force factor and the aim error below).
  float fEsperaMin = 0.75f;
  float fEsperaMax = 1.5f;
  /// CPU: a shot routine is pending.
  bool cpuTirando = false;
  /// CPU: range of the random force factor, and the largest aim error either side (degrees).
  float fuerzaErrorMin = 0.85f;
  float fuerzaErrorMax = 1.15f;
  float errorAnguloMax = 20.0f;
  /// The camera of this player's view. The region itself is a rect of the screen (it stays put
  /// while the camera follows the cap), so touches are tested against it in screen space.
  engine::Camera* mainCamera = nullptr;
  /// The region's picture; hidden against the CPU.
  engine::Image* imagen = nullptr;

  /// Automation id ("caprace.p1.pad").
  std::string id;
  /// Keyboard: turn the aim counter-clockwise / clockwise (as seen on the screen), hold to charge.
  std::vector<engine::Key> keysIzquierda, keysDerecha, keysCargar;
  /// Pad slots that play this shooter: the left stick points the aim (in the player's own view),
  /// the d-pad turns it like the keys, A held or the right trigger charges, and letting go shoots;
  /// a trigger's charge follows how far it is pulled (the deepest pull counts).
  std::vector<int> pads;

  /// The CPU's target: the reachable checkpoint nearest the finish, or null.
  engine::GameObject* CalcularCheckPointObj() const;
  /// The CPU's shot routine.
  engine::Routine TiradaCPU();

  /// Shot routines started and still pending (several may overlap).
  int tiradasPendientes() const { return tiradasPendientes_; }
  /// The keyboard's aim, world radians (the direction a keyboard shot goes).
  float keyAngulo() const { return keyAngulo_; }
  /// The keyboard's charge, reference-canvas pixels of drag.
  float keyCarga() const { return keyCarga_; }

  /// Finger id under which the keyboard aim appears to the cap.
  int64_t keyFingerId() const { return -100 - (rotado ? 2 : 1); }

  void Start() override;
  void Update() override;

  const std::string& dumpId() const override { return id; }
  const char* dumpKind() const override { return "pad"; }
  bool dumpInteractable() const override;
  void AddDumpFields(engine::Json& entry) const override;

 private:
  void UpdateHuman();
  void UpdateKeys();
  void UpdateCpu();
  /// A touch at `screen` (game-area pixels) lies on this region and nothing else takes it.
  bool Reclama(const engine::Touch& touch) const;
  /// The match takes this shooter's input now (playing, and nothing covers its half).
  bool TomaEntrada() const;
  /// No input reaches the game and nothing is being aimed or charged: UpdateHuman would change
  /// nothing, whatever TomaEntrada says.
  bool NadaQueHacer() const;
  /// A keyboard touch record: a drag of `carga` pixels set against the keyboard's aim.
  engine::Touch ToqueTeclado(float carga, engine::TouchPhase phase) const;
  void MostrarVistaPrevia();
  bool AlgunaTecla(const std::vector<engine::Key>& keys, bool down) const;
  /// The deepest pull of the pads' right triggers, 0..1.
  float Gatillo() const;

  float keyAngulo_ = 1.5707964f;
  float keyCarga_ = 0.0f;
  bool cargando_ = false;
  bool gatilloPulsado_ = false;  // a trigger is past its threshold
  int tiradasPendientes_ = 0;
};

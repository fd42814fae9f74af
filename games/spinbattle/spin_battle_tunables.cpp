/*
 * Declares for each tunable its JSON name, the field it fills and the values it accepts. Applying
 * given JSON and loading through the engine both use this one schema, so the same limits hold
 * either way.
 */
#include "games/spinbattle/spin_battle_tunables.h"

#include "session/game.h"
#include "session/scene_tunables.h"

namespace {

const SceneTunables<SpinBattleTunables>& Schema() {
  using T = SpinBattleTunables;
  // Plain auto stores the chain's result as an object of its own, not as a reference into the
  // temporary it starts from. The topMass range begins at 0.05, so zero mass is out of range. The
  // two Ordered entries relate fields whose ranges overlap: topRadius may reach 2 and
  // startDistance 4, while arenaRadius may be as small as 1.
  static const auto schema = SceneTunables<T>(GameSceneName(Game::game::SpinBattle))
                                 .Int("puntosGanar", &T::puntosGanar, 1, 99)
                                 .Float("fuerzaMov", &T::fuerzaMov, 0.0f, 100000.0f)
                                 .Float("fuerzaCentripeta", &T::fuerzaCentripeta, 0.0f, 100000.0f)
                                 .Float("topMass", &T::topMass, 0.05f, 100.0f)
                                 .Float("topDrag", &T::topDrag, 0.0f, 100.0f)
                                 .Float("topBounciness", &T::topBounciness, 0.0f, 1.0f)
                                 .Float("topFriction", &T::topFriction, 0.0f, 1.0f)
                                 .Float("topRadius", &T::topRadius, 0.1f, 2.0f)
                                 .Float("arenaRadius", &T::arenaRadius, 1.0f, 4.5f)
                                 .Float("startDistance", &T::startDistance, 0.0f, 4.0f)
                                 .Float("cameraSize", &T::cameraSize, 2.0f, 50.0f)
                                 .Float("stickSize", &T::stickSize, 200.0f, 540.0f)
                                 .Float("stickTravel", &T::stickTravel, 30.0f, 250.0f)
                                 .Levels("fuerzaCPU", &T::fuerzaCPU, 0.0f, 2.0f)
                                 .Levels("fEsperaCpu", &T::fEsperaCpu, 0.0f, 10.0f)
                                 .Choice("keyHints", &T::keyHints, {"auto", "on", "off"})
                                 .Ordered("topRadius", "arenaRadius")
                                 .Ordered("startDistance", "arenaRadius");
  return schema;
}

}  // namespace

SpinBattleTunables ApplySpinBattleTunables(const engine::Json& json,
                                           const std::function<void(const std::string&)>& report) {
  return Schema().Apply(json, report);
}

// The result is returned by value; changing it leaves the shared schema as it was.
SpinBattleTunables LoadSpinBattleTunables(engine::Engine& engine) {
  return Schema().Load(engine);
}

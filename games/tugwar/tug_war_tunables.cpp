/*
 * Turns the scene's JSON overrides into a checked set of values. One static schema ties keys to
 * members and their limits, and both entry points use it, one on JSON passed in and the other
 * through the engine. Each then sends the result through Checked, which applies the one rule that
 * involves two fields.
 */
#include "games/tugwar/tug_war_tunables.h"

#include <cmath>
#include <string>

#include "session/game.h"
#include "session/scene_tunables.h"

namespace {

const SceneTunables<TugWarTunables>& Schema() {
  using T = TugWarTunables;
  static const auto schema = SceneTunables<T>(GameSceneName(Game::game::TugWar))
                                 .Float("movXMax", &T::movXMax, 20.0f, 120.0f)
                                 .Float("velMov", &T::velMov, 1.0f, 300.0f)
                                 .Float("flechaInicio", &T::flechaInicio, -1000.0f, 1000.0f)
                                 .Float("cuerdaMasa", &T::cuerdaMasa, 0.05f, 1000.0f)
                                 .Float("cuerdaDrag", &T::cuerdaDrag, 0.0f, 100.0f)
                                 .Float("distanciaMeta", &T::distanciaMeta, 0.3f, 3.0f)
                                 .Float("cameraSize", &T::cameraSize, 6.0f, 20.0f)
                                 .Levels("pError", &T::pError, 0.0f, 1.0f)
                                 .Choice("keyHints", &T::keyHints, {"auto", "on", "off"});
  return schema;
}

/// The start must lie on the sweep; a start outside it is reported and put on the nearer bound.
TugWarTunables Checked(TugWarTunables t, const std::function<void(const std::string&)>& report) {
  // The schema's limits for flechaInicio are constants and can't follow movXMax, so this runs once
  // both values are final. With movXMax set to 50 and the start left at -72, 72 > 50 and the start
  // becomes -50.
  if (std::fabs(t.flechaInicio) > t.movXMax) {
    report("TugWar.json: flechaInicio " + std::to_string(t.flechaInicio) +
           " is outside -movXMax..movXMax; using the bound");
    t.flechaInicio = std::copysign(t.movXMax, t.flechaInicio);
  }
  return t;
}

}  // namespace

TugWarTunables ApplyTugWarTunables(const engine::Json& json,
                                   const std::function<void(const std::string&)>& report) {
  return Checked(Schema().Apply(json, report), report);
}

TugWarTunables LoadTugWarTunables(engine::Engine& engine) {
  return Checked(Schema().Load(engine), [&engine](const std::string& text) {
    scene_tunables_detail::Report(engine, text);
  });
}

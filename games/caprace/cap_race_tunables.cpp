/*
 * Ties each CapRaceTunables field to its JSON name and accepted values, and builds the scene's
 * values from that one table. Both public functions go through the same Schema, so they share its
 * limits whether the JSON is already in hand or is loaded through the engine. A new field can be
 * overridden only once it has an entry here.
 */
#include "games/caprace/cap_race_tunables.h"

#include "session/game.h"
#include "session/scene_tunables.h"

namespace {

const SceneTunables<CapRaceTunables>& Schema() {
  using T = CapRaceTunables;
  // Built on the first call and shared afterwards. Apart from the two ordered pairs, each range
  // stands alone, so related fields must be kept in step by hand: a player's longest shot is
  // maxDistancia times 3, or 900 by default, matching fuerzaMax. Raising maxDistancia to 400 gives
  // players 1200 and leaves fuerzaMax at 900.
  static const auto schema = SceneTunables<T>(GameSceneName(Game::game::CapRace))
                                 .Float("capRadius", &T::capRadius, 0.1f, 1.0f)
                                 .Float("capMass", &T::capMass, 0.05f, 100.0f)
                                 .Float("capDrag", &T::capDrag, 0.0f, 50.0f)
                                 .Float("capBounciness", &T::capBounciness, 0.0f, 1.0f)
                                 .Float("wallBounciness", &T::wallBounciness, 0.0f, 1.0f)
                                 .Float("maxDistancia", &T::maxDistancia, 20.0f, 1000.0f)
                                 .Float("distMaxFuerzaMax", &T::distMaxFuerzaMax, 0.5f, 50.0f)
                                 .Float("fuerzaMax", &T::fuerzaMax, 1.0f, 100000.0f)
                                 .Float("cameraSize", &T::cameraSize, 1.0f, 60.0f)
                                 .Float("cameraAhead", &T::cameraAhead, -20.0f, 20.0f)
                                 .Float("keyTurnSpeed", &T::keyTurnSpeed, 1.0f, 1000.0f)
                                 .Float("keyChargeSeconds", &T::keyChargeSeconds, 0.1f, 10.0f)
                                 .Levels("fEsperaMin", &T::fEsperaMin, 0.0f, 10.0f)
                                 .Levels("fEsperaMax", &T::fEsperaMax, 0.0f, 10.0f)
                                 .Levels("fuerzaErrorMin", &T::fuerzaErrorMin, 0.0f, 5.0f)
                                 .Levels("fuerzaErrorMax", &T::fuerzaErrorMax, 0.0f, 5.0f)
                                 .Levels("errorAnguloMax", &T::errorAnguloMax, 0.0f, 180.0f)
                                 .Choice("keyHints", &T::keyHints, {"auto", "on", "off"})
                                 .OrderedLevels("fEsperaMin", "fEsperaMax")
                                 .OrderedLevels("fuerzaErrorMin", "fuerzaErrorMax");
  return schema;
}

}  // namespace

CapRaceTunables ApplyCapRaceTunables(const engine::Json& json,
                                     const std::function<void(const std::string&)>& report) {
  return Schema().Apply(json, report);
}

CapRaceTunables LoadCapRaceTunables(engine::Engine& engine) {
  return Schema().Load(engine);
}

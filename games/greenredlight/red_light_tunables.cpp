/*
 * Describes which scene values may be overridden and within what limits, then produces a filled
 * RedLightTunables from them. One schema, built on first use, serves both entry points:
 * ApplyRedLightTunables works on JSON the caller already has, and LoadRedLightTunables goes
 * through the engine. Each returns the struct by value.
 */
#include "games/greenredlight/red_light_tunables.h"

#include <nlohmann/json.hpp>

#include "session/game.h"
#include "session/scene_tunables.h"

namespace {

const SceneTunables<RedLightTunables>& Schema() {
  using T = RedLightTunables;
  // Ranges are checked per value, so the ordering rules cover what they cannot: tMinVerde 3 with
  // tMaxVerde 2 lies within 0 to 60 on both sides, yet the pair is reversed. The ordering rules
  // refer to values by their string names, which must match the names registered above them. The
  // first string of each row is also the key expected in the JSON.
  static const auto schema = SceneTunables<T>(GameSceneName(Game::game::GreenRedLight))
                                 .Float("tMinVerde", &T::tMinVerde, 0.0f, 60.0f)
                                 .Float("tMaxVerde", &T::tMaxVerde, 0.0f, 60.0f)
                                 .Float("tMinRojo", &T::tMinRojo, 0.0f, 60.0f)
                                 .Float("tMaxRojo", &T::tMaxRojo, 0.0f, 60.0f)
                                 .Float("runnerMass", &T::runnerMass, 0.05f, 100.0f)
                                 .Float("runnerDrag", &T::runnerDrag, 0.0f, 100.0f)
                                 .Float("trackLength", &T::trackLength, 2.0f, 1000.0f)
                                 .Float("laneSpacing", &T::laneSpacing, 1.5f, 20.0f)
                                 .Float("cameraSize", &T::cameraSize, 1.0f, 50.0f)
                                 .Float("cameraAhead", &T::cameraAhead, -20.0f, 20.0f)
                                 .Levels("probFallar", &T::probFallar, 0.0f, 100.0f)
                                 .Levels("tEsperaClickMin", &T::tEsperaClickMin, 0.01f, 10.0f)
                                 .Levels("tEsperaClickMax", &T::tEsperaClickMax, 0.01f, 10.0f)
                                 .Choice("keyHints", &T::keyHints, {"auto", "on", "off"})
                                 .Ordered("tMinVerde", "tMaxVerde")
                                 .Ordered("tMinRojo", "tMaxRojo")
                                 .OrderedLevels("tEsperaClickMin", "tEsperaClickMax");
  return schema;
}

}  // namespace

RedLightTunables ApplyRedLightTunables(const engine::Json& json,
                                       const std::function<void(const std::string&)>& report) {
  return Schema().Apply(json, report);
}

RedLightTunables LoadRedLightTunables(engine::Engine& engine) {
  return Schema().Load(engine);
}

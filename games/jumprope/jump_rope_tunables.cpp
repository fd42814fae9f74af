/*
 * Ties each JSON key of the scene to a field of JumpRopeTunables and its permitted range. Both
 * entry points share one static schema, so entries passed in directly and those loaded for the
 * scene meet the same limits.
 */
#include "games/jumprope/jump_rope_tunables.h"

#include "session/game.h"
#include "session/scene_tunables.h"

namespace {

const SceneTunables<JumpRopeTunables>& Schema() {
  using T = JumpRopeTunables;
  // Defaults live in the header and should stay inside these ranges. The spawnY and buttonY ranges
  // meet at -6, so a jump never appears below the button's centre. A laneWidth of 4 exceeds 3.6,
  // so it is reported and 3.1 stays.
  static const auto schema = SceneTunables<T>(GameSceneName(Game::game::JumpRope))
                                 .Float("velMov", &T::velMov, 0.5f, 40.0f)
                                 .Float("tEntreSaltos", &T::tEntreSaltos, 0.1f, 10.0f)
                                 .Int("puntosGanar", &T::puntosGanar, 1, 100000)
                                 .Float("laneWidth", &T::laneWidth, 1.5f, 3.6f)
                                 .Float("laneSpacing", &T::laneSpacing, 1.6f, 3.6f)
                                 .Float("spawnY", &T::spawnY, -6.0f, -2.5f)
                                 .Float("buttonY", &T::buttonY, -12.5f, -6.0f)
                                 .Float("buttonHeight", &T::buttonHeight, 1.0f, 6.0f)
                                 .Levels("cpuError", &T::cpuError, 0.0f, 3.0f)
                                 .Levels("fProbCPU", &T::fProbCPU, 0.0f, 100.0f)
                                 .Choice("keyHints", &T::keyHints, {"auto", "on", "off"});
  return schema;
}

}  // namespace

JumpRopeTunables ApplyJumpRopeTunables(const engine::Json& json,
                                       const std::function<void(const std::string&)>& report) {
  return Schema().Apply(json, report);
}

JumpRopeTunables LoadJumpRopeTunables(engine::Engine& engine) {
  return Schema().Load(engine);
}

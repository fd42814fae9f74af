/*
 * Ties each JSON key of the Tag scene to a TagTunables field and the range or word list it
 * accepts, in one table shared by both loaders, so JSON passed in by a caller and the scene's own
 * overrides meet the same limits.
 */
#include "games/tag/tag_tunables.h"

#include "session/game.h"
#include "session/scene_tunables.h"

namespace {

// Built on the first call and kept for the rest of the run, which makes returning a reference
// sound and leaves GameSceneName uncalled until someone asks for tunables.
const SceneTunables<TagTunables>& Schema() {
  using T = TagTunables;
  // The key strings are what the scene's JSON must spell. "distanciaVision" appears twice on
  // purpose: the Float entry is the plain key, the Levels entry covers the keys ending in Facil,
  // Normal and Dificil.
  static const auto schema = SceneTunables<T>(GameSceneName(Game::game::Tag))
                                 .Int("puntosGanar", &T::puntosGanar, 1, 999)
                                 .Float("velocidadBase", &T::velocidadBase, 0.5f, 40.0f)
                                 .Float("multiplicadorZapato", &T::multiplicadorZapato, 1.0f, 4.0f)
                                 .Float("tZapatoMax", &T::tZapatoMax, 0.1f, 60.0f)
                                 .Float("tStunned", &T::tStunned, 0.0f, 30.0f)
                                 .Float("tInvencible", &T::tInvencible, 0.0f, 30.0f)
                                 .Float("tEntreBotas", &T::tEntreBotas, 0.5f, 600.0f)
                                 .Float("distanciaRadar", &T::distanciaRadar, 0.0f, 100.0f)
                                 .Float("distanciaVision", &T::distanciaVision, 0.0f, 100.0f)
                                 .Float("agentAcceleration", &T::agentAcceleration, 1.0f, 1000.0f)
                                 .Float("cameraSize", &T::cameraSize, 2.0f, 40.0f)
                                 .Levels("distanciaVision", &T::distanciaVisionNivel, 1.0f, 100.0f)
                                 .Levels("vMultiplicador", &T::vMultiplicador, 0.1f, 5.0f)
                                 .Choice("keyHints", &T::keyHints, {"auto", "on", "off"});
  return schema;
}

}  // namespace

TagTunables ApplyTagTunables(const engine::Json& json,
                             const std::function<void(const std::string&)>& report) {
  return Schema().Apply(json, report);
}

TagTunables LoadTagTunables(engine::Engine& engine) {
  return Schema().Load(engine);
}

#include "games/greenredlight/red_light_tunables.h"

#include <functional>

#include "engine/assets/assets.h"
#include "engine/engine.h"

namespace {

constexpr const char* kFile = "RedLightGreenLight.json";

struct FloatField {
  const char* key;
  float RedLightTunables::*field;
  float min;
  float max;
};

constexpr FloatField kFloats[] = {
    {"tMinVerde", &RedLightTunables::tMinVerde, 0.0f, 60.0f},
    {"tMaxVerde", &RedLightTunables::tMaxVerde, 0.0f, 60.0f},
    {"tMinRojo", &RedLightTunables::tMinRojo, 0.0f, 60.0f},
    {"tMaxRojo", &RedLightTunables::tMaxRojo, 0.0f, 60.0f},
    {"runnerMass", &RedLightTunables::runnerMass, 0.05f, 100.0f},
    {"runnerDrag", &RedLightTunables::runnerDrag, 0.0f, 100.0f},
    {"trackLength", &RedLightTunables::trackLength, 2.0f, 1000.0f},
    {"laneSpacing", &RedLightTunables::laneSpacing, 1.5f, 20.0f},
    {"cameraSize", &RedLightTunables::cameraSize, 1.0f, 50.0f},
    {"cameraAhead", &RedLightTunables::cameraAhead, -20.0f, 20.0f},
};

}  // namespace

RedLightTunables ApplyRedLightTunables(const engine::Json& json,
                                       const std::function<void(const std::string&)>& report) {
  RedLightTunables t;
  if (!json.is_object()) {
    report(std::string(kFile) + ": not an object; using the defaults");
    return t;
  }
  for (const auto& [key, value] : json.items()) {
    if (key == "keyHints") {
      if (value.is_string() && (value == "auto" || value == "on" || value == "off")) {
        t.keyHints = value.get<std::string>();
      } else {
        report(std::string(kFile) + ": keyHints must be \"auto\", \"on\" or \"off\"; keeping \"" + t.keyHints + "\"");
      }
      continue;
    }
    const FloatField* field = nullptr;
    for (const FloatField& f : kFloats) {
      if (key == f.key) field = &f;
    }
    if (!field) {
      report(std::string(kFile) + ": unknown key '" + key + "' ignored");
      continue;
    }
    const float fallback = t.*(field->field);
    if (!value.is_number() || value.get<double>() < field->min || value.get<double>() > field->max) {
      report(std::string(kFile) + ": " + key + " must be a number from " + std::to_string(field->min) + " to " +
             std::to_string(field->max) + "; keeping " + std::to_string(fallback));
      continue;
    }
    t.*(field->field) = value.get<float>();
  }
  // A pair of bounds the wrong way round would make the light's random wait meaningless.
  const RedLightTunables defaults;
  if (t.tMinVerde > t.tMaxVerde) {
    report(std::string(kFile) + ": tMinVerde is above tMaxVerde; keeping the default green phase");
    t.tMinVerde = defaults.tMinVerde;
    t.tMaxVerde = defaults.tMaxVerde;
  }
  if (t.tMinRojo > t.tMaxRojo) {
    report(std::string(kFile) + ": tMinRojo is above tMaxRojo; keeping the default red phase");
    t.tMinRojo = defaults.tMinRojo;
    t.tMaxRojo = defaults.tMaxRojo;
  }
  return t;
}

RedLightTunables LoadRedLightTunables(engine::Engine& engine) {
  std::optional<engine::Json> json = engine.assets().LoadSceneTunables("RedLightGreenLight");
  if (!json) return {};
  return ApplyRedLightTunables(*json, [&engine](const std::string& text) { engine.ReportError(text); });
}

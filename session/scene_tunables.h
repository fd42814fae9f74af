// Typed scene tunables: a game declares its scene values once — name, field, range — and the
// shared loader applies assets/scenes/<Scene>.json over the defaults. Every unknown key, wrong
// type, value out of range or reversed min/max pair is one `error` event naming it, and that
// value keeps its default, so a bad file never stops a match.
//
//   const SceneTunables<TugWarTunables>& Schema() {
//     static const auto schema = SceneTunables<TugWarTunables>("TugWar")
//         .Float("movXMax", &TugWarTunables::movXMax, 0.1f, 10.0f)
//         .Int("puntosGanar", &TugWarTunables::puntosGanar, 1, 99)
//         .Choice("keyHints", &TugWarTunables::keyHints, {"auto", "on", "off"})
//         .Levels("pError", &TugWarTunables::pError, 0.0f, 1.0f)
//         .Ordered("tMin", "tMax");
//     return schema;
//   }
//   TugWarTunables t = Schema().Load(engine);
//
// A CPU value that depends on the difficulty is a PerDifficulty: one key per difficulty
// ("pErrorFacil", "pErrorNormal", "pErrorDificil"), read with At(cpuNivel, ...).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event_log.h"

namespace engine {
class Engine;
}

/// A CPU value per difficulty (GameManager::dificultadCPU: facil 0, normal 1, dificil 2).
struct PerDifficulty {
  float facil = 0.0f;
  float normal = 0.0f;
  float dificil = 0.0f;

  /// The value for `cpuNivel`; `otherwise` for a level outside the three (the scene's value
  /// stays in place).
  float At(int cpuNivel, float otherwise) const {
    switch (cpuNivel) {
      case 0:
        return facil;
      case 1:
        return normal;
      case 2:
        return dificil;
      default:
        return otherwise;
    }
  }
};

namespace scene_tunables_detail {

/// The key suffixes of a PerDifficulty's three values, in level order.
inline constexpr const char* kLevelSuffixes[3] = {"Facil", "Normal", "Dificil"};

/// One declared value, type-erased over the tunables struct (passed as void*).
struct Field {
  std::string key;
  enum class Kind { kFloat, kInt, kBool, kChoice } kind = Kind::kFloat;
  double min = 0.0;
  double max = 0.0;
  std::vector<std::string> choices;
  std::function<double(const void*)> getNumber;
  std::function<void(void*, double)> setNumber;
  std::function<std::string(const void*)> getText;
  std::function<void(void*, const std::string&)> setText;
};

struct Pair {
  std::string minKey;
  std::string maxKey;
};

/// Applies `json` to `object` (already holding the defaults, `defaults` a second copy).
void Apply(const std::string& file, const std::vector<Field>& fields,
           const std::vector<Pair>& pairs, const engine::Json& json, void* object,
           const void* defaults, const std::function<void(const std::string&)>& report);

/// assets/scenes/<scene>.json, or nullopt (no file, or unreadable: an `error` event already).
std::optional<engine::Json> LoadFile(engine::Engine& engine, const std::string& scene);

void Report(engine::Engine& engine, const std::string& text);

}  // namespace scene_tunables_detail

template <class T>
class SceneTunables {
 public:
  /// `scene` names the file: assets/scenes/<scene>.json (the catalogue's scene name).
  explicit SceneTunables(std::string_view scene) : scene_(scene) {}

  /// A number from `min` to `max` (inclusive).
  SceneTunables& Float(std::string key, float T::*field, float min, float max) {
    scene_tunables_detail::Field f{
        .key = std::move(key), .kind = Kind::kFloat, .min = min, .max = max};
    f.getNumber = [field](const void* o) {
      return static_cast<double>(static_cast<const T*>(o)->*field);
    };
    f.setNumber = [field](void* o, double v) {
      static_cast<T*>(o)->*field = static_cast<float>(v);
    };
    fields_.push_back(std::move(f));
    return *this;
  }
  /// A whole number from `min` to `max` (inclusive); 2.0 is accepted, 2.5 is not.
  SceneTunables& Int(std::string key, int T::*field, int min, int max) {
    scene_tunables_detail::Field f{.key = std::move(key),
                                   .kind = Kind::kInt,
                                   .min = static_cast<double>(min),
                                   .max = static_cast<double>(max)};
    f.getNumber = [field](const void* o) {
      return static_cast<double>(static_cast<const T*>(o)->*field);
    };
    f.setNumber = [field](void* o, double v) { static_cast<T*>(o)->*field = static_cast<int>(v); };
    fields_.push_back(std::move(f));
    return *this;
  }
  /// Three numbers from `min` to `max`, keys `key` + "Facil", "Normal" and "Dificil".
  SceneTunables& Levels(const std::string& key, PerDifficulty T::*field, float min, float max) {
    float PerDifficulty::*const levels[3] = {&PerDifficulty::facil, &PerDifficulty::normal,
                                             &PerDifficulty::dificil};
    for (int i = 0; i < 3; ++i) {
      float PerDifficulty::*level = levels[i];
      scene_tunables_detail::Field f{.key = key + scene_tunables_detail::kLevelSuffixes[i],
                                     .kind = Kind::kFloat,
                                     .min = min,
                                     .max = max};
      f.getNumber = [field, level](const void* o) {
        return static_cast<double>((static_cast<const T*>(o)->*field).*level);
      };
      f.setNumber = [field, level](void* o, double v) {
        (static_cast<T*>(o)->*field).*level = static_cast<float>(v);
      };
      fields_.push_back(std::move(f));
    }
    return *this;
  }
  /// true or false.
  SceneTunables& Bool(std::string key, bool T::*field) {
    scene_tunables_detail::Field f{
        .key = std::move(key), .kind = Kind::kBool, .min = 0.0, .max = 1.0};
    f.getNumber = [field](const void* o) { return static_cast<const T*>(o)->*field ? 1.0 : 0.0; };
    f.setNumber = [field](void* o, double v) { static_cast<T*>(o)->*field = v != 0.0; };
    fields_.push_back(std::move(f));
    return *this;
  }
  /// One of `choices` (a string).
  SceneTunables& Choice(std::string key, std::string T::*field, std::vector<std::string> choices) {
    scene_tunables_detail::Field f{
        .key = std::move(key), .kind = Kind::kChoice, .choices = std::move(choices)};
    f.getText = [field](const void* o) { return static_cast<const T*>(o)->*field; };
    f.setText = [field](void* o, const std::string& v) { static_cast<T*>(o)->*field = v; };
    fields_.push_back(std::move(f));
    return *this;
  }
  /// Two declared numbers that must satisfy min <= max; a reversed pair keeps both defaults.
  SceneTunables& Ordered(std::string minKey, std::string maxKey) {
    pairs_.push_back({std::move(minKey), std::move(maxKey)});
    return *this;
  }
  /// Two declared Levels that must satisfy min <= max at each difficulty.
  SceneTunables& OrderedLevels(const std::string& minKey, const std::string& maxKey) {
    for (const char* suffix : scene_tunables_detail::kLevelSuffixes)
      pairs_.push_back({minKey + suffix, maxKey + suffix});
    return *this;
  }

  /// The defaults with `json`'s entries applied; each problem goes to `report` as one line.
  T Apply(const engine::Json& json, const std::function<void(const std::string&)>& report) const {
    T t{};
    const T defaults{};
    scene_tunables_detail::Apply(scene_ + ".json", fields_, pairs_, json, &t, &defaults, report);
    return t;
  }
  /// The defaults, overridden from assets/scenes/<scene>.json when that file exists.
  T Load(engine::Engine& engine) const {
    std::optional<engine::Json> json = scene_tunables_detail::LoadFile(engine, scene_);
    if (!json) return T{};
    return Apply(
        *json, [&engine](const std::string& text) { scene_tunables_detail::Report(engine, text); });
  }

  const std::string& scene() const { return scene_; }

 private:
  using Kind = scene_tunables_detail::Field::Kind;
  std::string scene_;
  std::vector<scene_tunables_detail::Field> fields_;
  std::vector<scene_tunables_detail::Pair> pairs_;
};

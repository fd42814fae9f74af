/*
 * Overlays a JSON object onto a tunables struct that already holds its defaults, reaching the
 * struct through each Field's type-erased accessors. Apply makes two passes: it sets or reports
 * each key, then checks the min/max pairs on the resulting values, so the order of keys in the
 * file does not matter. A rejected entry leaves its field untouched, which is how the default
 * survives, and the remaining entries are still processed.
 */
#include "session/scene_tunables.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/engine.h"

namespace scene_tunables_detail {

namespace {

// Default stream formatting keeps six significant digits, so 0.1f widened to double prints as 0.1.
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// The result points into the vector, so it is valid only while the vector is unchanged. The first
// of two fields with the same key wins.
const Field* FindField(const std::vector<Field>& fields, const std::string& key) {
  for (const Field& f : fields) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

// The kind is tested before an accessor is used: choices carry only the text pair, the other kinds
// only the number pair, and calling an empty std::function throws.
std::string Current(const Field& f, const void* object) {
  if (f.kind == Field::Kind::kChoice) return "\"" + f.getText(object) + "\"";
  if (f.kind == Field::Kind::kBool) return f.getNumber(object) != 0.0 ? "true" : "false";
  return Number(f.getNumber(object));
}

std::string Expected(const Field& f) {
  switch (f.kind) {
    case Field::Kind::kFloat:
      return "a number from " + Number(f.min) + " to " + Number(f.max);
    case Field::Kind::kInt:
      return "a whole number from " + Number(f.min) + " to " + Number(f.max);
    case Field::Kind::kBool:
      return "true or false";
    case Field::Kind::kChoice: {
      std::string out = "one of";
      // Choices auto and on give: one of "auto", "on".
      for (size_t i = 0; i < f.choices.size(); ++i)
        out += (i ? ", \"" : " \"") + f.choices[i] + "\"";
      return out;
    }
  }
  return "";
}

/// Sets `object`'s field from `value`; false when the value does not fit the field.
bool Set(const Field& f, const engine::Json& value, void* object) {
  switch (f.kind) {
    case Field::Kind::kFloat:
    case Field::Kind::kInt: {
      if (!value.is_number()) return false;
      const double v = value.get<double>();
      if (!std::isfinite(v) || v < f.min || v > f.max) return false;
      // The range check comes first, and Int takes its bounds as ints, so the setter's cast to int
      // cannot overflow.
      if (f.kind == Field::Kind::kInt && std::floor(v) != v) return false;
      f.setNumber(object, v);
      return true;
    }
    case Field::Kind::kBool:
      if (!value.is_boolean()) return false;
      f.setNumber(object, value.get<bool>() ? 1.0 : 0.0);
      return true;
    case Field::Kind::kChoice: {
      if (!value.is_string()) return false;
      const std::string text = value.get<std::string>();
      for (const std::string& c : f.choices) {
        if (c == text) {
          f.setText(object, text);
          return true;
        }
      }
      return false;
    }
  }
  return false;
}

}  // namespace

void Apply(const std::string& file, const std::vector<Field>& fields,
           const std::vector<Pair>& pairs, const engine::Json& json, void* object,
           const void* defaults, const std::function<void(const std::string&)>& report) {
  if (!json.is_object()) {
    report(file + ": not an object; using the defaults");
    return;
  }
  for (const auto& [key, value] : json.items()) {
    const Field* field = FindField(fields, key);
    if (!field) {
      report(file + ": unknown key '" + key + "' ignored");
      continue;
    }
    if (!Set(*field, value, object)) {
      report(file + ": " + key + " must be " + Expected(*field) + "; keeping " +
             Current(*field, object));
    }
  }
  for (const Pair& pair : pairs) {
    const Field* lo = FindField(fields, pair.minKey);
    const Field* hi = FindField(fields, pair.maxKey);
    // A pair that names an undeclared key or a choice field is skipped without a report.
    if (!lo || !hi || !lo->getNumber || !hi->getNumber) continue;
    if (lo->getNumber(object) <= hi->getNumber(object)) continue;
    report(file + ": " + pair.minKey + " is above " + pair.maxKey +
           "; keeping the defaults of both");
    // Both ends go back, even if the file set only one. With defaults 1 and 3, a file minimum of 5
    // ends above 3, and the pair returns to 1 and 3.
    lo->setNumber(object, lo->getNumber(defaults));
    hi->setNumber(object, hi->getNumber(defaults));
  }
}

std::optional<engine::Json> LoadFile(engine::Engine& engine, const std::string& scene) {
  return engine.assets().LoadSceneTunables(scene);
}

void Report(engine::Engine& engine, const std::string& text) {
  engine.ReportError(text);
}

}  // namespace scene_tunables_detail

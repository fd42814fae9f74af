// The scene's tunables: file values replace the defaults; anything unusable is reported and the
// default kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/tag/tag_tunables.h"

namespace {

// Runs a table of JSON texts through ApplyTagTunables, then compares the number of reports and the
// resulting values with what each row expects.
struct TunablesCase {
  const char* name;
  const char* json;
  // Exact count of reports, one per rejected key: a row with puntosGanar 0 and cameraSize 500
  // expects 2, while a root that is an array expects 1 in total.
  int errors;
  // A std::function because some checks capture the defaults, which a plain function pointer
  // cannot hold.
  std::function<bool(const TagTunables&)> check;
};

TEST(TagTunables, FileValuesOverrideAndBadOnesKeepTheDefaults) {
  // Must outlive the cases, whose lambdas refer to it. Only the "empty" row spells out default
  // numbers, so changing either of those defaults means editing that row.
  const TagTunables d;
  const TunablesCase cases[] = {
      {"empty", "{}", 0,
       [&](const TagTunables& t) { return t.puntosGanar == 45 && t.velocidadBase == 10.0f; }},
      {"values", R"({"puntosGanar": 20, "tZapatoMax": 3.5, "keyHints": "off"})", 0,
       [](const TagTunables& t) {
         // 3.5 is exact in binary, so comparing floats with == holds here.
         return t.puntosGanar == 20 && t.tZapatoMax == 3.5f && t.keyHints == "off";
       }},
      {"fractional int", R"({"puntosGanar": 20.5})", 1,
       [&](const TagTunables& t) { return t.puntosGanar == d.puntosGanar; }},
      {"wrong type", R"({"velocidadBase": "fast"})", 1,
       [&](const TagTunables& t) { return t.velocidadBase == d.velocidadBase; }},
      {"out of range", R"({"puntosGanar": 0, "cameraSize": 500})", 2,
       [&](const TagTunables& t) {
         return t.puntosGanar == d.puntosGanar && t.cameraSize == d.cameraSize;
       }},
      {"unknown key", R"({"puntosganar": 3})", 1,
       [&](const TagTunables& t) { return t.puntosGanar == d.puntosGanar; }},
      {"nested", R"({"tStunned": {"a": [1, 2]}})", 1,
       [&](const TagTunables& t) { return t.tStunned == d.tStunned; }},
      {"not an object", "[1, 2]", 1,
       [&](const TagTunables& t) { return t.tEntreBotas == d.tEntreBotas; }},
  };
  for (const TunablesCase& c : cases) {
    // Fresh for each case, so reports never carry over into the next count.
    std::vector<std::string> errors;
    const TagTunables t = ApplyTagTunables(
        engine::Json::parse(c.json), [&errors](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(static_cast<int>(errors.size()), c.errors) << c.name;
    EXPECT_TRUE(c.check(t)) << c.name;
    for (const std::string& e : errors) EXPECT_NE(e.find("Tag.json"), std::string::npos) << e;
  }
}

}  // namespace

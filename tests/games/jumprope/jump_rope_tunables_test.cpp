// The scene's tunables: file values replace the defaults; anything unusable is reported and the
// default kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/jumprope/jump_rope_tunables.h"

namespace {

// One row of the table: the JSON text, the exact number of reports expected from it, and a
// predicate on the resulting tunables.
struct TunablesCase {
  const char* name;
  const char* json;
  int errors;
  std::function<bool(const JumpRopeTunables&)> check;
};

TEST(JumpRopeTunables, FileValuesOverrideAndBadOnesKeepTheDefaults) {
  const JumpRopeTunables d;
  // A refused value is never adapted to fit: 12.5 for the whole-number puntosGanar is reported and
  // the default stays, rather than being cut to 12.
  const TunablesCase cases[] = {
      {"empty", "{}", 0,
       [&](const JumpRopeTunables& t) {
         return t.velMov == d.velMov && t.puntosGanar == d.puntosGanar;
       }},
      {"values",
       R"({"velMov": 6, "tEntreSaltos": 0.8, "puntosGanar": 300, "cpuErrorFacil": 1, "keyHints": "off"})",
       0,
       [](const JumpRopeTunables& t) {
         // Comparing with 0.8f is exact, because the parsed 0.8 rounds to the same float as the
         // literal. cpuErrorFacil fills only the facil entry of cpuError.
         return t.velMov == 6.0f && t.tEntreSaltos == 0.8f && t.puntosGanar == 300 &&
                t.cpuError.facil == 1.0f && t.keyHints == "off";
       }},
      {"wrong type", R"({"puntosGanar": "many"})", 1,
       [&](const JumpRopeTunables& t) { return t.puntosGanar == d.puntosGanar; }},
      {"not whole", R"({"puntosGanar": 12.5})", 1,
       [&](const JumpRopeTunables& t) { return t.puntosGanar == d.puntosGanar; }},
      {"out of range", R"({"velMov": 0, "tEntreSaltos": -1, "buttonY": 3})", 3,
       [&](const JumpRopeTunables& t) {
         // Each of the three bad values is reported on its own and falls back on its own.
         return t.velMov == d.velMov && t.tEntreSaltos == d.tEntreSaltos && t.buttonY == d.buttonY;
       }},
      {"unknown key", R"({"velmov": 9})", 1,
       [&](const JumpRopeTunables& t) { return t.velMov == d.velMov; }},
      {"bad hint", R"({"keyHints": "maybe"})", 1,
       [](const JumpRopeTunables& t) { return t.keyHints == "auto"; }},
      {"not an object", "[1, 2]", 1,
       [&](const JumpRopeTunables& t) { return t.laneWidth == d.laneWidth; }},
  };
  for (const TunablesCase& c : cases) {
    std::vector<std::string> errors;
    // Reports arrive through the callback and are collected per row, so one row's errors cannot
    // count towards the next.
    const JumpRopeTunables t = ApplyJumpRopeTunables(
        engine::Json::parse(c.json), [&errors](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(static_cast<int>(errors.size()), c.errors) << c.name;
    EXPECT_TRUE(c.check(t)) << c.name;
    // Every report must name the file it is about.
    for (const std::string& e : errors) EXPECT_NE(e.find("JumpRope.json"), std::string::npos) << e;
  }
}

}  // namespace

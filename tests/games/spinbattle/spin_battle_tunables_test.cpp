// The scene's tunables: file values replace the defaults; anything unusable is reported and the
// default kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/spinbattle/spin_battle_tunables.h"

namespace {

// Each row feeds a JSON snippet to ApplySpinBattleTunables and checks both the number of errors
// reported and the struct that comes back. Besides single bad values, the rows cover two values
// that are only wrong together. Error list and result are new for each row, so their order does
// not matter.
struct TunablesCase {
  const char* name;
  const char* json;
  int errors;
  std::function<bool(const SpinBattleTunables&)> check;
};

TEST(SpinBattleTunables, FileValuesOverrideAndBadOnesKeepTheDefaults) {
  const SpinBattleTunables d;
  const TunablesCase cases[] = {
      {"empty", "{}", 0,
       [&](const SpinBattleTunables& t) { return t.arenaRadius == d.arenaRadius; }},
      {"values",
       R"({"puntosGanar": 3, "topDrag": 1.2, "fuerzaCentripeta": 150, "keyHints": "off"})", 0,
       [](const SpinBattleTunables& t) {
         return t.puntosGanar == 3 && t.topDrag == 1.2f && t.fuerzaCentripeta == 150.0f &&
                t.keyHints == "off";
       }},
      {"wrong type", R"({"topMass": "heavy"})", 1,
       [&](const SpinBattleTunables& t) { return t.topMass == d.topMass; }},
      {"out of range", R"({"puntosGanar": 0, "topBounciness": 2})", 2,
       [&](const SpinBattleTunables& t) {
         // The default of puntosGanar is written out as 5, so changing that default means changing
         // this row too.
         return t.puntosGanar == 5 && t.topBounciness == d.topBounciness;
       }},
      {"a top wider than the floor", R"({"topRadius": 1.5, "arenaRadius": 1.2})", 1,
       [&](const SpinBattleTunables& t) {
         // The radii are judged as a pair: 1.5 against 1.2 gives one error, not two, and both fall
         // back to their defaults rather than just one.
         return t.topRadius == d.topRadius && t.arenaRadius == d.arenaRadius;
       }},
      {"unknown key", R"({"fuerzamov": 10})", 1,
       [&](const SpinBattleTunables& t) { return t.fuerzaMov == d.fuerzaMov; }},
      {"not an object", "[1, 2]", 1,
       [&](const SpinBattleTunables& t) { return t.cameraSize == d.cameraSize; }},
  };
  for (const TunablesCase& c : cases) {
    std::vector<std::string> errors;
    const SpinBattleTunables t = ApplySpinBattleTunables(
        engine::Json::parse(c.json), [&errors](const std::string& e) { errors.push_back(e); });
    // An exact count catches repeated reports as well as silent ones.
    EXPECT_EQ(static_cast<int>(errors.size()), c.errors) << c.name;
    EXPECT_TRUE(c.check(t)) << c.name;
    for (const std::string& e : errors)
      EXPECT_NE(e.find("SpinBattle.json"), std::string::npos) << e;
  }
}

}  // namespace

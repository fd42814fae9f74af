// The scene's tunables: file values replace the defaults; anything unusable is reported and the
// default kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/greenredlight/red_light_tunables.h"

namespace {

// One row of the table: the JSON text to apply, the exact number of reports it must cause, and a
// predicate on the tunables that come back.
struct TunablesCase {
  const char* name;
  const char* json;
  int errors;
  std::function<bool(const RedLightTunables&)> check;
};

TEST(RedLightTunables, FileValuesOverrideAndBadOnesKeepTheDefaults) {
  const RedLightTunables d;
  // Most rows compare with d, a default-built object, so changing a default in the game does not
  // break them. The lambdas hold d by reference, so it must outlive the table.
  const TunablesCase cases[] = {
      {"empty", "{}", 0, [&](const RedLightTunables& t) { return t.trackLength == d.trackLength; }},
      {"values", R"({"tMinVerde": 1, "tMaxVerde": 2.5, "trackLength": 50, "keyHints": "on"})", 0,
       [](const RedLightTunables& t) {
         // Whole JSON numbers such as 1 and 50 must be accepted for float fields. All three values
         // are exact in binary, so == is reliable here.
         return t.tMinVerde == 1.0f && t.tMaxVerde == 2.5f && t.trackLength == 50.0f &&
                t.keyHints == "on";
       }},
      {"wrong type", R"({"runnerMass": "heavy"})", 1,
       [&](const RedLightTunables& t) { return t.runnerMass == d.runnerMass; }},
      {"out of range", R"({"runnerMass": 0, "trackLength": -3})", 2,
       [&](const RedLightTunables& t) {
         // Two bad values in one file give two reports: the first does not stop the rest from
         // being examined.
         return t.runnerMass == d.runnerMass && t.trackLength == d.trackLength;
       }},
      {"unknown key", R"({"tMinverde": 1})", 1,
       [&](const RedLightTunables& t) { return t.tMinVerde == d.tMinVerde; }},
      {"bounds reversed", R"({"tMinRojo": 5, "tMaxRojo": 2})", 1,
       [&](const RedLightTunables& t) {
         // A reversed pair counts as one error and both ends go back, so neither 5 nor 2 ends up
         // beside a default.
         return t.tMinRojo == d.tMinRojo && t.tMaxRojo == d.tMaxRojo;
       }},
      {"one difficulty's bounds reversed",
       R"({"tEsperaClickMinNormal": 0.5, "tEsperaClickMaxNormal": 0.2, "probFallarFacil": 50})", 1,
       [&](const RedLightTunables& t) {
         // Only the normal pair is dropped. The valid probFallarFacil in the same file still lands
         // in probFallar.facil as 50.
         return t.tEsperaClickMin.normal == d.tEsperaClickMin.normal &&
                t.tEsperaClickMax.normal == d.tEsperaClickMax.normal && t.probFallar.facil == 50.0f;
       }},
      {"bad hint", R"({"keyHints": "sometimes"})", 1,
       [](const RedLightTunables& t) { return t.keyHints == "auto"; }},
      {"not an object", "[1, 2]", 1,
       [&](const RedLightTunables& t) { return t.cameraSize == d.cameraSize; }},
  };
  for (const TunablesCase& c : cases) {
    std::vector<std::string> errors;
    const RedLightTunables t = ApplyRedLightTunables(
        engine::Json::parse(c.json), [&errors](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(static_cast<int>(errors.size()), c.errors) << c.name;
    EXPECT_TRUE(c.check(t)) << c.name;
    // A report has to name the file, so that whoever reads it knows which one to correct.
    for (const std::string& e : errors)
      EXPECT_NE(e.find("RedLightGreenLight.json"), std::string::npos) << e;
  }
}

// The CPU's values per difficulty: cpuNivel 0, 1 and 2 pick theirs; any other level keeps the
// scene's value.
TEST(RedLightTunables, APerDifficultyValueIsPickedByTheMatchsLevel) {
  const PerDifficulty probFallar = RedLightTunables{}.probFallar;
  const struct {
    int cpuNivel;
    // 42 is the fallback passed to At and differs from all three defaults, so the result shows
    // which branch ran. -1 and 3 sit just outside the valid levels on either side.
    float value;
  } cases[] = {{0, 30.0f}, {1, 15.0f}, {2, 5.0f}, {-1, 42.0f}, {3, 42.0f}};
  for (const auto& c : cases)
    EXPECT_EQ(probFallar.At(c.cpuNivel, 42.0f), c.value) << "cpuNivel " << c.cpuNivel;
}

}  // namespace

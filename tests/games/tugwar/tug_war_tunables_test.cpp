// The scene's tunables: file values replace the defaults; anything unusable is reported and the
// default kept; an arrow start off the sweep goes to the nearer bound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/tugwar/tug_war_tunables.h"

namespace {

// One row of the table: the JSON text to apply, the exact number of errors it must raise and a
// predicate over the resulting tunables. The name is printed when a row fails.
struct TunablesCase {
  const char* name;
  const char* json;
  int errors;
  std::function<bool(const TugWarTunables&)> check;
};

// Several rows compare with d, a default-constructed TugWarTunables, so changing those defaults
// does not break them. The narrower sweep row sets just movXMax to 50 and still expects one error:
// the default start lies left of -50 and is pulled to that bound, so the start is checked against
// the sweep the file gives.
TEST(TugWarTunables, FileValuesOverrideAndBadOnesKeepTheDefaults) {
  const TugWarTunables d;
  const TunablesCase cases[] = {
      {"empty", "{}", 0,
       [&](const TugWarTunables& t) { return t.distanciaMeta == d.distanciaMeta; }},
      {"values",
       R"({"movXMax": 80, "velMov": 60, "flechaInicio": 0, "distanciaMeta": 2, "keyHints": "off"})",
       0,
       [](const TugWarTunables& t) {
         return t.movXMax == 80.0f && t.velMov == 60.0f && t.flechaInicio == 0.0f &&
                t.distanciaMeta == 2.0f && t.keyHints == "off";
       }},
      {"wrong type", R"({"cuerdaMasa": "heavy"})", 1,
       [&](const TugWarTunables& t) { return t.cuerdaMasa == d.cuerdaMasa; }},
      {"out of range", R"({"velMov": 301, "cuerdaMasa": 0, "movXMax": -5})", 3,
       [&](const TugWarTunables& t) {
         // Three bad values in one object must give three errors: rejecting one does not stop the
         // others from being checked.
         return t.velMov == d.velMov && t.cuerdaMasa == d.cuerdaMasa && t.movXMax == d.movXMax;
       }},
      {"unknown key", R"({"velmov": 50})", 1,
       [&](const TugWarTunables& t) { return t.velMov == d.velMov; }},
      {"start off the sweep", R"({"flechaInicio": 250})", 1,
       [](const TugWarTunables& t) { return t.flechaInicio == t.movXMax; }},
      {"narrower sweep", R"({"movXMax": 50})", 1,
       [](const TugWarTunables& t) { return t.flechaInicio == -50.0f; }},
      {"bad hint", R"({"keyHints": "sometimes"})", 1,
       [](const TugWarTunables& t) { return t.keyHints == "auto"; }},
      {"per difficulty", R"({"pErrorFacil": 0.3, "pErrorDificil": 2})", 1,
       [&](const TugWarTunables& t) {
         // The unusable 2 for dificil must not cost facil its 0.3; normal, absent from the file,
         // keeps its default without an error.
         return t.pError.facil == 0.3f && t.pError.normal == d.pError.normal &&
                t.pError.dificil == d.pError.dificil;
       }},
      {"not an object", "[1, 2]", 1,
       [&](const TugWarTunables& t) { return t.cuerdaDrag == d.cuerdaDrag; }},
  };
  for (const TunablesCase& c : cases) {
    std::vector<std::string> errors;
    const TugWarTunables t = ApplyTugWarTunables(
        engine::Json::parse(c.json), [&errors](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(static_cast<int>(errors.size()), c.errors) << c.name;
    EXPECT_TRUE(c.check(t)) << c.name;
    // Whatever the fault, the message has to carry the file name.
    for (const std::string& e : errors) EXPECT_NE(e.find("TugWar.json"), std::string::npos) << e;
  }
}

}  // namespace

/*
 * Checks that the engine reads only files under its asset and data folders, and that it reports
 * what it cannot read. Each test writes files into a temporary tree, builds an Engine on it, then
 * attaches an EventRecorder and calls the loaders. Failure shows in two places: the returned value
 * (nullopt or an empty path) and the recorder's "error" events, whose number and text are checked
 * as well. Recorded errors add up over a test, so later counts include earlier failures.
 */
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/engine/platform/temp_files.h"

namespace {

using engine::Assets;
using engine::Engine;
using engine::EngineSettings;
using engine::Json;
using recess_test::EventRecorder;
using recess_test::TempDir;
using recess_test::WriteFile;

class AssetsTest : public ::testing::Test {
 protected:
  // The slash added to assetDir is deliberate input: the text asset test expects root() to come
  // back without it.
  EngineSettings Settings() const {
    EngineSettings s;
    s.assetDir = root + "/";
    s.dataDir = scratch / "data";
    return s;
  }

  // Must stay above `root`, whose initializer uses it: members are initialized in the order they
  // are declared.
  TempDir scratch;
  std::string root = scratch / "assets";
};

TEST(AssetNames, OnlyNamesInsideTheTreeAreValid) {
  // Dots are judged by whole path segment: "..." and "cap-red.v2.svg" pass, while a segment that
  // is exactly "." or ".." fails wherever it stands. Empty segments fail too, which covers a
  // leading, doubled or trailing slash.
  const std::pair<const char*, bool> cases[] = {
      {"strings", true},
      {"ui/menu_es", true},
      {"art/cap-red.v2.svg", true},
      {"a/b/c/d", true},
      {"...", true},
      {"", false},
      {"..", false},
      {".", false},
      {"../secret", false},
      {"ui/../../secret", false},
      {"ui/..", false},
      {"./strings", false},
      {"/etc/passwd", false},
      {"ui//menu", false},
      {"ui/", false},
      {"with space", false},
      {"back\\slash", false},
      {"new\nline", false},
      {"colon:name", false},
      {"ñandú", false},
      {"~/x", false},
  };
  for (const auto& [name, valid] : cases) {
    EXPECT_EQ(Assets::IsValidName(name), valid) << name;
  }
}

// Each name, joined to its loader's folder, spells the path of one of the two files written here.
// "../../outside" from assets/text, for instance, leads to outside.csv beside assets. The "refused
// " prefix tells the name check apart from an ordinary missing file error.
TEST_F(AssetsTest, NameThatLeavesTheTreeIsRefusedEvenWhenTheFileExists) {
  WriteFile(scratch / "outside.csv", "secret");
  WriteFile(scratch / "data/outside.json", "{}");
  Engine e(Settings());
  EventRecorder rec(e);
  EXPECT_EQ(e.assets().LoadText("../../outside"), std::nullopt);
  EXPECT_EQ(e.assets().Path("../outside.csv"), "");
  EXPECT_EQ(e.assets().LoadSceneTunables("../../data/outside"), std::nullopt);
  EXPECT_EQ(e.assets().ReadDataJson("../data/outside.json", true), std::nullopt);
  auto errors = rec.OfKind("error");
  ASSERT_EQ(errors.size(), 4u);
  for (const Json& error : errors) {
    EXPECT_TRUE(error["text"].get<std::string>().starts_with("refused ")) << error["text"];
  }
}

// With strings.csv and strings.txt side by side, the .csv must win. Its first three bytes are a
// UTF-8 byte order mark, which LoadText has to strip. The \xBF escape ends there only because 'k'
// is no hex digit; a key starting with a to f would be swallowed by it.
TEST_F(AssetsTest, TextAssetsAreFoundByNameWithoutTheirExtension) {
  WriteFile(root + "/text/strings.csv", "\xEF\xBB\xBFkey,es,en\n");
  WriteFile(root + "/text/strings.txt", "not this one");
  WriteFile(root + "/text/ui/help.txt", "help");
  WriteFile(root + "/text/config.json", "{}");
  Engine e(Settings());
  EventRecorder rec(e);
  EXPECT_EQ(e.assets().root(), root);
  EXPECT_EQ(e.assets().Path("art/cap.svg"), root + "/art/cap.svg");
  EXPECT_EQ(e.assets().LoadText("strings"), "key,es,en\n");
  EXPECT_EQ(e.assets().LoadText("ui/help"), "help");
  EXPECT_EQ(e.assets().LoadText("config"), "{}");
  EXPECT_TRUE(rec.OfKind("error").empty()) << rec.ErrorTexts();

  EXPECT_EQ(e.assets().LoadText("missing"), std::nullopt);
  ASSERT_EQ(rec.OfKind("error").size(), 1u);
  EXPECT_NE(rec.ErrorTexts().find("'missing'"), std::string::npos) << rec.ErrorTexts();
}

// One file content and its outcome. A missing file neither loads nor is reported; `mentions` is
// looked at only when `reported` is set.
struct TunablesCase {
  const char* contents;  // null: no file
  bool loads;
  bool reported;
  const char* mentions;  // in the error text
};

TEST_F(AssetsTest, SceneTunablesLoadOnlyWhenTheyAreAJsonObject) {
  const TunablesCase cases[] = {
      {nullptr, false, false, ""},
      {R"({"force": 2.5, "names": ["a"]})", true, false, ""},
      {"{}", true, false, ""},
      {"{\n  \"force\": 2.5,\n}", false, true, "line 3, column 1"},
      {R"({"force": 2.5)", false, true, "line 1, column 14"},
      {"", false, true, "line 1, column 1"},
      {"[1, 2]", false, true, "not a JSON object"},
      {"3", false, true, "not a JSON object"},
  };
  for (const TunablesCase& c : cases) {
    SCOPED_TRACE(c.contents ? c.contents : "(no file)");
    // A fresh tree for each case keeps the previous case's TugWar.json from being found.
    TempDir tree;
    if (c.contents) WriteFile(tree / "scenes/TugWar.json", c.contents);
    EngineSettings s;
    s.assetDir = tree.path();
    Engine e(s);
    EventRecorder rec(e);
    std::optional<Json> tunables = e.assets().LoadSceneTunables("TugWar");
    EXPECT_EQ(tunables.has_value(), c.loads);
    if (tunables) {
      EXPECT_EQ(*tunables, Json::parse(c.contents));
    }
    ASSERT_EQ(rec.OfKind("error").size(), c.reported ? 1u : 0u) << rec.ErrorTexts();
    if (!c.reported) continue;
    std::string text = rec.ErrorTexts();
    EXPECT_NE(text.find(tree.path() + "/scenes/TugWar.json"), std::string::npos) << text;
    EXPECT_NE(text.find(c.mentions), std::string::npos) << text;
  }
}

// The second argument decides whether a missing file is an error; malformed JSON is one even when
// it is false.
TEST_F(AssetsTest, DataJsonReportsMissingOnlyWhenAskedAndMalformedAlways) {
  WriteFile(scratch / "data/ads.json", R"({"m_useBanner": false})");
  WriteFile(scratch / "data/remote_config.json", "{\"a\": }");
  Engine e(Settings());
  EventRecorder rec(e);
  std::optional<Json> ads = e.assets().ReadDataJson("ads.json", false);
  ASSERT_TRUE(ads);
  EXPECT_EQ((*ads)["m_useBanner"], false);
  EXPECT_EQ(e.assets().ReadDataJson("absent.json", false), std::nullopt);
  EXPECT_TRUE(rec.OfKind("error").empty());
  EXPECT_EQ(e.assets().ReadDataJson("absent.json", true), std::nullopt);
  EXPECT_EQ(rec.OfKind("error").size(), 1u);
  EXPECT_EQ(e.assets().ReadDataJson("remote_config.json", false), std::nullopt);
  ASSERT_EQ(rec.OfKind("error").size(), 2u);
  // Index 1 because the absent file's error came first. In {"a": } the value is missing where the
  // closing brace stands, the 7th character.
  std::string text = rec.OfKind("error")[1]["text"];
  EXPECT_NE(text.find("remote_config.json"), std::string::npos) << text;
  EXPECT_NE(text.find("line 1, column 7"), std::string::npos) << text;

  // Built without the fixture's dataDir: an optional read must simply find nothing, with no error.
  Engine inMemory;
  EventRecorder quiet(inMemory);
  EXPECT_EQ(inMemory.assets().ReadDataJson("ads.json", false), std::nullopt);
  EXPECT_TRUE(quiet.OfKind("error").empty());
}

}  // namespace

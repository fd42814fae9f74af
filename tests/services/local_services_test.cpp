// The default local services, through the manager as the game uses them: analytics.jsonl and the
// `analytics` events of the event log, and remote_config.json as the fetch's source.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/analytics_vocabulary.h"
#include "services/firebase_manager.h"
#include "services/remote_config_defaults.h"
#include "services/sdk/local_analytics_service.h"
#include "services/sdk/local_remote_config_service.h"

namespace {

namespace fs = std::filesystem;

// Runs an engine on a temporary folder with a FirebaseManager in it and checks what calls on the
// manager leave behind: events, which an observer copies into `events`, and lines in the analytics
// file. A remote config file has to be in place before Start, because the fetch is over by the end
// of the one frame that Start runs. Two tests go past the manager, one to the analytics service
// without a folder and one to the config parser.
class LocalServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The name of a parameterized test contains a slash, as in
    // KeepsTheDefaultsWithALoggedFailure/malformed, so the path can be two levels deep.
    // create_directories makes the parent as well.
    dir = fs::path(testing::TempDir()) /
          ("recess_local_" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The path is the same on every run of a test, so files left by an aborted run would otherwise
    // be read as this run's.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void WriteRemoteConfig(const std::string& text) {
    // Binary mode keeps the bytes of the test text as they are, which the case with zero and
    // non-text bytes relies on.
    std::ofstream(dir / sdk::LocalRemoteConfigService::kFileName, std::ios::binary) << text;
  }

  // Runs the first frame of an engine on `dir` with a manager on it.
  void Start() {
    e = std::make_unique<engine::Engine>(engine::EngineSettings{.dataDir = dir.string()});
    e->events().echoErrors = false;
    e->events().AddObserver([this](const engine::Json& event) { events.push_back(event); });
    manager = e->CreateObject("Firebase")->AddComponent<FirebaseManager>();
    e->RunFrame(1.0 / 60, {});
  }

  // Gives the texts of one kind in the order they were emitted. The events are const here, where
  // operator[] needs the key to exist, so ask for kinds that carry a text, such as "log" and
  // "error".
  std::vector<std::string> Texts(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const engine::Json& event : events) {
      if (event["kind"] == kind) texts.push_back(event["text"].get<std::string>());
    }
    return texts;
  }

  // Keeps name and params and drops the other fields, so that the result can be compared directly
  // with the lines of the file, which hold just those two.
  std::vector<engine::Json> AnalyticsEvents() const {
    std::vector<engine::Json> out;
    for (const engine::Json& event : events) {
      if (event["kind"] == "analytics")
        out.push_back({{"name", event["name"]}, {"params", event["params"]}});
    }
    return out;
  }

  // Parses the file as one JSON value per line. A missing file gives an empty list, while a line
  // that is not JSON throws and fails the test.
  std::vector<engine::Json> FileLines() const {
    std::vector<engine::Json> lines;
    std::ifstream in(dir / sdk::LocalAnalyticsService::kFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(engine::Json::parse(line));
    return lines;
  }

  fs::path dir;
  // Declared before `e` and therefore destroyed after it, so an event emitted while the engine is
  // torn down still finds the vector.
  std::vector<engine::Json> events;
  std::unique_ptr<engine::Engine> e;
  // Owned by the engine's object, so it dangles once `e` is reset or replaced.
  FirebaseManager* manager = nullptr;
};

TEST_F(LocalServicesTest, EventsReachTheFileAndTheEventLog) {
  Start();
  ASSERT_TRUE(manager->isFirebaseReady_);
  manager->FirebaseEvent(analytics::kParamGDPR, analytics::kValueGDPRMostrar);
  manager->PinwickGameEvent(analytics::kParamChallenge, analytics::ChallengeLevelValue(3));
  const std::vector<engine::Json> expected = {
      {{"name", "select_content"}, {"params", {{"GDPR", "Mostrar"}}}},
      {{"name", "pinwickgames"}, {"params", {{"challenge", "nivel_3"}}}},
  };
  EXPECT_EQ(AnalyticsEvents(), expected);
  // The same expected list serves both places: file and event log have to agree in content and in
  // order.
  EXPECT_EQ(FileLines(), expected);
}

TEST_F(LocalServicesTest, AnEventSentBeforeStartIsLoggedAfterTheReadinessLine) {
  e = std::make_unique<engine::Engine>(engine::EngineSettings{.dataDir = dir.string()});
  e->events().AddObserver([this](const engine::Json& event) { events.push_back(event); });
  manager = e->CreateObject("Firebase")->AddComponent<FirebaseManager>();
  // No frame has run yet, so the manager is not ready. The event has to be kept until the frame
  // below and come out behind the readiness line.
  manager->FirebaseEvent("GDPR", "Mostrar");
  e->RunFrame(1.0 / 60, {});
  // The size serves as "not found" for both indices; the two asserts after the loop rule it out
  // before the positions are compared.
  size_t ready = events.size();
  size_t sent = events.size();
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i]["kind"] == "log" &&
        events[i]["text"] == "Debug: Firebase correctly initialized: Available")
      ready = i;
    if (events[i]["kind"] == "analytics") sent = i;
  }
  ASSERT_LT(ready, events.size());
  ASSERT_LT(sent, events.size());
  EXPECT_LT(ready, sent);
}

TEST_F(LocalServicesTest, NothingOnDiskWithoutADataDirectory) {
  // Where a file would land if the bare file name were opened without a folder in front of it.
  fs::path here = fs::current_path() / sdk::LocalAnalyticsService::kFileName;
  // Compared before and after instead of expecting no file, so one that already lies in the
  // working directory does not fail the test.
  bool existedBefore = fs::exists(here);
  std::vector<std::string> names;
  sdk::LocalAnalyticsService service(
      {.onEvent = [&](const std::string& name, const auto&) { names.push_back(name); }});
  service.LogEvent("solo", {});
  EXPECT_EQ(names, std::vector<std::string>{"solo"});
  EXPECT_EQ(fs::exists(here), existedBefore);
}

TEST_F(LocalServicesTest, DefaultsAreServedAndAMissingFileIsALoggedFailure) {
  Start();
  EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoLinkAndroid),
            remote_config::kDefaultCrossPromoLinkAndroid);
  EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoImg2p), "");
  std::vector<std::string> logs = Texts("log");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "Fetch failed for unknown reason"), logs.end());
  EXPECT_NE(std::find_if(logs.begin(), logs.end(),
                         [](const std::string& t) {
                           return t.find("no remote_config.json") != std::string::npos;
                         }),
            logs.end());
  // A missing file is explained in the log and is no error event, unlike a file that exists but
  // cannot be used, which gives one error in the tests below.
  EXPECT_TRUE(Texts("error").empty());
}

TEST_F(LocalServicesTest, FetchedValuesReplaceTheDefaults) {
  WriteRemoteConfig(
      R"({"pinwick_cross_promo_link_android": "https://play.google.com/store/apps/details?id=com.example.other",
                        "cross_promo_img_2p": "https://example.org/2p.png"})");
  Start();
  EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoLinkAndroid),
            "https://play.google.com/store/apps/details?id=com.example.other");
  EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoImg2p),
            "https://example.org/2p.png");
  // This key is not in the file, so it keeps its default: fetched values replace defaults key by
  // key and not as a whole set.
  EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoImgAndroid),
            remote_config::kDefaultCrossPromoImg);
  EXPECT_TRUE(Texts("error").empty());
}

// One unusable config file: `what` becomes part of the test's name, and `errorPart` must occur in
// the single error event.
struct BadFileCase {
  const char* what;
  // A std::string because the binary case begins with a zero byte, where a C string would end.
  std::string text;
  const char* errorPart;
};

class LocalRemoteConfigBadFile : public LocalServicesTest,
                                 public testing::WithParamInterface<BadFileCase> {};

TEST_P(LocalRemoteConfigBadFile, KeepsTheDefaultsWithALoggedFailure) {
  WriteRemoteConfig(GetParam().text);
  Start();
  EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoLinkAndroid),
            remote_config::kDefaultCrossPromoLinkAndroid);
  std::vector<std::string> errors = Texts("error");
  // One error per failed fetch. It is an assert because the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(GetParam().errorPart), std::string::npos) << errors[0];
  std::vector<std::string> logs = Texts("log");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "Fetch failed for unknown reason"), logs.end());
}

// The malformed text lacks its closing brace. The oversized one is valid JSON, but its 70000-byte
// value alone exceeds 65536, so size is the reason for refusing it. The binary one passes its
// length, 4, because the zero byte would otherwise cut it to nothing. The case names become test
// names, so they must stay unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, LocalRemoteConfigBadFile,
    testing::Values(
        BadFileCase{"malformed", R"({"pinwick_cross_promo_link_android": "x")", "not valid JSON"},
        BadFileCase{"array", R"(["pinwick_cross_promo_link_android"])", "not a JSON object"},
        BadFileCase{"oversized",
                    R"({"pinwick_cross_promo_link_android": ")" + std::string(70000, 'a') + R"("})",
                    "larger than 65536 bytes"},
        BadFileCase{"binary", std::string("\x00\xff\xfe{", 4), "not valid JSON"}),
    [](const testing::TestParamInfo<BadFileCase>& param) { return std::string(param.param.what); });

TEST_F(LocalServicesTest, APipeOrADeviceAsTheConfigFileIsAFailedFetchWithoutBlocking) {
  const fs::path path = dir / sdk::LocalRemoteConfigService::kFileName;
  for (const char* kind : {"pipe", "zero"}) {
    SCOPED_TRACE(kind);
    // Removes the pipe of the round before; for a symlink it would remove the link and not the
    // device behind it.
    fs::remove(path);
    if (std::string(kind) == "pipe") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      fs::create_symlink("/dev/zero", path);
    }
    // Errors of the round before would otherwise count towards the single one expected below.
    events.clear();
    Start();  // would wait in open() for a writer of the pipe, or read /dev/zero without end
    EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoLinkAndroid),
              remote_config::kDefaultCrossPromoLinkAndroid);
    EXPECT_EQ(Texts("error").size(), 1u);
    std::vector<std::string> logs = Texts("log");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Fetch failed for unknown reason"), logs.end());
    manager = nullptr;
    // The old engine has to go before the next Start, which builds the new engine before it
    // assigns `e`. With both alive on one folder, the new one would be in the position of the
    // second game tested further down.
    e.reset();
  }
}

TEST_F(LocalServicesTest, APipeOrAFolderAsTheEventFileIsReportedOnceWithoutBlocking) {
  const fs::path path = dir / sdk::LocalAnalyticsService::kFileName;
  for (const char* kind : {"pipe", "folder"}) {
    SCOPED_TRACE(kind);
    // remove_all, since the path may hold a folder as well as a pipe; on the first round there is
    // nothing to remove.
    fs::remove_all(path);
    if (std::string(kind) == "pipe") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      fs::create_directories(path);
    }
    events.clear();
    Start();
    manager->FirebaseEvent(analytics::kParamGDPR, analytics::kValueGDPRMostrar);  // would block
    // Sent twice to tell the two counts apart: both events reach the event log, but the file that
    // cannot be opened is reported once and not per event.
    manager->FirebaseEvent(analytics::kParamGDPR, analytics::kValueGDPRMostrar);
    EXPECT_EQ(AnalyticsEvents().size(), 2u);
    const std::vector<std::string> errors = Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    // Tests the beginning of the message, up to and including the path, and leaves the wording of
    // the reason open.
    EXPECT_EQ(errors[0].rfind("analytics: cannot open " + path.string(), 0), 0u) << errors[0];
    manager = nullptr;
    e.reset();
  }
}

TEST_F(LocalServicesTest, ASecondGameOnTheFolderLogsEventsButWritesNoFile) {
  // Has to exist before Start: the first engine holds the folder, which makes the second one's
  // data directory read-only.
  engine::Engine first(engine::EngineSettings{.dataDir = dir.string()});
  Start();
  ASSERT_TRUE(e->dataDirReadOnly());
  manager->FirebaseEvent(analytics::kParamGDPR, analytics::kValueGDPRMostrar);
  EXPECT_EQ(AnalyticsEvents().size(), 1u) << "the event log still has it";
  EXPECT_FALSE(fs::exists(dir / sdk::LocalAnalyticsService::kFileName));
}

// Entry by entry: what is kept and what is dropped, with one problem line each.
TEST(LocalRemoteConfigParse, KeepsOnlyPlainKeysWithStringValues) {
  struct Case {
    const char* what;
    std::string text;
    std::map<std::string, std::string> kept;
    const char* problemPart;  // null: no problem
  };
  // Small limits that short texts can exceed: the long key has 17 letters against 16 bytes, the
  // long value 34 digits against 32, and the last case but one has 4 entries against 3.
  const sdk::RemoteConfigLimits limits{
      .maxFileBytes = 4096, .maxEntries = 3, .maxKeyBytes = 16, .maxValueBytes = 32};
  const Case cases[] = {
      {"strings", R"({"a": "1", "b.c-d_e": "x y"})", {{"a", "1"}, {"b.c-d_e", "x y"}}, nullptr},
      {"number", R"({"a": 5, "b": "ok"})", {{"b", "ok"}}, "is not a string"},
      {"object", R"({"a": {"b": "c"}})", {}, "is not a string"},
      {"null", R"({"a": null})", {}, "is not a string"},
      {"control character", R"({"a": "x\u0007y", "b": "line\nbreak"})", {}, "control characters"},
      {"key with a slash", R"({"../a": "x"})", {}, "not plain"},
      {"empty key", R"({"": "x"})", {}, "not plain"},
      {"long key", R"({"abcdefghijklmnopq": "x"})", {}, "not plain"},
      {"long value", R"({"a": "0123456789012345678901234567890123"})", {}, "longer than 32"},
      {"too many",
       R"({"a": "1", "b": "2", "c": "3", "d": "4"})",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}},
       "more than 3 entries"},
      {"empty object", "{}", {}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    auto values = sdk::LocalRemoteConfigService::ParseConfig(c.text, limits, problems);
    // Dropping entries is not a failed parse: even when nothing is kept, the result is an empty
    // map and not an absent value.
    ASSERT_TRUE(values.has_value()) << c.what;
    EXPECT_EQ(*values, c.kept) << c.what;
    if (!c.problemPart) {
      EXPECT_TRUE(problems.empty()) << c.what;
      continue;
    }
    ASSERT_FALSE(problems.empty()) << c.what;
    // Looks at the first problem alone, though a case such as the control characters drops two
    // entries.
    EXPECT_NE(problems[0].find(c.problemPart), std::string::npos) << c.what << ": " << problems[0];
  }
}

}  // namespace

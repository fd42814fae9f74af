/*
 * Takes a FirebaseManager with fake services through its start, the dependency check and the
 * configuration fetch, and checks what reaches analytics, the queue and the log. The fixture hands
 * over the fakes before the first frame, and that frame starts the check, so a test runs Frame
 * before it completes anything. Completions run on a worker thread that is joined at once,
 * followed by a frame for the work left to the main thread. Engine events gather in one shared
 * list that TakeTexts reads and empties. The instance tests at the end build engines of their own.
 */
#include <nlohmann/json.hpp>

#include "services/firebase_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "services/analytics_vocabulary.h"
#include "services/fake_services.h"
#include "services/remote_config_defaults.h"

namespace {

using sdk::DependencyStatus;

class FirebaseManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    e.events().echoErrors = false;
    // Records engine events of every kind; TakeTexts later picks out the kind a test asks for.
    e.events().AddObserver([this](const engine::Json& event) { events.push_back(event); });
    manager = e.CreateObject("Firebase")->AddComponent<FirebaseManager>();
    auto fakeAnalytics = std::make_unique<FakeAnalytics>();
    auto fakeRemote = std::make_unique<FakeRemoteConfig>();
    // The raw pointers are taken before the fakes move into the manager, which owns them from then
    // on. They are valid only as long as it keeps them.
    analytics = fakeAnalytics.get();
    remote = fakeRemote.get();
    // Must come before the first frame, since the manager starts its dependency check there and
    // has to find the fake.
    manager->UseServices(std::move(fakeAnalytics), std::move(fakeRemote));
  }

  void Frame() { e.RunFrame(1.0 / 60, {}); }

  // The dependency check completes on a thread of its own, as the SDK's does.
  void CompleteCheck(DependencyStatus status = DependencyStatus::kAvailable) {
    std::thread worker([&] { analytics->Complete(status); });
    // Joining at once means nothing really races here; only the thread differs. The stress tests
    // cover the timing.
    worker.join();
    Frame();
  }

  // Needs a completed, successful check first, because the manager starts its fetch only at
  // readiness. With no fetch pending, the fake does nothing.
  void CompleteFetch(const sdk::FetchInfo& info) {
    std::thread worker([&] { remote->CompleteFetch(info); });
    worker.join();
    Frame();
  }

  // The texts of the events of `kind` written since the last TakeTexts.
  std::vector<std::string> TakeTexts(const std::string& kind = "log") {
    std::vector<std::string> texts;
    for (const engine::Json& event : events) {
      // The kind is tested first, so only events of that kind need to have a text.
      if (event["kind"] == kind) texts.push_back(event["text"].get<std::string>());
    }
    // Empties the whole list, including events of other kinds. Asking for "error" therefore also
    // discards the log lines gathered so far, and a second call cannot get them back.
    events.clear();
    return texts;
  }

  engine::Engine e;
  std::vector<engine::Json> events;
  FirebaseManager* manager = nullptr;
  FakeAnalytics* analytics = nullptr;
  FakeRemoteConfig* remote = nullptr;
};

// Sends one name/value event and one name-only event before readiness. Both must wait in the queue
// and then go out in the order they were sent.
TEST_F(FirebaseManagerTest, QueuesUntilReadyThenSendsInOrderAfterTheReadinessLine) {
  Frame();
  manager->FirebaseEvent(analytics::kParamGDPR, analytics::kValueGDPRMostrar);
  manager->FirebaseEvent("solo");
  EXPECT_EQ(TakeTexts(), (std::vector<std::string>{
                             "Debug: Enviando Evento Firebase: 'GDPR, Mostrar'",
                             "Debug: FIREBASE EVENT: NO ENVIADO (FIREBASE NO INICIALIZADO)",
                             "Debug: FIREBASE: Guardando evento para enviar después",
                             "Debug: Enviando Evento Firebase: 'solo'",
                             "Debug: FIREBASE EVENT: NO ENVIADO (FIREBASE NO INICIALIZADO)",
                             "Debug: FIREBASE: Guardando evento para enviar después",
                         }));
  // The leading flag tells the two forms apart: true for a name with a value, false for a name
  // alone, whose value stays empty.
  EXPECT_EQ(manager->QueuedEvents(),
            (std::vector<::FirebaseEvent>{{true, "GDPR", "Mostrar"}, {false, "solo", ""}}));
  EXPECT_TRUE(analytics->sent().empty());

  CompleteCheck();
  EXPECT_TRUE(manager->isFirebaseReady_);
  // By default a name/value pair becomes a select-content event with the name as its parameter, so
  // GDPR and Mostrar give one parameter, GDPR = Mostrar. The name-only event keeps its own name
  // and has no parameters.
  EXPECT_EQ(
      analytics->sent(),
      (std::vector<SentEvent>{{sdk::kEventSelectContent, {{"GDPR", "Mostrar"}}}, {"solo", {}}}));
  // The readiness line comes before the flush, and each queued event prints its sending line a
  // second time as it goes out.
  EXPECT_EQ(TakeTexts(), (std::vector<std::string>{
                             "Debug: Firebase correctly initialized: Available",
                             "Debug: Enviando Evento Firebase: 'GDPR, Mostrar'",
                             "Debug: FIREBASE EVENT: ENVIADO",
                             "Debug: Enviando Evento Firebase: 'solo'",
                             "Debug: FIREBASE EVENT: ENVIADO",
                         }));
  EXPECT_TRUE(manager->QueuedEvents().empty());

  manager->FirebaseEvent(analytics::kParamGDPR, analytics::kValueGDPRAceptar);
  // Once ready, an event is sent within the call itself, so no frame is needed before looking.
  EXPECT_EQ(analytics->sent().back(), (SentEvent{sdk::kEventSelectContent, {{"GDPR", "Aceptar"}}}));
}

TEST_F(FirebaseManagerTest, NameValueEventWithoutSelectContentIsOneEventWithoutParameters) {
  // With the flag off, name and value are joined by an underscore into the event's name, here
  // GDPR_Mostrar, and no parameters are sent.
  manager->USE_SELECT_CONTENT_EVENTS = false;
  Frame();
  manager->FirebaseEvent("GDPR", "Mostrar");
  CompleteCheck();
  EXPECT_EQ(analytics->sent(), (std::vector<SentEvent>{{"GDPR_Mostrar", {}}}));
}

// Unlike FirebaseEvent, this kind never queues: before readiness its line is logged but the event
// is lost.
TEST_F(FirebaseManagerTest, PinwickGameEventLogsItsLineAndIsDroppedBeforeReady) {
  Frame();
  manager->PinwickGameEvent(analytics::kParamModoJuego, analytics::kValueModoDosJugadores);
  EXPECT_EQ(TakeTexts(), (std::vector<std::string>{">>>FIREBASE EVENT: modojuego << 2players"}));
  EXPECT_TRUE(manager->QueuedEvents().empty());
  CompleteCheck();
  EXPECT_TRUE(analytics->sent().empty()) << "a dropped event must not come back at readiness";

  // Throws away the lines written at readiness, so the last check sees only the two events sent
  // below.
  TakeTexts();
  manager->PinwickGameEvent(analytics::kParamJugarJuego, "TugWar");
  // For one player the mode is part of the value: false and "normal" give "1player_normal".
  manager->PinwickGameEvent(analytics::kParamModoJuego, analytics::ModoJuegoValue(false, "normal"));
  EXPECT_EQ(analytics->sent(),
            (std::vector<SentEvent>{{"pinwickgames", {{"jugarjuego", "TugWar"}}},
                                    {"pinwickgames", {{"modojuego", "1player_normal"}}}}));
  EXPECT_EQ(TakeTexts(),
            (std::vector<std::string>{">>>FIREBASE EVENT: jugarjuego << TugWar",
                                      ">>>FIREBASE EVENT: modojuego << 1player_normal"}));
}

TEST_F(FirebaseManagerTest, StartsRemoteConfigurationWithTheDefaultsAtReadiness) {
  Frame();
  // The frame has started the check but not completed it, so no fetch may have begun yet.
  EXPECT_EQ(remote->fetches(), 0);
  CompleteCheck();
  EXPECT_EQ(remote->fetches(), 1);
  std::map<std::string, std::string> defaults = remote->defaults();
  EXPECT_EQ(defaults, remote_config::Defaults());
  // Checked before the lookups below, because operator[] on a map quietly adds an empty entry for
  // a missing key.
  ASSERT_EQ(defaults.size(), 4u);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the link begins with this prefix.
  EXPECT_EQ(defaults[remote_config::kKeyCrossPromoLinkAndroid].rfind(
                "https://play.google.com/store/apps/details?id=", 0),
            0u);
  EXPECT_EQ(defaults[remote_config::kKeyCrossPromoLinkIos].rfind("https://apps.apple.com/", 0), 0u);
  EXPECT_EQ(defaults[remote_config::kKeyCrossPromoImgAndroid],
            defaults[remote_config::kKeyCrossPromoImgIos]);
  EXPECT_TRUE(defaults[remote_config::kKeyCrossPromoImgAndroid].ends_with(".png"));
  // The fetch is still open here, so this value can only come from the defaults.
  EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoLinkAndroid),
            remote_config::kDefaultCrossPromoLinkAndroid);
}

TEST_F(FirebaseManagerTest, FailedCheckIsReportedOnceAndEventsKeepQueueing) {
  Frame();
  CompleteCheck(DependencyStatus::kUnavailableMissing);
  EXPECT_FALSE(manager->isFirebaseReady_);
  EXPECT_EQ(TakeTexts("error"),
            (std::vector<std::string>{
                "Could not resolve all Firebase dependencies: UnavailableMissing"}));
  CompleteCheck(DependencyStatus::kUnavailableMissing);  // the check completes only once
  // A failed check never reaches readiness, so the remote configuration is not started either.
  EXPECT_EQ(remote->fetches(), 0);
  EXPECT_TRUE(TakeTexts("error").empty());
  manager->FirebaseEvent("GDPR", "Aceptar");
  manager->FirebaseEvent("GDPR", "Aceptar");
  // Equal events are not merged: sending the same one twice leaves two entries in the queue.
  EXPECT_EQ(manager->QueuedEvents().size(), 2u);
  EXPECT_TRUE(analytics->sent().empty());
}

// Separate from the test above because reading the error texts there also empties the list that
// holds this log line.
TEST_F(FirebaseManagerTest, FailedCheckWritesItsDebugLine) {
  Frame();
  CompleteCheck(DependencyStatus::kUnavailableUpdating);
  EXPECT_EQ(TakeTexts(),
            (std::vector<std::string>{
                "Debug: Could not resolve all Firebase dependencies: UnavailableUpdating"}));
}

// One way a fetch can end, with the number of activations and the exact log lines that must
// follow. The first field also names the test.
struct FetchCase {
  const char* what;
  sdk::FetchInfo info;
  int activations;
  std::vector<std::string> logLines;
};

class FirebaseManagerFetch : public FirebaseManagerTest,
                             public testing::WithParamInterface<FetchCase> {};

TEST_P(FirebaseManagerFetch, CompletesAsTheTableSays) {
  const FetchCase& c = GetParam();
  Frame();
  CompleteCheck();
  // Drops the readiness lines, so that only what the fetch writes is compared with the table.
  TakeTexts();
  CompleteFetch(c.info);
  EXPECT_EQ(remote->activations(), c.activations);
  EXPECT_EQ(TakeTexts(), c.logLines);
  // The same for every row: the fake holds only defaults, so they must still be served whether the
  // fetch succeeded, failed or is pending.
  EXPECT_EQ(manager->GetRemoteConfigString(remote_config::kKeyCrossPromoImgAndroid),
            remote_config::kDefaultCrossPromoImg);
}

// 2030-01-02 03:04:05 UTC
constexpr std::chrono::system_clock::time_point kThrottleEnd{std::chrono::seconds(1893553445)};

// Only success activates. Throttled and error each write one line, while other and pending stay
// silent. The throttled row checks the time format: 1893553445 is 97445 seconds into 2030, which
// is one day, 3 hours, 4 minutes and 5 seconds, hence 2030-01-02 03:04:05.
INSTANTIATE_TEST_SUITE_P(
    Table, FirebaseManagerFetch,
    testing::Values(
        FetchCase{
            "success", {sdk::FetchStatus::kSuccess, sdk::FetchFailureReason::kNone, {}}, 1, {}},
        FetchCase{"throttled",
                  {sdk::FetchStatus::kFailure, sdk::FetchFailureReason::kThrottled, kThrottleEnd},
                  0,
                  {"Fetch throttled until 2030-01-02 03:04:05 UTC"}},
        FetchCase{"error",
                  {sdk::FetchStatus::kFailure, sdk::FetchFailureReason::kError, {}},
                  0,
                  {"Fetch failed for unknown reason"}},
        FetchCase{
            "other", {sdk::FetchStatus::kFailure, sdk::FetchFailureReason::kOther, {}}, 0, {}},
        FetchCase{
            "pending", {sdk::FetchStatus::kPending, sdk::FetchFailureReason::kNone, {}}, 0, {}}),
    [](const testing::TestParamInfo<FetchCase>& param) { return std::string(param.param.what); });

TEST(FirebaseManagerInstance, TheFirstManagerStaysTheInstance) {
  engine::Engine e;
  auto* first = e.CreateObject("Firebase")->AddComponent<FirebaseManager>();
  auto* second = e.CreateObject("Firebase (copy)")->AddComponent<FirebaseManager>();
  EXPECT_EQ(FirebaseManager::Instance, first);
  EXPECT_NE(FirebaseManager::Instance, second);
  // Once the first manager is gone, Instance becomes null. The second one does not take its place.
  e.Destroy(&first->gameObject());
  e.RunFrame(1.0 / 60, {});
  EXPECT_EQ(FirebaseManager::Instance, nullptr);
}

TEST(FirebaseManagerInstance, DebugLinesGoThroughTheHook) {
  std::vector<std::string> lines;  // outlives the engine, whose teardown may still print
  engine::Engine e;
  auto* manager = e.CreateObject("Firebase")->AddComponent<FirebaseManager>();
  manager->debugPrint = [&](const std::string& text) { lines.push_back(text); };
  // No frame has run, so the manager is not ready and the event is queued. That accounts for the
  // three lines: sending, not sent, and kept for later.
  manager->FirebaseEvent("solo");
  ASSERT_EQ(lines.size(), 3u);
  // The hook gets the bare text. The "Debug: " prefix seen in the log of the other tests is absent
  // here.
  EXPECT_EQ(lines[0], "Enviando Evento Firebase: 'solo'");
}

}  // namespace

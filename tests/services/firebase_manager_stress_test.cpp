// The waiting queue is shared between the main thread, which sends events, and the worker thread
// on which readiness is reached and the queue flushed. These tests race the two many times and
// check that every event arrives exactly once, in the order it was sent. They are meant to run
// under ThreadSanitizer too (tests/services/run_tsan.sh), which also checks that nothing but the
// manager's own handover touches the engine from the worker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/fake_services.h"
#include "services/firebase_manager.h"
#include "services/sdk/local_analytics_service.h"
#include "services/sdk/local_remote_config_service.h"

namespace {

constexpr int kRounds = 200;
constexpr int kEventsPerRound = 120;

// Even numbers as name/value events, odd ones as name-only events.
void SendNumbered(FirebaseManager& manager, int i) {
  if (i % 2 == 0) {
    manager.FirebaseEvent("n", std::to_string(i));
  } else {
    manager.FirebaseEvent("e" + std::to_string(i));
  }
}

SentEvent ExpectedNumbered(int i) {
  if (i % 2 == 0) return {sdk::kEventSelectContent, {{"n", std::to_string(i)}}};
  return {"e" + std::to_string(i), {}};
}

TEST(FirebaseManagerStress, EventsRacingReadinessArriveOnceInOrder) {
  engine::Engine e;
  int mixedRounds = 0;  // rounds in which some events waited and some went straight out
  for (int round = 0; round < kRounds; ++round) {
    engine::GameObject* object = e.CreateObject("Firebase");
    auto* manager = object->AddComponent<FirebaseManager>();
    int queued = 0;
    manager->debugPrint = [&queued](const std::string& text) {
      if (text.starts_with("FIREBASE: Guardando")) ++queued;
    };
    auto fake = std::make_unique<FakeAnalytics>();
    FakeAnalytics* analytics = fake.get();
    manager->UseServices(std::move(fake), std::make_unique<FakeRemoteConfig>());
    e.RunFrame(1.0 / 60, {});  // Start: the check is now under way

    std::latch start(2);
    std::thread worker([&] {
      start.arrive_and_wait();
      analytics->Complete(sdk::DependencyStatus::kAvailable);
    });
    start.arrive_and_wait();
    for (int i = 0; i < kEventsPerRound; ++i) SendNumbered(*manager, i);
    worker.join();
    e.RunFrame(1.0 / 60, {});

    std::vector<SentEvent> sent = analytics->sent();
    ASSERT_EQ(sent.size(), static_cast<size_t>(kEventsPerRound)) << "round " << round;
    for (int i = 0; i < kEventsPerRound; ++i) {
      ASSERT_EQ(sent[static_cast<size_t>(i)], ExpectedNumbered(i)) << "round " << round;
    }
    EXPECT_TRUE(manager->QueuedEvents().empty());
    if (queued > 0 && queued < kEventsPerRound) ++mixedRounds;
    e.Destroy(object);
    e.RunFrame(1.0 / 60, {});
  }
  // How often the race was really run; it depends on the machine, so it is reported, not checked.
  RecordProperty("mixed_rounds", mixedRounds);
  std::printf("[          ] %d of %d rounds raced the flush\n", mixedRounds, kRounds);
}

// The same race through the local services, which write analytics.jsonl and hand the event-log
// lines to the main thread: the file and the event log both hold every event once, in order.
TEST(FirebaseManagerStress, LocalServicesKeepFileAndEventLogInOrder) {
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "recess_stress_local";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Engine e(engine::EngineSettings{.dataDir = dir.string()});
  std::vector<std::string> logged;  // the `analytics` events, as {"name", "params"} dumps
  e.events().AddObserver([&](const engine::Json& event) {
    if (event["kind"] != "analytics") return;
    engine::Json line = {{"name", event["name"]}, {"params", event["params"]}};
    logged.push_back(line.dump());
  });

  constexpr int kLocalRounds = 60;
  constexpr int kLocalEvents = 30;
  std::vector<std::string> expected;
  for (int round = 0; round < kLocalRounds; ++round) {
    engine::GameObject* object = e.CreateObject("Firebase");
    auto* manager = object->AddComponent<FirebaseManager>();
    manager->waitForLocalServices = false;  // the check now races the sends below
    e.RunFrame(1.0 / 60, {});
    for (int i = 0; i < kLocalEvents; ++i) {
      int number = round * 1000 + i;
      SendNumbered(*manager, number);
      SentEvent want = ExpectedNumbered(number);
      engine::Json line = {{"name", want.name}, {"params", engine::Json::object()}};
      for (const sdk::AnalyticsParameter& p : want.params) line["params"][p.name] = p.value;
      expected.push_back(line.dump());
    }
    e.Destroy(object);  // waits for the workers, then hands over what they left
    e.RunFrame(1.0 / 60, {});
  }
  std::ifstream file(dir / sdk::LocalAnalyticsService::kFileName);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(logged, expected);
}

}  // namespace

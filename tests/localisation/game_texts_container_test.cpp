/*
 * Runs the text table through its container inside an engine, with the shipped asset, with none
 * and with a damaged one on disk, and calls BuildTable directly with text held in memory. The
 * container loads its table while AddComponent runs, so an ErrorCollector has to be listening to
 * the engine's events before that call. Each test then sets the collected errors against what the
 * table still answers.
 */
#include <nlohmann/json.hpp>

#include "localisation/game_texts_container.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "localisation/text_codes.h"

namespace {

using Texts::LanguageCode;

// Collects the text of every `error` event.
class ErrorCollector {
 public:
  // Turns off echoErrors for this engine, as the errors are expected here. The observer captures
  // this, so it must be removed before the collector is gone.
  explicit ErrorCollector(engine::Engine& e) : engine_(e) {
    engine_.events().echoErrors = false;
    handle_ = engine_.events().AddObserver([this](const engine::Json& event) {
      if (event["kind"] == "error") errors.push_back(event["text"].get<std::string>());
    });
  }
  // Needs the engine alive. The tests declare the collector after the engine, so it is destroyed
  // first.
  ~ErrorCollector() { engine_.events().RemoveObserver(handle_); }
  std::vector<std::string> errors;

 private:
  engine::Engine& engine_;
  int handle_ = 0;
};

TEST(GameTextsContainer, LoadsTheShippedTableWhenCreated) {
  engine::Engine e;
  ErrorCollector collector(e);
  auto* container = e.CreateObject("GameManager")->AddComponent<GameTextsContainer>();
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(collector.errors.empty()) << collector.errors.front();
  EXPECT_EQ(container->texts_.GetText(LanguageCode::ES, text_codes::kEasy), "Fácil");
  EXPECT_EQ(container->texts_.GetText(LanguageCode::EN, text_codes::kHard), "Hard");
}

TEST(GameTextsContainer, MissingAssetStartsWithFallBacksAndOneError) {
  std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "recess_no_assets";
  // The folder exists but holds no text/Texts.csv. An existing folder from an earlier run is no
  // error.
  std::filesystem::create_directories(empty);
  engine::Engine e(engine::EngineSettings{.assetDir = empty.string()});
  ErrorCollector collector(e);
  auto* container = e.CreateObject("GameManager")->AddComponent<GameTextsContainer>();
  ASSERT_EQ(collector.errors.size(), 1u);
  EXPECT_NE(collector.errors[0].find("'Texts'"), std::string::npos);
  EXPECT_EQ(container->texts_.GetText(LanguageCode::EN, text_codes::kEasy), "easy Key Not Found");
  // A frame must still run after the failed load.
  e.RunFrame(1.0 / 60, {});
}

// A damaged asset on disk: the game still starts, with what the table could keep, the fall-backs
// for the rest, and an `error` event naming the bad line.
TEST(GameTextsContainer, MalformedAssetOnDiskStartsWithFallBacksAndNamesTheLine) {
  std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "recess_bad_texts";
  std::filesystem::create_directories(root / "text");
  std::ofstream(root / "text" / "Texts.csv", std::ios::binary)
      << "Code,EN,ES\r\neasy,Easy,Fácil\r\nhard,\"Hard,Difícil\r\n";
  engine::Engine e(engine::EngineSettings{.assetDir = root.string()});
  ErrorCollector collector(e);
  auto* container = e.CreateObject("GameManager")->AddComponent<GameTextsContainer>();
  ASSERT_FALSE(collector.errors.empty());
  EXPECT_NE(collector.errors[0].find("Texts line 3"), std::string::npos) << collector.errors[0];
  EXPECT_EQ(container->texts_.GetText(LanguageCode::ES, text_codes::kEasy), "Fácil");
  EXPECT_EQ(container->texts_.GetText(LanguageCode::EN, text_codes::kMedium),
            "medium Key Not Found");
  e.RunFrame(1.0 / 60, {});
}

TEST(GameTextsContainer, ReportsEveryProblemOfAMalformedAsset) {
  engine::Engine e;
  ErrorCollector collector(e);
  Texts::Texts table =
      GameTextsContainer::BuildTable(e, std::string("Code,EN,XX\nk,Hi,Yo\nk,Again\n"));
  ASSERT_EQ(collector.errors.size(), 2u);
  EXPECT_NE(collector.errors[0].find("Texts line 1"), std::string::npos);
  EXPECT_NE(collector.errors[1].find("Texts line 3"), std::string::npos);
  EXPECT_EQ(table.GetText(LanguageCode::EN, "k"), "Hi");
}

TEST(GameTextsContainer, SummarisesProblemsBeyondTheListedOnes) {
  engine::Engine e;
  ErrorCollector collector(e);
  std::string asset = "Code,EN\nk,First\n";
  // Each added line repeats the code k and is one problem, 60 in all.
  for (int i = 0; i < 60; ++i) asset += "k,Again\n";
  GameTextsContainer::BuildTable(e, asset);
  // The listed problems come first, then one closing event for the rest. With "10 more" out of 60,
  // the list holds 50 and the total is 51 events.
  ASSERT_EQ(collector.errors.size(), Texts::Texts::kMaxProblemLines + 1);
  EXPECT_NE(collector.errors.back().find("10 more problems"), std::string::npos);
}

TEST(GameTextsContainer, MissingAssetTextGivesAnEmptyTable) {
  engine::Engine e;
  ErrorCollector collector(e);
  // The loader reports the missing asset; the table adds no second error for it.
  Texts::Texts table = GameTextsContainer::BuildTable(e, std::nullopt);
  EXPECT_TRUE(collector.errors.empty());
  EXPECT_EQ(table.GetText(LanguageCode::ES, "k"), "k Key Not Found");
}

}  // namespace

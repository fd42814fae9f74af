// A player who never touches the screen loses every match to the CPU, at every difficulty, well
// inside two minutes of play: no match against the CPU can stall or be won by standing still.
// One row per game, a few seeds each; the balance tools play 200 seeds per difficulty.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "session/game.h"
#include "session/game_catalogue.h"
#include "support/match_fixture.h"

namespace {

/// Seconds of play (from the end of the countdown) within which the CPU must have won.
constexpr double kLimitSeconds = 120.0;

struct IdleCase {
  Game::game game;
  const char* difficulty;
  std::vector<uint64_t> seeds;
};

void PrintTo(const IdleCase& c, std::ostream* os) {
  *os << GameName(c.game) << " " << c.difficulty;
}

std::vector<IdleCase> Cases() {
  // Add a game's row here when it joins the catalogue.
  const std::vector<std::pair<Game::game, std::vector<uint64_t>>> games = {
      {Game::game::GreenRedLight, {1, 7, 42}}, {Game::game::TugWar, {1, 7, 42}},
      {Game::game::JumpRope, {1, 7, 42}},      {Game::game::CapRace, {1, 7, 42}},
      {Game::game::SpinBattle, {1, 2, 3}},     {Game::game::Tag, {1, 2, 3}},
  };
  std::vector<IdleCase> out;
  for (const auto& [game, seeds] : games) {
    for (const char* difficulty : {"facil", "normal", "dificil"})
      out.push_back({game, difficulty, seeds});
  }
  return out;
}

class IdlePlayer : public testing_support::MatchFixture,
                   public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdlePlayer, LosesEveryMatchToTheCpuWellInsideTwoMinutes) {
  const IdleCase& c = GetParam();
  for (uint64_t seed : c.seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    BootScene(c.game, "solo", c.difficulty, seed);
    if (HasFatalFailure()) return;
    std::optional<double> startedAt;
    std::optional<nlohmann::json> result;
    // The countdown and a little over the limit, in frames.
    const int maxFrames = static_cast<int>((kLimitSeconds + 15.0) * 60.0);
    size_t seen = 0;
    for (int frame = 0; frame < maxFrames && !result; ++frame) {
      e->RunFrame(1.0 / 60.0, {});
      const Game* game = e->FindObjectOfType<Game>();
      if (!startedAt && game && game->iniciado) startedAt = e->time().time();
      for (; seen < recorder->events.size() && !result; ++seen) {
        if (recorder->events[seen]["kind"] == "result") result = recorder->events[seen];
      }
    }
    ASSERT_TRUE(startedAt.has_value()) << "the countdown never ended";
    ASSERT_TRUE(result.has_value()) << "no result within " << kLimitSeconds << " s of play";
    EXPECT_EQ((*result)["winner"], 2) << "the idle player did not lose";
    EXPECT_LT((*result)["gt"].get<double>() - *startedAt, kLimitSeconds);
    TearDown();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, IdlePlayer, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<IdleCase>& param) {
                           return std::string(GameName(param.param.game)) + "_" +
                                  param.param.difficulty;
                         });

}  // namespace

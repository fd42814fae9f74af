// A player who never touches the screen loses every match to the CPU, at every difficulty, well
// inside two minutes of play: on the real scenes, headless, over a few seeds. A game joins the
// table below with its catalogue entry; the balance tools play the same idle rows over 200 seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "session/game.h"
#include "session/game_catalogue.h"
#include "support/match_fixture.h"

namespace {

struct IdleCase {
  Game::game game;
  const char* difficulty;
};

void PrintTo(const IdleCase& c, std::ostream* os) {
  *os << GameInfoOf(c.game).name << " " << c.difficulty;
}

/// Seconds of play within which the CPU must have won.
constexpr double kLimitSeconds = 120.0;
constexpr uint64_t kSeeds[] = {1, 2, 3};

std::vector<IdleCase> Cases() {
  std::vector<IdleCase> cases;
  for (Game::game g : {Game::game::SpinBattle, Game::game::Tag})
    for (const char* d : {"facil", "normal", "dificil"}) cases.push_back({g, d});
  return cases;
}

class IdlePlayerTest : public testing_support::MatchFixture,
                       public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdlePlayerTest, TheCpuWinsEveryMatchWellInsideTwoMinutes) {
  const IdleCase c = GetParam();
  for (const uint64_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    BootScene(c.game, "solo", c.difficulty, seed);
    if (HasFatalFailure()) return;
    const Game* game = e->FindObjectOfType<Game>();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 60 * 15 && !game->iniciado; ++i) e->RunFrame(1.0 / 60.0, {});
    ASSERT_TRUE(game->iniciado) << "the countdown never finished";
    const double startedAt = e->time().time();
    while (recorder->OfKind("result").empty() &&
           e->time().time() - startedAt < kLimitSeconds + 1.0) {
      e->RunFrame(1.0 / 60.0, {});
    }
    const auto results = recorder->OfKind("result");
    ASSERT_EQ(results.size(), 1u) << "no result after " << kLimitSeconds << " s of play";
    EXPECT_EQ(results[0]["winner"], 2) << "the idle player won";
    EXPECT_LT(results[0]["gt"].get<double>() - startedAt, kLimitSeconds);
    TearDown();
  }
}

INSTANTIATE_TEST_SUITE_P(Games, IdlePlayerTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param) {
                           return std::string(GameInfoOf(param.param.game).name) + "_" +
                                  param.param.difficulty;
                         });

}  // namespace

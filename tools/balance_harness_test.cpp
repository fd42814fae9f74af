// The balance harness's own promises: a player's random stream depends on its seed alone, and
// streams of nearby seeds are unrelated (two scripted players seeded s and s+1 must not make the
// same mistakes a draw apart).
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "balance_harness.h"

namespace {

// Each call builds its own generator, so the result is the first `n` uniform draws of that seed's
// stream and two calls share no state.
std::vector<double> Draws(uint64_t seed, int n) {
  balance::PlayerRandom r(seed);
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Uniform());
  return out;
}

TEST(PlayerRandom, TheSameSeedGivesTheSameStream) {
  EXPECT_EQ(Draws(7, 50), Draws(7, 50));
}

TEST(PlayerRandom, NearbySeedsShareNoDraws) {
  for (uint64_t seed : {0ull, 1ull, 7ull, 199ull, 1000000ull}) {
    const std::vector<double> a = Draws(seed, 64);
    for (uint64_t other : {seed + 1, seed + 2, seed * 2 + 1}) {
      const std::vector<double> b = Draws(other, 64);
      // Looks for each draw anywhere in the other stream, not just at the same index: two streams
      // equal but shifted by one draw would differ at every index and still be caught here.
      const std::set<double> inA(a.begin(), a.end());
      for (double x : b)
        EXPECT_EQ(inA.count(x), 0u) << "seeds " << seed << " and " << other << " overlap";
    }
  }
}

TEST(PlayerRandom, UniformStaysInItsRangeAndNormalCentresOnItsMean) {
  balance::PlayerRandom r(3);
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const double u = r.Uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += r.Normal(0.25, 0.05);
  }
  // The mean of 20000 draws with sd 0.05 has a standard error of about 0.05 / 141 = 0.00035, so
  // 0.005 leaves wide room, and the fixed seed makes the outcome repeatable.
  EXPECT_NEAR(sum / 20000.0, 0.25, 0.005);
}

}  // namespace

namespace {

TEST(People, AreTheFirstTimerTheCasualAndTheSkilledInThatOrderEachBetterThanTheLast) {
  const std::vector<balance::Person>& p = balance::People();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].name, "first-timer");
  EXPECT_EQ(p[1].name, "casual");
  EXPECT_EQ(p[2].name, "skilled");
  // Strict comparisons, so two equal people fail too; a higher value is better for the tapping
  // rate alone.
  for (size_t i = 1; i < p.size(); ++i) {
    EXPECT_LT(p[i].reactionSeconds, p[i - 1].reactionSeconds);
    EXPECT_LT(p[i].timingSdSeconds, p[i - 1].timingSdSeconds);
    EXPECT_GT(p[i].tapsPerSecond, p[i - 1].tapsPerSecond);
    EXPECT_LT(p[i].aimSdDegrees, p[i - 1].aimSdDegrees);
  }
}

std::optional<balance::PeopleOptions> Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "tool");
  std::vector<char*> argv;
  // The pointers are taken only after "tool" fills the program-name slot, since that insert can
  // move the strings; `args` is a by-value copy that outlives the parse.
  for (std::string& a : args) argv.push_back(a.data());
  return balance::ParsePeopleOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(ParsePeopleOptions, TakesMatchesSeedAndJobsInAnyOrderAndRefusesBadOnes) {
  const auto defaults = Parse({});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->run.matches, 200);
  EXPECT_EQ(defaults->run.seed, 1u);
  EXPECT_EQ(defaults->jobs, 4);
  const auto given = Parse({"--jobs", "2", "--matches", "5", "--seed", "9"});
  ASSERT_TRUE(given);
  EXPECT_EQ(given->run.matches, 5);
  EXPECT_EQ(given->run.seed, 9u);
  EXPECT_EQ(given->jobs, 2);
  // In turn: a count below one, a non-number, a missing value, zero matches and an unknown option.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--jobs", "0"}, {"--jobs", "x"}, {"--jobs"}, {"--matches", "0"}, {"--what"}}) {
    EXPECT_FALSE(Parse(bad)) << bad[0];
  }
}

}  // namespace

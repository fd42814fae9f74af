// The balance harness's own promises: a player's random stream depends on its seed alone, and
// streams of nearby seeds are unrelated (two scripted players seeded s and s+1 must not make the
// same mistakes a draw apart).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "balance_harness.h"

namespace {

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
  EXPECT_NEAR(sum / 20000.0, 0.25, 0.005);
}

}  // namespace

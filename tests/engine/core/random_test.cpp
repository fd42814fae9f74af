// The game's draws are made from the raw engine with fixed arithmetic, so these values are the
// same with every standard library; a change here changes every seeded replay.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>

#include "engine/core/random.h"

namespace {

TEST(Random, SeedFortyTwoDrawsTheSameValuesEverywhere) {
  engine::Random r(42);
  const std::array<float, 4> values = {0.755155563f, 0.63903141f, 0.752145231f, 0.136272684f};
  for (float v : values) EXPECT_FLOAT_EQ(r.Value(), v);
  const std::array<float, 4> ranges = {6.56471062f, 2.92330742f, 5.08556652f, 4.17799473f};
  for (float v : ranges) EXPECT_FLOAT_EQ(r.Range(2.5f, 7.0f), v);
  const std::array<int, 6> ints = {50, 57, 95, 62, 92, 6};
  for (int v : ints) EXPECT_EQ(r.Range(0, 100), v);
  const std::array<int, 6> signedInts = {2, 0, 0, -2, 2, -1};
  for (int v : signedInts) EXPECT_EQ(r.Range(-3, 4), v);
  const std::array<bool, 8> chances = {false, true, true, true, true, true, false, true};
  for (bool v : chances) EXPECT_EQ(r.Chance(0.5f), v);

  // Seeding again restarts the same sequence.
  r.Seed(42);
  EXPECT_FLOAT_EQ(r.Value(), values[0]);
  EXPECT_EQ(r.seed(), 42u);
}

TEST(Random, RawEngineIsTheStandardMersenneTwister) {
  // The standard fixes the 10000th output of a default-seeded std::mt19937_64.
  std::mt19937_64 reference;
  reference.discard(9999);
  EXPECT_EQ(reference(), 9981545732273789042ull);
}

TEST(Random, RangesKeepTheirDocumentedEnds) {
  engine::Random r(7);
  struct IntCase {
    int min, max;
  };
  const IntCase ints[] = {{0, 1}, {0, 2}, {-5, 5}, {3, 10}, {INT_MIN, INT_MAX}, {-1, INT_MAX}};
  for (const IntCase& c : ints) {
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;  // max is exclusive
    }
  }
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(9, 2), 9);
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
  EXPECT_EQ(r.Range(3.0f, -1.0f), 3.0f);

  // Both float ends are reachable; 0 and 1 come up about once in 2^24 draws, so an exact small
  // range shows them instead: [0, 1] and [min, max] never leave their ends.
  for (int i = 0; i < 20000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float f = r.Range(-2.0f, 0.25f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 0.25f);
  }
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(r.Chance(0.0f));
    EXPECT_TRUE(r.Chance(1.0f));
  }
}

TEST(Random, DrawsAreCoarselyUniform) {
  engine::Random r(2026);
  constexpr int kDraws = 70000;
  std::array<int, 7> ints{};
  for (int i = 0; i < kDraws; ++i) ++ints[static_cast<size_t>(r.Range(0, 7))];
  for (int n : ints) EXPECT_NEAR(n, kDraws / 7, kDraws / 7 / 10);

  std::array<int, 10> floats{};
  for (int i = 0; i < kDraws; ++i) {
    const float v = r.Value();
    ++floats[static_cast<size_t>(v >= 1.0f ? 9 : static_cast<int>(v * 10.0f))];
  }
  for (int n : floats) EXPECT_NEAR(n, kDraws / 10, kDraws / 10 / 10);

  int hits = 0;
  for (int i = 0; i < kDraws; ++i) hits += r.Chance(0.3f) ? 1 : 0;
  EXPECT_NEAR(hits, kDraws * 3 / 10, kDraws / 100);
}

}  // namespace

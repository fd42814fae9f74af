// The one seedable random source of the game. The draws are made here from the raw 64-bit
// Mersenne Twister output with fixed arithmetic, never through the standard library's
// distributions (their algorithms differ between standard libraries), so a seed replays the same
// game on every platform.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed), seed_(seed) {}

  void Seed(uint64_t seed) {
    gen_.seed(seed);
    seed_ = seed;
  }
  uint64_t seed() const { return seed_; }
  /// Uniform float in [0, 1], both ends included: one of the 2^24 steps k / (2^24 - 1).
  float Value() { return static_cast<float>(static_cast<double>(Top24()) / kTop24Max); }
  /// Uniform float in [min, max] (inclusive, like a game engine's float range); max <= min
  /// returns min.
  float Range(float min, float max) {
    if (max <= min) return min;
    const double t = static_cast<double>(Top24()) / kTop24Max;
    const float v =
        static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
    return v < min ? min : (v > max ? max : v);
  }
  /// Uniform int in [min, max) — max exclusive, as list indices want; max <= min returns min.
  int Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejects the low raw values that would make some results one draw likelier than others.
    const uint64_t reject = (0 - span) % span;
    uint64_t r = gen_();
    while (r < reject) r = gen_();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
  }
  /// True with probability p: never for p <= 0, always for p >= 1.
  bool Chance(float p) {
    return static_cast<double>(Top24()) < static_cast<double>(p) * kTop24Count;
  }

 private:
  static constexpr double kTop24Count = 16777216.0;  // 2^24 steps: a float's full precision
  static constexpr double kTop24Max = kTop24Count - 1.0;
  uint64_t Top24() { return gen_() >> 40; }

  std::mt19937_64 gen_;
  uint64_t seed_;
};

}  // namespace engine

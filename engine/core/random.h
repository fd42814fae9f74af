// The one seedable random source of the game.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed), seed_(seed) {}

  void Seed(uint64_t seed) { gen_.seed(seed); seed_ = seed; }
  uint64_t seed() const { return seed_; }
  /// Uniform float in [0, 1].
  float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }
  /// Uniform float in [min, max] (inclusive, like a game engine's float range).
  float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(gen_);
  }
  /// Uniform int in [min, max) — max exclusive, as list indices want; max <= min returns min.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
  }
  /// True with probability p.
  bool Chance(float p) { return Value() < p; }

 private:
  std::mt19937_64 gen_;
  uint64_t seed_;
};

}  // namespace engine

// Easing curves for animation tracks: how a value travels between two keyframes.
#pragma once

namespace engine {

enum class Ease {
  kLinear,   // constant speed
  kIn,       // starts slow, ends fast (quadratic)
  kOut,      // starts fast, ends slow (quadratic)
  kInOut,    // slow at both ends (quadratic)
  kOutBack,  // overshoots the target by about 10% and settles back (a "pop")
  kStep,     // holds the earlier key's value until the next key's time
};

/// Eased progress for linear progress `t` in 0..1 (clamped). kOutBack exceeds 1 in between;
/// every curve maps 0 to 0 and 1 to 1.
float ApplyEase(Ease ease, float t);

}  // namespace engine

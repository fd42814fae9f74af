// Anything whose opacity an animator may fade: canvas groups, images, labels, sprites.
#pragma once

namespace engine {

class AlphaControl {
 public:
  virtual ~AlphaControl() = default;
  /// Opacity in 0..1.
  virtual float alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine

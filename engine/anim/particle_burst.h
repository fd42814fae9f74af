// A burst of simple particles (sparks, puffs, stars, confetti) simulated in world space: once
// emitted, particles do not follow the object. Restarting an effect by hiding and showing its
// object plays a fresh burst (playOnEnable). Storage is reserved up front: after the first burst
// no frame allocates.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/drawable.h"

namespace engine {

enum class ParticleShape {
  kCircle,
  kSquare,    // turns with its spin
  kStar,      // five-pointed, turns with its spin
  kConfetti,  // a rectangle half as tall as wide that spins and flutters
};

/// A closed range [min, max]; each particle draws its own value from it.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

struct ParticleSettings {
  /// Particles emitted by Play().
  int burstCount = 20;
  /// Most particles alive at once; emits beyond it are dropped.
  int maxParticles = 200;
  /// Seconds each particle lives.
  FloatRange lifetime{0.5f, 1.0f};
  /// Start speed, world units per second.
  FloatRange speed{1.0f, 3.0f};
  /// Centre of the emission cone, degrees counter-clockwise from +x, relative to the object's
  /// world rotation.
  float direction = 90.0f;
  /// Full width of the cone, degrees (360 = every direction).
  float spread = 360.0f;
  /// Particles start within this distance of the object's position, world units.
  float emitRadius = 0.0f;
  /// Size (diameter or width), world units, at birth and at death.
  float startSize = 0.2f;
  float endSize = 0.0f;
  /// Colour at birth and at death, blended over each particle's life (fade with endColor.a).
  Color startColor = colors::kWhite;
  Color endColor = colors::kWhite.WithAlpha(0.0f);
  /// When not empty, each particle also takes one of these colours (confetti).
  std::vector<Color> palette;
  /// Acceleration, world units per second squared (y up).
  Vec2 gravity{0.0f, 0.0f};
  /// Velocity lost per second, as a fraction (0 = none).
  float drag = 0.0f;
  ParticleShape shape = ParticleShape::kCircle;
  /// Spin, degrees per second, for squares, stars and confetti.
  FloatRange spin{-360.0f, 360.0f};
  /// Play() whenever the object is shown or the component enabled (on its next update).
  bool playOnEnable = true;
  /// Simulate on real time, so the effect moves while the time scale is 0.
  bool realTime = false;
};

class ParticleBurst : public Drawable {
 public:
  explicit ParticleBurst(ParticleSettings settings = {});

  /// Read when emitting and simulating; changing it affects later particles. A larger
  /// maxParticles allocates once on the next emit.
  ParticleSettings settings;

  /// Emits `count` particles now at the object's world position (fewer if the cap is reached).
  void Emit(int count);
  /// Emits settings.burstCount particles.
  void Play();
  /// Removes every particle.
  void Clear();
  int aliveCount() const { return static_cast<int>(particles_.size()); }

  struct Particle {
    Vec2 position;   // world units
    Vec2 velocity;   // world units per second
    float age;       // seconds lived
    float lifetime;  // seconds; the particle dies when age reaches it
    float rotation;  // degrees
    float spin;      // degrees per second
    Color tint;      // palette colour (white without a palette)
  };
  /// The live particles, in no particular order.
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void Draw(Painter& painter) override;

 private:
  void Simulate(float dt);

  std::vector<Particle> particles_;
  Random random_;
  bool playPending_ = false;
};

}  // namespace engine

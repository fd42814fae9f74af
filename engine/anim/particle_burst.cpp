#include "engine/anim/particle_burst.h"

#include <array>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/painter.h"

namespace engine {
namespace {
// Corners of a rectangle of half-extents `half`, turned by `degrees`, around `c`.
std::array<Vec2, 4> Box(Vec2 c, Vec2 half, float degrees) {
  Vec2 ax = Vec2{half.x, 0.0f}.Rotated(degrees);
  Vec2 ay = Vec2{0.0f, half.y}.Rotated(degrees);
  return {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
}

void DrawStar(Painter& painter, Vec2 c, float radius, float degrees, Color color) {
  constexpr int kPoints = 5;
  constexpr float kInner = 0.45f;  // inner radius as a fraction of the outer one
  std::array<Vec2, kPoints * 2> rim;
  for (int i = 0; i < kPoints * 2; ++i) {
    float r = (i % 2 == 0) ? radius : radius * kInner;
    rim[static_cast<size_t>(i)] =
        c + Vec2{0.0f, r}.Rotated(degrees + 36.0f * static_cast<float>(i));
  }
  // A star is not convex: a fan of triangles around its centre.
  std::array<Vec2, kPoints * 2 * 3> tris;
  std::array<Color, kPoints * 2 * 3> cols;
  for (size_t i = 0; i < rim.size(); ++i) {
    tris[i * 3] = c;
    tris[i * 3 + 1] = rim[i];
    tris[i * 3 + 2] = rim[(i + 1) % rim.size()];
  }
  cols.fill(color);
  painter.FillTriangles(tris, cols);
}
}  // namespace

ParticleBurst::ParticleBurst(ParticleSettings s) : settings(std::move(s)) {
  particles_.reserve(static_cast<size_t>(std::max(0, settings.maxParticles)));
}

void ParticleBurst::Awake() {
  // One draw from the game's random source; the effect's own draws then leave it untouched,
  // so cosmetic bursts never change what the game rolls next.
  random_.Seed(static_cast<uint64_t>(engine().random().Range(0, 1 << 30)) + 1);
}

void ParticleBurst::OnEnable() {
  if (settings.playOnEnable) playPending_ = true;
}

void ParticleBurst::OnDisable() {
  playPending_ = false;
  Clear();
}

void ParticleBurst::Clear() {
  particles_.clear();
}

void ParticleBurst::Play() {
  Emit(settings.burstCount);
}

void ParticleBurst::Emit(int count) {
  const int cap = std::max(0, settings.maxParticles);
  if (particles_.capacity() < static_cast<size_t>(cap))
    particles_.reserve(static_cast<size_t>(cap));
  const Vec2 origin = transform().position();
  const float facing = transform().rotation() + settings.direction;
  for (int i = 0; i < count && aliveCount() < cap; ++i) {
    float angle = facing + random_.Range(-0.5f, 0.5f) * settings.spread;
    Vec2 dir = Vec2{1.0f, 0.0f}.Rotated(angle);
    Vec2 offset = settings.emitRadius > 0.0f
                      ? Vec2{settings.emitRadius * std::sqrt(random_.Value()), 0.0f}.Rotated(
                            random_.Range(0.0f, 360.0f))
                      : Vec2{};
    Color tint = colors::kWhite;
    if (!settings.palette.empty()) {
      tint = settings.palette[static_cast<size_t>(
          random_.Range(0, static_cast<int>(settings.palette.size())))];
    }
    Particle p{};
    p.position = origin + offset;
    p.velocity = dir * random_.Range(settings.speed.min, settings.speed.max);
    p.age = 0.0f;
    p.lifetime = std::max(1e-3f, random_.Range(settings.lifetime.min, settings.lifetime.max));
    p.rotation = random_.Range(0.0f, 360.0f);
    p.spin = random_.Range(settings.spin.min, settings.spin.max);
    p.tint = tint;
    particles_.push_back(p);
  }
}

void ParticleBurst::Update() {
  if (playPending_) {
    playPending_ = false;
    Play();
  }
  const Time& clock = engine().time();
  Simulate(settings.realTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

void ParticleBurst::LateUpdate() {
  // Shown during this frame's updates or routines: burst before the frame is drawn.
  if (!playPending_) return;
  playPending_ = false;
  Play();
}

void ParticleBurst::Simulate(float dt) {
  if (dt <= 0.0f) return;
  const float keep = 1.0f / (1.0f + std::max(0.0f, settings.drag) * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Order does not matter: swap with the last and drop it, no shifting.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + settings.gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
}

void ParticleBurst::Draw(Painter& painter) {
  for (const Particle& p : particles_) {
    float t = p.age / p.lifetime;
    float size = Lerp(settings.startSize, settings.endSize, t);
    if (size <= 0.0f) continue;
    Color c = Color::Lerp(settings.startColor, settings.endColor, t) * p.tint;
    if (c.a <= 0.0f) continue;
    switch (settings.shape) {
      case ParticleShape::kCircle:
        painter.FillCircle(p.position, size * 0.5f, c);
        break;
      case ParticleShape::kSquare: {
        auto quad = Box(p.position, {size * 0.5f, size * 0.5f}, p.rotation);
        painter.FillConvex(quad, c);
        break;
      }
      case ParticleShape::kConfetti: {
        // Fluttering: the strip's height swings as if it turned about its long axis.
        float flutter = 0.25f + 0.75f * std::fabs(std::cos(p.rotation * kDegToRad * 0.5f));
        auto quad = Box(p.position, {size * 0.5f, size * 0.25f * flutter}, p.rotation);
        painter.FillConvex(quad, c);
        break;
      }
      case ParticleShape::kStar:
        DrawStar(painter, p.position, size * 0.5f, p.rotation, c);
        break;
    }
  }
}

}  // namespace engine

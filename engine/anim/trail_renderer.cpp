/*
 * Records an object's recent positions in a ring buffer and turns them into a coloured triangle
 * ribbon. LateUpdate expires old points and adds at most one per call; Draw rebuilds the whole
 * strip through BuildStrip, which expires again and puts the object's current position in front.
 * The ring runs oldest first, the spine newest first.
 */
#include "engine/anim/trail_renderer.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/render/painter.h"

namespace engine {

TrailRenderer::TrailRenderer(TrailSettings s)
    : settings(std::move(s)), capacity_(std::max(2, settings.maxPoints)) {
  ring_.resize(static_cast<size_t>(capacity_));
  // The spine holds every point plus the object's own position.
  spine_.reserve(static_cast<size_t>(capacity_) + 1);
  ages_.reserve(static_cast<size_t>(capacity_) + 1);
  // capacity_ + 1 spine points give at most capacity_ segments, each drawn as two triangles of
  // three vertices.
  vertices_.reserve(static_cast<size_t>(capacity_) * 6);
  colors_.reserve(static_cast<size_t>(capacity_) * 6);
}

double TrailRenderer::Now() const {
  const Time& clock = engine().time();
  return settings.realTime ? clock.realtimeSinceStartup() : clock.time();
}

void TrailRenderer::Clear() {
  head_ = 0;
  count_ = 0;
  vertices_.clear();
  colors_.clear();
}

Vec2 TrailRenderer::point(int i) const {
  assert(i >= 0 && i < count_ && "TrailRenderer::point needs an index below pointCount().");
  return At(i).position;
}

void TrailRenderer::OnEnable() {
  Clear();
}

void TrailRenderer::DropExpired(double now) {
  // Points are appended in clock order, so the scan stops at the first one young enough.
  while (count_ > 0 && now - At(0).born > settings.time) {
    head_ = (head_ + 1) % capacity_;
    --count_;
  }
}

void TrailRenderer::LateUpdate() {
  // After the updates and routines: the object has made this frame's move.
  const double now = Now();
  DropExpired(now);
  if (!emitting) return;
  const Vec2 here = transform().position();
  if (count_ > 0 && Vec2::Distance(At(count_ - 1).position, here) < settings.minVertexDistance) {
    return;
  }
  // Full ring: advancing head_ frees the oldest slot for the write below. With capacity 4 and
  // head_ 3, head_ becomes 0, count_ 3, and the new point lands in slot 3.
  if (count_ == capacity_) {
    head_ = (head_ + 1) % capacity_;
    --count_;
  }
  ring_[static_cast<size_t>((head_ + count_) % capacity_)] = {here, now};
  ++count_;
}

void TrailRenderer::BuildStrip() {
  vertices_.clear();
  colors_.clear();
  spine_.clear();
  ages_.clear();
  const double now = Now();
  DropExpired(now);
  // Keeps the age division below defined when settings.time is 0.
  const float life = std::max(1e-4f, settings.time);
  if (emitting && isActiveAndEnabled()) {
    spine_.push_back(transform().position());
    ages_.push_back(0.0f);
  }
  for (int i = count_ - 1; i >= 0; --i) {
    const Point& p = At(i);
    // A repeated position would add a segment of no length, which has no direction to build a
    // normal from.
    if (!spine_.empty() && Vec2::Distance(spine_.back(), p.position) < 1e-5f) continue;
    spine_.push_back(p.position);
    ages_.push_back(Clamp01(static_cast<float>(now - p.born) / life));
  }
  const size_t n = spine_.size();
  if (n < 2) return;

  // Left and right edge of the ribbon at each spine point, across the mean direction there.
  auto edge = [&](size_t i, Vec2& left, Vec2& right, Color& color) {
    // Inner points use both neighbours; the clamped indices leave the two ends with their single
    // segment.
    Vec2 dir = spine_[std::min(i + 1, n - 1)] - spine_[i > 0 ? i - 1 : 0];
    Vec2 normal = Vec2{-dir.y, dir.x}.Normalized();
    float half = 0.5f * Lerp(settings.startWidth, settings.endWidth, ages_[i]);
    left = spine_[i] + normal * half;
    right = spine_[i] - normal * half;
    color = Color::Lerp(settings.startColor, settings.endColor, ages_[i]);
  };
  Vec2 l0, r0, l1, r1;
  Color c0, c1;
  edge(0, l0, r0, c0);
  for (size_t i = 1; i < n; ++i) {
    edge(i, l1, r1, c1);
    vertices_.insert(vertices_.end(), {l0, r0, l1, r0, r1, l1});
    colors_.insert(colors_.end(), {c0, c0, c1, c0, c1, c1});
    // The next segment starts from this same edge, so the ribbon has no gaps at its joints.
    l0 = l1;
    r0 = r1;
    c0 = c1;
  }
}

void TrailRenderer::Draw(Painter& painter) {
  BuildStrip();
  if (!vertices_.empty()) painter.FillTriangles(vertices_, colors_);
}

}  // namespace engine

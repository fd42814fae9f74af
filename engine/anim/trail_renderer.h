// A fading ribbon behind a moving object (a speed trail). Each frame, after the updates, the
// object's world position is recorded once it has moved minVertexDistance from the last point;
// points expire `time` seconds after they were recorded. The ribbon runs from the object
// (startWidth, startColor) to the oldest point (endWidth, endColor), blended by each point's
// age, so the tail thins and fades as it expires. Showing the object starts a fresh trail.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace engine {

struct TrailSettings {
  /// Seconds a point lives (game time, or real time with `realTime`).
  float time = 0.5f;
  /// World distance the object must move before a new point is recorded.
  float minVertexDistance = 0.05f;
  /// Ribbon width at the object and at the tail, world units.
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor = colors::kWhite;
  Color endColor = colors::kWhite.WithAlpha(0.0f);
  /// Most points kept; the oldest is dropped when a new one does not fit. Fixed at creation.
  int maxPoints = 256;
  bool realTime = false;
};

class TrailRenderer : public Drawable {
 public:
  explicit TrailRenderer(TrailSettings settings = {});

  /// `maxPoints` is read once, at construction; the rest whenever used.
  TrailSettings settings;
  /// While false no points are added; the existing ones still expire.
  bool emitting = true;

  /// Forgets every point (after a teleport, say).
  void Clear();
  /// Recorded points still alive, oldest first (the object's current position is not one).
  int pointCount() const { return count_; }
  Vec2 point(int i) const;

  /// Builds the ribbon for the current clock: vertices (3 per triangle) and their colours,
  /// valid until the next call. Draw calls it; tests read it.
  void BuildStrip();
  const std::vector<Vec2>& stripVertices() const { return vertices_; }
  const std::vector<Color>& stripColors() const { return colors_; }

  void OnEnable() override;
  void LateUpdate() override;
  void Draw(Painter& painter) override;

 private:
  struct Point {
    Vec2 position;
    double born;  // clock time when recorded
  };
  double Now() const;
  void DropExpired(double now);
  const Point& At(int i) const { return ring_[static_cast<size_t>((head_ + i) % capacity_)]; }

  int capacity_;
  std::vector<Point> ring_;  // fixed size; points [head_, head_ + count_) modulo capacity_
  int head_ = 0;
  int count_ = 0;
  std::vector<Vec2> spine_;  // scratch: points of the ribbon, newest first
  std::vector<float> ages_;  // scratch: their ages as a fraction of `time`
  std::vector<Vec2> vertices_;
  std::vector<Color> colors_;
};

}  // namespace engine

// Test helpers: how far a point is from an obstacle, and how close a path comes to one.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"

namespace nav_test {

using namespace engine;

/// Names parameterised cases after their row's `name`.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

inline float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float t = ab.SqrLength() > 0 ? std::clamp(Vec2::Dot(p - a, ab) / ab.SqrLength(), 0.0f, 1.0f) : 0;
  return Vec2::Distance(p, a + ab * t);
}

inline bool InsideOutline(Vec2 p, const std::vector<Vec2>& outline) {
  bool inside = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    Vec2 a = outline[i], b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

inline std::vector<Vec2> BoxOutline(const NavObstacle& o) {
  Vec2 h = o.size * 0.5f;
  std::vector<Vec2> out;
  for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
    out.push_back(o.center + c.Rotated(o.rotation));
  return out;
}

/// Distance from `p` to the obstacle's edge: negative inside it.
inline float SignedDistance(const NavObstacle& o, Vec2 p) {
  if (o.kind == NavObstacle::Kind::kCircle) return Vec2::Distance(p, o.center) - o.radius;
  std::vector<Vec2> outline = o.kind == NavObstacle::Kind::kBox ? BoxOutline(o) : o.points;
  float d = std::numeric_limits<float>::infinity();
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    d = std::min(d, SegmentDistance(p, outline[j], outline[i]));
  return InsideOutline(p, outline) ? -d : d;
}

/// The smallest distance between the corners' polyline (sampled every 1 cm) and any obstacle.
inline float Clearance(const std::vector<Vec2>& corners,
                       const std::vector<NavObstacle>& obstacles) {
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    Vec2 a = corners[i], b = corners[i + 1];
    int samples = std::max(1, static_cast<int>(Vec2::Distance(a, b) / 0.01f));
    for (int s = 0; s <= samples; ++s) {
      Vec2 p = Vec2::Lerp(a, b, static_cast<float>(s) / static_cast<float>(samples));
      for (const NavObstacle& o : obstacles) best = std::min(best, SignedDistance(o, p));
    }
  }
  return best;
}

}  // namespace nav_test

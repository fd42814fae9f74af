/*
 * Turns a polygon outline into convex pieces small enough for Box2D. DecomposeConvex cleans the
 * outline, makes it counter-clockwise and rejects it if its edges meet. An outline that is already
 * convex and small is returned whole; otherwise ear clipping cuts it into triangles and a greedy
 * pass joins neighbours again. Triangles and merged pieces hold indices into the cleaned outline,
 * so a shared edge is found by comparing integers. The convexity, ear and merge tests all depend
 * on counter-clockwise order, so the winding has to be settled first.
 */
#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Shoelace formula, positive for counter-clockwise order. The unit square from (0, 0) by way of
// (1, 0) sums to 0 + 1 + 1 + 0 = 2, so its area is 1.
float SignedArea(const std::vector<Vec2>& p) {
  float twice = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) twice += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * twice;
}

/// Turn at `b` on the way a → b → c, scaled to be independent of the edges' lengths (sine).
float Turn(Vec2 a, Vec2 b, Vec2 c) {
  Vec2 e1 = b - a, e2 = c - b;
  float len = e1.Length() * e2.Length();
  // An edge of no length has no direction and counts as straight.
  return len > 0.0f ? Vec2::Cross(e1, e2) / len : 0.0f;
}

// Sine of the smallest turn that counts as a corner, roughly 0.0006 degrees.
constexpr float kFlatTurn = 1e-5f;

/// Drops repeated points and corners that do not turn (straight runs and zero-width spikes).
std::vector<Vec2> Clean(std::vector<Vec2> p) {
  // Removing a point can flatten its neighbours, so passes repeat until one removes nothing.
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      size_t n = p.size();
      Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
      // A spike that doubles back turns by 180 degrees, whose sine is also 0, so the flatness test
      // catches it.
      if (Vec2::Distance(prev, cur) < kWeldDistance ||
          std::fabs(Turn(prev, cur, next)) < kFlatTurn) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        // The next point has moved into this index. At 0 the unsigned value wraps around and the
        // loop's increment brings it back to 0.
        --i;
      }
    }
  }
  return p;
}

// Twice the signed area of abc, positive when c lies to the left of a → b. It grows with the
// lengths, so callers use only its sign.
float Orient(Vec2 a, Vec2 b, Vec2 c) {
  return Vec2::Cross(b - a, c - a);
}

// Only a bounding-box test, so `p` must already be known to lie on the line through a and b.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

/// Segments ab and cd meet, touching included.
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  float o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
    return true;
  }
  // A zero means an end lies on the other segment's line; it touches only if it also falls within
  // that segment.
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
         (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

// Compares every pair of edges that are not neighbours, since neighbours share a corner. With 4
// points that leaves edges 0 and 2, and edges 1 and 3.
bool IsSimple(const std::vector<Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  }
  return true;
}

// Straight corners pass, so a merged piece may keep a point in the middle of a side.
bool IsConvexCcw(const std::vector<Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    if (Turn(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) < -kFlatTurn) return false;
  }
  return true;
}

/// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

using Piece = std::vector<int>;

/// Ear clipping of a simple counter-clockwise outline into triangles of indices.
bool Triangulate(const std::vector<Vec2>& p, std::vector<Piece>& triangles) {
  // Corners not yet cut off, in order. Each ear removes one, so n corners end as n - 2 triangles.
  std::vector<int> ring(p.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  while (ring.size() > 3) {
    size_t m = ring.size();
    bool clipped = false;
    for (size_t k = 0; k < m && !clipped; ++k) {
      int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
      // A reflex or flat corner cannot be an ear.
      if (Orient(p[i0], p[i1], p[i2]) <= 0) continue;
      bool blocked = false;
      for (int v : ring) {
        if (v == i0 || v == i1 || v == i2) continue;
        // A corner on the triangle's edge blocks it too, so no cut runs through another corner.
        if (InTriangle(p[v], p[i0], p[i1], p[i2])) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      triangles.push_back({i0, i1, i2});
      ring.erase(ring.begin() + static_cast<long>(k));
      clipped = true;
    }
    // Rounding can leave no usable ear; giving up here prevents an endless loop.
    if (!clipped) return false;
  }
  triangles.push_back(ring);
  return true;
}

std::vector<Vec2> PointsOf(const Piece& piece, const std::vector<Vec2>& p) {
  std::vector<Vec2> out;
  out.reserve(piece.size());
  for (int i : piece) out.push_back(p[static_cast<size_t>(i)]);
  return out;
}

/// `a` and `b` share the edge u→v in `a` (v→u in `b`): the union, if it is convex and small.
bool TryMerge(const Piece& a, const Piece& b, const std::vector<Vec2>& p, int maxVertices,
              Piece& merged) {
  size_t na = a.size(), nb = b.size();
  // The two shared corners count once: two triangles give 3 + 3 - 2 = 4.
  if (static_cast<int>(na + nb - 2) > maxVertices) return false;
  for (size_t i = 0; i < na; ++i) {
    int u = a[i], v = a[(i + 1) % na];
    for (size_t j = 0; j < nb; ++j) {
      // Both pieces run counter-clockwise, so they pass along a shared edge in opposite
      // directions.
      if (b[j] != v || b[(j + 1) % nb] != u) continue;
      merged.clear();
      // For a = {0, 1, 2} and b = {0, 2, 3} the shared edge is 2→0: this loop writes 0, 1, 2 and
      // the next adds 3.
      for (size_t k = 0; k < na; ++k) merged.push_back(a[(i + 1 + k) % na]);  // v … u
      for (size_t k = 2; k < nb; ++k) merged.push_back(b[(j + k) % nb]);  // after u … before v
      return IsConvexCcw(PointsOf(merged, p));
    }
  }
  return false;
}

/// Greedy Hertel–Mehlhorn: removes diagonals while the pieces stay convex and small.
void MergePieces(std::vector<Piece>& pieces, const std::vector<Vec2>& p, int maxVertices) {
  Piece merged;
  bool again = true;
  while (again) {
    // A merge shifts the indices and may open new merges with earlier pieces, so the search starts
    // over. Each merge removes one piece, which bounds the loop.
    again = false;
    for (size_t i = 0; i < pieces.size() && !again; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !again; ++j) {
        if (!TryMerge(pieces[i], pieces[j], p, maxVertices, merged)) continue;
        pieces[i] = merged;
        pieces.erase(pieces.begin() + static_cast<long>(j));
        again = true;
      }
    }
  }
}

}  // namespace

bool IsUsableConvex(const std::vector<Vec2>& points, int maxVertices) {
  int n = static_cast<int>(points.size());
  if (n < 3 || n > maxVertices) return false;
  for (int i = 0; i < n; ++i) {
    // Checks all pairs, not just neighbours, because Box2D welds close points wherever they are in
    // the list.
    for (int j = i + 1; j < n; ++j) {
      if (Vec2::Distance(points[static_cast<size_t>(i)], points[static_cast<size_t>(j)]) <
          kWeldDistance) {
        return false;
      }
    }
  }
  std::vector<Vec2> ccw = points;
  if (SignedArea(ccw) < 0.0f) std::reverse(ccw.begin(), ccw.end());
  return SignedArea(ccw) >= kMinPieceArea && IsConvexCcw(ccw);
}

bool DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices,
                     std::vector<std::vector<Vec2>>& pieces) {
  pieces.clear();
  std::vector<Vec2> p = Clean(outline);
  if (p.size() < 3) return false;
  float area = SignedArea(p);
  if (std::fabs(area) < kMinPieceArea) return false;
  if (area < 0.0f) std::reverse(p.begin(), p.end());
  if (!IsSimple(p)) return false;
  // A convex outline with too many points still goes through the triangles: 12 points with a limit
  // of 8 end up as several pieces.
  if (IsConvexCcw(p) && static_cast<int>(p.size()) <= maxVertices) {
    pieces.push_back(p);
    return true;
  }
  std::vector<Piece> parts;
  if (!Triangulate(p, parts)) return false;
  MergePieces(parts, p, maxVertices);
  for (const Piece& part : parts) {
    std::vector<Vec2> points = PointsOf(part, p);
    // Slivers are left out here, and an outline that yields nothing else counts as a failure.
    if (SignedArea(points) >= kMinPieceArea) pieces.push_back(std::move(points));
  }
  return !pieces.empty();
}

}  // namespace engine

/*
 * Checks that outlines split into convex, counter-clockwise pieces of at most eight corners, and
 * that unusable outlines are refused. Small helpers build the shapes, DecomposeConvex cuts them,
 * and the pieces are then checked by IsUsableConvex and by their signed area. The areas must add
 * up to that of the outline, which exposes missing or doubled parts.
 */
#include "engine/physics/convex_decomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Shoelace formula: positive for counter-clockwise corners, negative for clockwise ones. The
// modulo closes the loop; the unit square gives (0 + 1 + 1 + 0) / 2 = 1.
float Area(const std::vector<Vec2>& p) {
  float twice = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) twice += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * twice;
}

std::vector<Vec2> Regular(int n, float radius) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) p.push_back(Vec2{radius, 0}.Rotated(360.0f * i / n));
  return p;
}

// Even corners lie on the outer radius and odd ones on the inner; five points give ten corners 36
// degrees apart.
std::vector<Vec2> Star(int points, float outer, float inner) {
  std::vector<Vec2> p;
  for (int i = 0; i < 2 * points; ++i) {
    p.push_back(Vec2{i % 2 ? inner : outer, 0}.Rotated(180.0f * i / points));
  }
  return p;
}

std::vector<Vec2> Reversed(std::vector<Vec2> p) {
  return {p.rbegin(), p.rend()};
}

struct Outline {
  std::string name;
  std::vector<Vec2> points;
  int expectedPieces;  // 0: more than one, any number
};

TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverTheOutline) {
  const std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // The limit is eight corners, so the octagon stays whole while twelve sides must be split.
  // Midpoints on straight edges must not cost an extra piece.
  const Outline rows[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"square_with_midpoints", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0, 1}}, 1},
      {"octagon", Regular(8, 1), 1},
      {"twelve_sided", Regular(12, 1), 0},
      {"forty_sided", Regular(40, 3), 0},
      {"l_shape", l, 2},
      {"l_shape_clockwise", Reversed(l), 2},
      {"u_shape",
       {{-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}},
       0},
      {"star", Star(5, 2, 0.8f), 0},
  };
  for (const Outline& row : rows) {
    std::vector<std::vector<Vec2>> pieces;
    ASSERT_TRUE(engine::DecomposeConvex(row.points, 8, pieces)) << row.name;
    if (row.expectedPieces > 0) {
      EXPECT_EQ(static_cast<int>(pieces.size()), row.expectedPieces) << row.name;
    } else {
      EXPECT_GT(pieces.size(), 1u) << row.name;
    }
    float covered = 0.0f;
    for (const auto& piece : pieces) {
      EXPECT_TRUE(engine::IsUsableConvex(piece, 8)) << row.name;
      EXPECT_GT(Area(piece), 0.0f) << row.name << ": counter-clockwise";
      covered += Area(piece);
    }
    EXPECT_NEAR(covered, std::fabs(Area(row.points)), 1e-4f) << row.name;
  }
}

TEST(ConvexDecomposition, RefusesOutlinesWithoutAProperInside) {
  // In "touching_itself" no edges cross, but the corner (1, 0) lies on the edge from (0, 0) to (2,
  // 0).
  const Outline rows[] = {
      {"bowtie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0},
      {"two_points", {{0, 0}, {1, 0}}, 0},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
      {"repeated_point", {{0, 0}, {0, 0}, {0, 0}}, 0},
      {"touching_itself", {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}, 0},
      {"empty", {}, 0},
  };
  for (const Outline& row : rows) {
    // Starts with one piece so that the check below shows a refusal empties the output.
    std::vector<std::vector<Vec2>> pieces{{{1, 1}}};
    EXPECT_FALSE(engine::DecomposeConvex(row.points, 8, pieces)) << row.name;
    EXPECT_TRUE(pieces.empty()) << row.name;
  }
}

TEST(ConvexDecomposition, UsableConvexNeedsSpacedCornersAndArea) {
  EXPECT_TRUE(engine::IsUsableConvex({{0, 0}, {1, 0}, {0, 1}}, 8));
  EXPECT_TRUE(engine::IsUsableConvex({{0, 0}, {0, 1}, {1, 0}}, 8)) << "either winding";
  EXPECT_FALSE(engine::IsUsableConvex({{0, 0}, {1, 0}, {0.001f, 0}}, 8));
  EXPECT_FALSE(engine::IsUsableConvex({{0, 0}, {0.002f, 0}, {0, 0.002f}}, 8));
  EXPECT_FALSE(engine::IsUsableConvex({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, 8)) << "concave";
  EXPECT_FALSE(engine::IsUsableConvex(Regular(9, 1), 8));
}

}  // namespace

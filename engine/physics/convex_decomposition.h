// Splitting polygon outlines into the small convex pieces Box2D accepts (at most 8 points each).
// Lengths are world units; points closer than kWeldDistance count as one.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Points closer than this are merged (Box2D's linear slop; Box2D itself welds at half of it).
inline constexpr float kWeldDistance = 0.005f;
/// Pieces with less area than this (square world units) are dropped.
inline constexpr float kMinPieceArea = 1e-5f;

/// Splits a simple outline (points in order, either winding) into convex counter-clockwise pieces
/// of 3..`maxVertices` points covering it. Returns false, leaving `pieces` empty, when the outline
/// has fewer than 3 distinct corners, crosses or touches itself, or encloses no area.
bool DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices,
                     std::vector<std::vector<Vec2>>& pieces);

/// True when `points` (3..`maxVertices`, any winding) form a convex polygon Box2D can take:
/// corners at least kWeldDistance apart and at least kMinPieceArea of area.
bool IsUsableConvex(const std::vector<Vec2>& points, int maxVertices);

}  // namespace engine

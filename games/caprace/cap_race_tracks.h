// The three Cap Race layouts as data: assets/caprace/track_<k>.json, one file per layout, drawn by
// hand as a centre line (scripts/caprace_tracks.py turns it into the pieces below). A file is
// checked when it is loaded; every fault is one `error` event naming the file and the entry, a bad
// entry is left out, and a file that cannot give a raceable track (no start, road, checkpoint or
// finish) is replaced by a plain straight track so the match still plays.
//
//   {"name": "Serpentine",
//    "start": [[x, y], [x, y]],              where player 1's and player 2's caps wait
//    "path": [[x, y, width], ...],           the centre line, start first (drawing, minimap)
//    "roads": [[[x, y], ...], ...],          convex outlines of 3 to 8 points: the road areas
//    "walls": [[[x, y], ...], ...],          convex outlines: the fence and the cushions
//    "checkpoints": [[x, y, radius], ...],   from the finish (index 0) back to the start
//    "finish": {"at": [x, y], "size": [w, h], "angle": degrees}}
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Engine;
}

struct CapTrack {
  struct PathPoint {
    engine::Vec2 at;
    float width = 0.0f;
  };
  struct Checkpoint {
    engine::Vec2 at;
    float radius = 0.0f;
  };
  struct Finish {
    engine::Vec2 at;
    engine::Vec2 size;
    float angle = 0.0f;  // degrees, counter-clockwise
  };

  std::string name;
  /// Player 1's and player 2's starting points.
  std::vector<engine::Vec2> start;
  std::vector<PathPoint> path;
  /// Convex polygons, world units.
  std::vector<std::vector<engine::Vec2>> roads;
  std::vector<std::vector<engine::Vec2>> walls;
  /// Ordered from the finish (index 0) to the start.
  std::vector<Checkpoint> checkpoints;
  Finish finish;
};

/// Largest layout file read, bytes.
inline constexpr size_t kMaxTrackFileBytes = size_t{1} << 20;

/// Parses and checks one layout file's text. `reach` is the CPU's reach: neighbouring checkpoints
/// farther apart than it are reported (the CPU could stall between them). Each fault goes to
/// `report` as one line starting with `file`; nullopt when no raceable track is left.
std::optional<CapTrack> ParseCapTrack(const std::string& text, const std::string& file, float reach,
                                      const std::function<void(const std::string&)>& report);

/// A plain straight track: what a layout that cannot be read becomes.
CapTrack FallbackCapTrack();

/// Layout `k` (1 to 3) from assets/caprace/track_<k>.json, or the fall-back after an `error`
/// event.
CapTrack LoadCapTrack(engine::Engine& engine, int k, float reach);

/// Whether `point` lies inside the convex polygon `polygon` (either winding; the edge counts).
bool InsideConvex(const std::vector<engine::Vec2>& polygon, engine::Vec2 point);

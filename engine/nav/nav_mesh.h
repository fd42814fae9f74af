// A navigation mesh of a flat 2D playground, built with Recast and queried with Detour.
//
// The playground is a rectangle of the world's (x, y) plane with obstacles (boxes, circles,
// polygons) cut out of it; walls of the rectangle and obstacles are grown by the agent's radius,
// so a path keeps an agent's centre at least that far from them. Recast and Detour work in a
// y-up 3D space: world (x, y) is their (x, 0, y) and nothing else of the third axis is used.
//
// A NavMesh is a plain value owned by whoever builds it (usually a NavSurface component); it
// knows nothing of the engine, so it can be built and queried anywhere.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

/// One obstacle cut out of the playground, world units. Make them with the factories.
struct NavObstacle {
  enum class Kind { kBox, kCircle, kPolygon };
  Kind kind = Kind::kBox;
  /// Box and circle centre.
  Vec2 center;
  /// Box: full width and height (both > 0).
  Vec2 size;
  /// Box: degrees counter-clockwise.
  float rotation = 0.0f;
  /// Circle: > 0.
  float radius = 0.0f;
  /// Polygon: a simple outline in order (either winding, concave allowed), 3 points or more.
  std::vector<Vec2> points;

  static NavObstacle Box(Vec2 center, Vec2 size, float rotationDegrees = 0.0f);
  static NavObstacle Circle(Vec2 center, float radius);
  static NavObstacle Polygon(std::vector<Vec2> outline);
};

struct NavMeshSettings {
  /// Corners of the playground rectangle, world units; max must lie above and right of min.
  Vec2 min{-10.0f, -10.0f};
  Vec2 max{10.0f, 10.0f};
  /// Clearance kept from walls and obstacles, world units (>= 0). The built clearance is this
  /// rounded up to whole cells plus one cell, so an agent of this radius never grazes a corner.
  float agentRadius = 0.5f;
  /// Side of one Recast cell, world units (> 0). Smaller follows shapes closer and costs more;
  /// the rectangle may hold at most 4000 cells a side.
  float cellSize = 0.1f;
  /// Islands of walkable floor smaller than this (square world units) are dropped.
  float minRegionArea = 0.25f;
};

/// A path through the mesh: its corners after string pulling, first the start point (on the
/// mesh) and last the end point.
struct NavPath {
  enum class Status {
    /// No path: the mesh is not built, or no walkable point was found near the start.
    kNone,
    /// The path ends at the requested point.
    kComplete,
    /// The requested point cannot be reached (inside an obstacle, off the playground or on an
    /// island of floor cut off from the start): the path ends at the nearest point that can.
    kPartial,
  };
  Status status = Status::kNone;
  std::vector<Vec2> corners;

  bool found() const { return status != Status::kNone; }
  /// World units along the corners.
  float Length() const;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Builds the mesh of `settings`' rectangle less `obstacles`, replacing any earlier mesh. The
  /// same settings and obstacles built again in one process reuse the first build's polygons.
  /// Returns false and leaves the mesh empty when the settings are invalid, an obstacle is
  /// malformed or no walkable floor remains; lastError() then says why in one sentence.
  bool Build(const NavMeshSettings& settings, const std::vector<NavObstacle>& obstacles);
  /// Drops the mesh.
  void Clear();

  bool built() const { return query_ != nullptr; }
  const NavMeshSettings& settings() const { return settings_; }
  /// Why the last Build failed; empty after a successful one.
  const std::string& lastError() const { return lastError_; }
  /// What the last Build found wrong with its file in the disk cache (corrupt, oversized, not
  /// for these settings, ...) before building the mesh again; empty when nothing was.
  const std::string& lastCacheNote() const { return lastCacheNote_; }

  /// A folder where builds are kept between processes, one file per build key, or "" (the
  /// default) for none. A file is used only when it holds exactly this build's key and its
  /// checksum and size agree; any other file is replaced by a fresh build. Set it once, before
  /// the first build.
  static void SetCacheFolder(std::string folder);
  /// Forgets the builds kept in this process (the disk cache stays): for tests.
  static void ForgetBuiltMeshes();

  /// The walkable point nearest to `point`, no further than `maxDistance` world units from it;
  /// nothing when the mesh is empty or no floor is that close.
  std::optional<Vec2> NearestPoint(Vec2 point, float maxDistance = 1e9f) const;
  /// True when `point` lies on walkable floor (within a thousandth of a unit).
  bool IsWalkable(Vec2 point) const;
  /// The shortest corridor from `from` to `to`, string-pulled into corners. Both ends are first
  /// moved to their nearest walkable points; see NavPath::Status for what comes back.
  NavPath FindPath(Vec2 from, Vec2 to) const;
  /// The mesh's convex polygons, world points counter-clockwise (for drawing and tests).
  std::vector<std::vector<Vec2>> Polygons() const;

 private:
  /// Takes over Detour's tile `data` (from dtAlloc) as the mesh; false when Detour refuses it.
  bool Load(unsigned char* data, int dataSize);
  /// Labels every polygon with its island (floor connected to it), by polygon index.
  void LabelIslands();

  NavMeshSettings settings_;
  std::string lastError_;
  std::string lastCacheNote_;
  /// Island number of each polygon of the (single) tile.
  std::vector<int> islands_;
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
};

}  // namespace engine

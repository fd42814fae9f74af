/*
 * Turns a flat rectangle and a list of obstacles into a Detour navigation mesh and answers
 * nearest-point and path queries on it. Build checks its input, then looks for the finished mesh
 * in a process-wide memory cache and in an optional disk folder, and only then runs the Recast
 * stages. All three routes end in Load, which creates the mesh and its query and labels the
 * islands that FindPath relies on. A failed Build leaves the object empty with lastError_ set, and
 * queries on an empty object return no result.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>
#include <mutex>
#include <utility>

#include "engine/physics/convex_decomposition.h"
#include "engine/platform/file_io.h"

namespace engine {
namespace {

// The floor lies at height 0; the heightfield spans this far below and above it.
constexpr float kHalfHeight = 1.0f;
constexpr float kCellHeight = 0.1f;
// CheckSettings repeats this number in its message, so change both together.
constexpr int kMaxCellsPerSide = 4000;
constexpr int kMaxErosionCells = 254;  // Recast's limit
constexpr unsigned short kWalkableFlag = 1;
// Longest corridor, in polygons, that one search returns; FindPath ends a longer route at the last
// polygon it got.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 1024;
// World units within which two points count as the same, both for standing on the floor and for a
// path reaching its target.
constexpr float kOnMeshTolerance = 1e-3f;

// Recast's y axis points up, so the world's y becomes Recast's z: (3, 5) turns into (3, 0, 5). The
// swap mirrors the winding of outlines, which Build and Polygons both have to allow for.
std::array<float, 3> ToRecast(Vec2 p) {
  return {p.x, 0.0f, p.y};
}
Vec2 FromRecast(const float* v) {
  return {v[0], v[2]};
}

/// Keeps Recast's first error message; everything else it says is dropped.
class BuildContext : public rcContext {
 public:
  // The true switches logging on; with it off, rcContext would not pass messages to doLog.
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty())
      firstError.assign(msg, static_cast<size_t>(len));
  }
};

// Recast objects must go back through Recast's own free functions, not delete. Held in unique_ptr
// with these deleters, they are released on each early return of Build.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Returns an error sentence, or an empty string when the settings can be built. The comparisons
// are written negated so that a NaN, which fails every comparison, is refused too. The cell size
// is checked before anything is divided by it.
std::string CheckSettings(const NavMeshSettings& s) {
  if (!Finite(s.min) || !Finite(s.max) || !(s.max.x > s.min.x) || !(s.max.y > s.min.y))
    return "the playground rectangle needs max above and to the right of min";
  if (!(s.cellSize > 0.0f) || !std::isfinite(s.cellSize)) return "the cell size must be above 0";
  if (!(s.agentRadius >= 0.0f) || !std::isfinite(s.agentRadius))
    return "the agent radius must be 0 or more";
  // A side of 100 units at a cell size of 0.25 is 400 cells and passes; at 0.02 it is 5000 and is
  // refused.
  if ((s.max.x - s.min.x) / s.cellSize > kMaxCellsPerSide ||
      (s.max.y - s.min.y) / s.cellSize > kMaxCellsPerSide)
    return "the playground holds more than 4000 cells a side; use a larger cell size";
  // This is the erosion Build computes, tested here as a float so that a huge radius is refused
  // before it is cast to int.
  if (std::ceil(s.agentRadius / s.cellSize) + 1 > kMaxErosionCells)
    return "the agent radius spans more than 253 cells; use a larger cell size";
  return {};
}

/// The obstacle as convex outlines (or, for a circle, nothing: it is marked as a cylinder).
/// Returns an error sentence for a malformed obstacle.
std::string ConvexOutlines(const NavObstacle& o, std::vector<std::vector<Vec2>>& out) {
  switch (o.kind) {
    // Leaves `out` empty on purpose; MarkObstacle goes by the kind and marks the circle from its
    // centre and radius.
    case NavObstacle::Kind::kCircle:
      if (!(o.radius > 0.0f) || !std::isfinite(o.radius) || !Finite(o.center))
        return "a circle obstacle needs a radius above 0";
      return {};
    case NavObstacle::Kind::kBox: {
      if (!(o.size.x > 0.0f && o.size.y > 0.0f) || !Finite(o.size) || !Finite(o.center))
        return "a box obstacle needs both sides above 0";
      // Corners are laid out around the origin, rotated there and then moved to the centre. A box
      // of size (4, 2) at (10, 5) without rotation gives (8, 4), (12, 4), (12, 6), (8, 6).
      Vec2 h = o.size * 0.5f;
      std::vector<Vec2> box;
      for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        box.push_back(o.center + corner.Rotated(o.rotation));
      out.push_back(std::move(box));
      return {};
    }
    case NavObstacle::Kind::kPolygon: {
      std::vector<std::vector<Vec2>> pieces;
      // Checked first so that DecomposeConvex does not get an infinite or NaN coordinate.
      bool finite = std::all_of(o.points.begin(), o.points.end(), Finite);
      if (!finite || !DecomposeConvex(o.points, 8, pieces))
        return "a polygon obstacle needs 3 or more corners around some area, without crossing "
               "itself";
      // A concave outline may give several pieces; each is marked on its own, and together they
      // block the obstacle's area.
      for (auto& piece : pieces) out.push_back(std::move(piece));
      return {};
    }
  }
  // Reached only when `kind` holds a value outside the enum's cases above.
  return "an obstacle has an unknown kind";
}

// Sets the cells under the obstacle to the null area, which the later stages treat as no floor.
// `outlines` must be what ConvexOutlines produced for this same obstacle. Call it before the
// erosion, or the obstacle is not grown by the agent radius.
void MarkObstacle(rcContext& ctx, const NavObstacle& o,
                  const std::vector<std::vector<Vec2>>& outlines, rcCompactHeightfield& chf) {
  if (o.kind == NavObstacle::Kind::kCircle) {
    std::array<float, 3> base = ToRecast(o.center);
    // The cylinder starts at the bottom of the heightfield and is as tall as all of it, so the
    // floor at height 0 lies inside.
    base[1] = -kHalfHeight;
    rcMarkCylinderArea(&ctx, base.data(), o.radius, 2.0f * kHalfHeight, RC_NULL_AREA, chf);
    return;
  }
  for (const std::vector<Vec2>& outline : outlines) {
    std::vector<float> verts;
    for (Vec2 p : outline) {
      auto v = ToRecast(p);
      verts.insert(verts.end(), v.begin(), v.end());
    }
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(outline.size()), -kHalfHeight,
                         kHalfHeight, RC_NULL_AREA, chf);
  }
}

// Stands for no limit; FindNearest cuts it down to the size of the playground before Detour sees
// it.
constexpr float kAnyDistance = 1e9f;

/// Meshes already built in this process, by everything their build reads: a scene loaded again
/// (a replay, a restart) gets its mesh for the cost of a copy. The few newest are kept.
class BuiltMeshes {
 public:
  struct Entry {
    std::string key;
    std::vector<unsigned char> data;
  };

  // A function-local static, so it is created on first use, and concurrent first calls still make
  // only one.
  static BuiltMeshes& Get() {
    static BuiltMeshes cache;
    return cache;
  }

  /// The Detour data built from `key`, or empty.
  std::vector<unsigned char> Find(const std::string& key) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->key != key) continue;
      // Moves the hit to the front without copying the entry, so the back of the list is the mesh
      // unused for longest and Add drops that one. The bytes are returned as a copy because
      // another thread may evict the entry once the lock is gone.
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().data;
    }
    return {};
  }

  // Copies the bytes, so the caller still owns `data`. It does not look for an existing entry with
  // the same key; Build calls it only after Find has missed.
  void Add(std::string key, const unsigned char* data, int size) {
    std::lock_guard lock(mutex_);
    entries_.push_front({std::move(key), std::vector<unsigned char>(data, data + size)});
    if (entries_.size() > kKept) entries_.pop_back();
  }

  // Forgets the meshes in memory only; the folder setting and the files in it stay.
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

  void SetFolder(std::string folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
  }
  std::string folder() {
    std::lock_guard lock(mutex_);
    return folder_;
  }

 private:
  static constexpr size_t kKept = 8;
  std::mutex mutex_;
  std::list<Entry> entries_;
  std::string folder_;
};

// ---- the disk cache: one file per build key ----------------------------------------------------
//
// A file is the magic, the sizes of the key and of the Detour data, a checksum over both, then
// the key and the data. The key on disk also names this file format, the builder's fixed
// parameters and Detour's data version, so a file from another build of the game is not for
// this one.

constexpr char kCacheMagic[8] = {'R', 'C', 'N', 'A', 'V', 'M', '0', '1'};
// 8 bytes of magic and three 8-byte numbers make 32, so the key starts at byte 32 of the file.
constexpr size_t kCacheHeaderBytes = sizeof kCacheMagic + 3 * sizeof(uint64_t);
/// Far above any playground's mesh (a Tag patio's is some tens of kilobytes).
constexpr uint64_t kMaxCacheFileBytes = 8u << 20;

// Mixes in one byte at a time, with the product wrapping at 64 bits. It yields both the cache file
// names and the checksums inside them, so a change to either constant orphans the existing files.
uint64_t Fnv1a(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

// Puts the format name and the constants in front of the build key. Changing kCellHeight, for
// instance, gives a different key, and meshes stored under the old one no longer match.
std::string DiskKey(const std::string& key) {
  std::string disk = "recess navigation mesh 1;";
  for (float f : {kHalfHeight, kCellHeight})
    disk.append(reinterpret_cast<const char*>(&f), sizeof f);
  for (int i : {DT_NAVMESH_VERSION, DT_VERTS_PER_POLYGON, static_cast<int>(sizeof(dtPoly)),
                static_cast<int>(sizeof(dtMeshHeader)), 3, 1})
    disk.append(reinterpret_cast<const char*>(&i), sizeof i);
  return disk + key;
}

// The name is only a hash of the key, so two keys could in principle share a file; ReadCached
// therefore compares the whole key as well.
std::string CachePath(const std::string& folder, const std::string& diskKey) {
  char name[40];
  std::snprintf(name, sizeof name, "/navmesh-%016llx.bin",
                static_cast<unsigned long long>(Fnv1a(diskKey.data(), diskKey.size())));
  return folder + name;
}

/// The data kept for `diskKey` in `path`, or empty with `note` saying what was wrong (empty
/// note: there is no file).
std::vector<unsigned char> ReadCached(const std::string& path, const std::string& diskKey,
                                      std::string& note) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A status error also leaves the note empty, so Build makes the mesh afresh without reporting
  // anything.
  if (ec || status.type() == fs::file_type::not_found) return {};
  if (status.type() != fs::file_type::regular) {
    note = "not a plain file";
    return {};
  }
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    note = "cannot be read";
    return {};
  }
  // Tested before the buffer is allocated, so that an enormous file cannot claim that much memory.
  if (size > kMaxCacheFileBytes) {
    note = "oversized (" + std::to_string(size) + " bytes)";
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    note = "cannot be read";
    return {};
  }
  uint64_t keySize = 0, dataSize = 0, checksum = 0;
  // The size test comes first; a file shorter than the header must not reach the comparison or the
  // copies below it.
  if (size < kCacheHeaderBytes || std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0) {
    note = "not a navigation mesh file";
    return {};
  }
  std::memcpy(&keySize, bytes.data() + 8, 8);
  std::memcpy(&dataSize, bytes.data() + 16, 8);
  std::memcpy(&checksum, bytes.data() + 24, 8);
  // Each size is bounded by the file size before they are added, so the sum cannot wrap around.
  // With a key of 100 bytes and 400 of data, the file must be exactly 532 bytes long.
  if (keySize > size || dataSize > size || kCacheHeaderBytes + keySize + dataSize != size ||
      dataSize == 0) {
    note = "corrupt (its sizes do not add up)";
    return {};
  }
  const char* body = bytes.data() + kCacheHeaderBytes;
  if (Fnv1a(body, static_cast<size_t>(keySize + dataSize)) != checksum) {
    note = "corrupt (checksum)";
    return {};
  }
  if (std::string_view(body, keySize) != diskKey) {
    note = "made for other settings";
    return {};
  }
  const char* data = body + keySize;
  return std::vector<unsigned char>(data, data + dataSize);
}

/// Writes the file through a temporary one and a rename, so that a reader (another copy of
/// the game) never sees half a file. A folder that cannot be written only means no cache.
void WriteCached(const std::string& path, const std::string& diskKey, const unsigned char* data,
                 int dataSize) {
  std::string body = diskKey;
  body.append(reinterpret_cast<const char*>(data), static_cast<size_t>(dataSize));
  // The order must match the offsets ReadCached uses: key size at byte 8, data size at 16,
  // checksum at 24. The checksum runs over the key followed by the data.
  const uint64_t sizes[3] = {diskKey.size(), static_cast<uint64_t>(dataSize),
                             Fnv1a(body.data(), body.size())};
  std::string file(kCacheMagic, sizeof kCacheMagic);
  file.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
  file += body;
  WriteCacheFile(path, file);
}

void AppendBytes(std::string& key, const void* p, size_t n) {
  key.append(static_cast<const char*>(p), n);
}
void AppendVec(std::string& key, Vec2 v) {
  AppendBytes(key, &v.x, sizeof v.x);
  AppendBytes(key, &v.y, sizeof v.y);
}

/// Everything a build reads, bit for bit.
std::string BuildKey(const NavMeshSettings& s, const std::vector<NavObstacle>& obstacles) {
  // Any new setting or obstacle field that affects the build must be appended here too; otherwise
  // a cached mesh made with another value would be returned.
  std::string key;
  AppendVec(key, s.min);
  AppendVec(key, s.max);
  for (float f : {s.agentRadius, s.cellSize, s.minRegionArea}) AppendBytes(key, &f, sizeof f);
  for (const NavObstacle& o : obstacles) {
    const auto kind = static_cast<int>(o.kind);
    AppendBytes(key, &kind, sizeof kind);
    // All fields go in whatever the kind, so two obstacles differing only in a field their kind
    // ignores get different keys. That costs a rebuild, never a wrong mesh.
    AppendVec(key, o.center);
    AppendVec(key, o.size);
    AppendBytes(key, &o.rotation, sizeof o.rotation);
    AppendBytes(key, &o.radius, sizeof o.radius);
    // The count marks where this obstacle's points end, so that points cannot be mistaken for the
    // start of the next obstacle.
    const size_t n = o.points.size();
    AppendBytes(key, &n, sizeof n);
    for (Vec2 p : o.points) AppendVec(key, p);
  }
  return key;
}

/// The walkable polygon and point nearest to `point` within `maxDistance` along each axis.
bool FindNearest(const dtNavMeshQuery& query, const NavMeshSettings& settings, Vec2 point,
                 float maxDistance, dtPolyRef& ref, std::array<float, 3>& nearest) {
  if (!Finite(point) || !(maxDistance >= 0.0f)) return false;
  // Past the farthest corner of the rectangle a bigger box finds nothing more.
  float farthest =
      std::max({Vec2::Distance(point, settings.min), Vec2::Distance(point, settings.max),
                Vec2::Distance(point, {settings.min.x, settings.max.y}),
                Vec2::Distance(point, {settings.max.x, settings.min.y})});
  // In a rectangle from (0, 0) to (10, 10), the point (2, 2) is about 11.3 from its farthest
  // corner, so an unlimited search reaches about 12.3.
  float reach = std::min(maxDistance, farthest + 1.0f);
  const float extents[3] = {reach, 2.0f * kHalfHeight, reach};
  dtQueryFilter filter;
  auto center = ToRecast(point);
  ref = 0;
  // Detour reports success even when the box holds no polygon, so only a non-zero reference proves
  // that something was found.
  return dtStatusSucceed(
             query.findNearestPoly(center.data(), extents, &filter, &ref, nearest.data())) &&
         ref != 0;
}

}  // namespace

NavObstacle NavObstacle::Box(Vec2 center, Vec2 size, float rotationDegrees) {
  NavObstacle o;
  o.kind = Kind::kBox;
  o.center = center;
  o.size = size;
  o.rotation = rotationDegrees;
  return o;
}

NavObstacle NavObstacle::Circle(Vec2 center, float radius) {
  NavObstacle o;
  o.kind = Kind::kCircle;
  o.center = center;
  o.radius = radius;
  return o;
}

NavObstacle NavObstacle::Polygon(std::vector<Vec2> outline) {
  NavObstacle o;
  o.kind = Kind::kPolygon;
  o.points = std::move(outline);
  return o;
}

// Paths with no corner or a single one have length 0. Corners (0, 0), (3, 4), (3, 10) give 5 + 6 =
// 11.
float NavPath::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += Vec2::Distance(corners[i - 1], corners[i]);
  return total;
}

NavMesh::NavMesh()
    : mesh_(nullptr, [](dtNavMesh* p) { dtFreeNavMesh(p); }),
      query_(nullptr, [](dtNavMeshQuery* p) { dtFreeNavMeshQuery(p); }) {}

NavMesh::~NavMesh() {
  // The query points into the mesh, so it goes first.
  query_.reset();
  mesh_.reset();
}

NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// Leaves lastError_ alone, which lets the failure handlers set the message first and clear
// afterwards.
void NavMesh::Clear() {
  query_.reset();
  mesh_.reset();
  islands_.clear();
}

// Numbers the connected groups of polygons with a flood fill over Detour's links, so that FindPath
// can tell at once whether two polygons can reach each other. With links 0-1, 1-2 and 3-4, the
// labels become 0, 0, 0, 1, 1. It reads only tile 0, the single tile Load creates, and needs mesh_
// to be set.
void NavMesh::LabelIslands() {
  islands_.clear();
  // The cast picks the public const overload of getTile; the non-const one is private to Detour.
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
  if (!tile || !tile->header) return;
  const int count = tile->header->polyCount;
  islands_.assign(static_cast<size_t>(count), -1);
  std::vector<int> stack;
  int island = 0;
  for (int seed = 0; seed < count; ++seed) {
    if (islands_[static_cast<size_t>(seed)] >= 0) continue;
    islands_[static_cast<size_t>(seed)] = island;
    stack.assign(1, seed);
    while (!stack.empty()) {
      const dtPoly& poly = tile->polys[stack.back()];
      stack.pop_back();
      for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        const dtMeshTile* t = nullptr;
        const dtPoly* next = nullptr;
        mesh_->getTileAndPolyByRefUnsafe(tile->links[k].ref, &t, &next);
        auto index = static_cast<size_t>(next - t->polys);
        if (islands_[index] >= 0) continue;
        // Labelled when pushed rather than when popped, so no polygon enters the stack twice.
        islands_[index] = island;
        stack.push_back(static_cast<int>(index));
      }
    }
    ++island;
  }
}

// Applies to the whole process and to builds that start afterwards; Build reads the folder once
// per call.
void NavMesh::SetCacheFolder(std::string folder) {
  BuiltMeshes::Get().SetFolder(std::move(folder));
}

// Files in the cache folder remain, so the next Build may still load its mesh from disk.
void NavMesh::ForgetBuiltMeshes() {
  BuiltMeshes::Get().Clear();
}

// Replaces whatever mesh was there; on failure the old one is gone too. Obstacles are checked
// before the caches are consulted, so a malformed one gives the same error whether or not a mesh
// is cached.
bool NavMesh::Build(const NavMeshSettings& settings, const std::vector<NavObstacle>& obstacles) {
  Clear();
  settings_ = settings;
  lastCacheNote_.clear();
  auto fail = [this](std::string why) {
    lastError_ = "navigation mesh: " + std::move(why);
    Clear();
    return false;
  };
  if (std::string why = CheckSettings(settings); !why.empty()) return fail(why);
  // One list of convex pieces per obstacle, at the same index as in `obstacles`.
  std::vector<std::vector<std::vector<Vec2>>> outlines(obstacles.size());
  for (size_t i = 0; i < obstacles.size(); ++i) {
    if (std::string why = ConvexOutlines(obstacles[i], outlines[i]); !why.empty())
      return fail(why + " (obstacle " + std::to_string(i) + ")");
  }

  std::string key = BuildKey(settings, obstacles);
  if (std::vector<unsigned char> built = BuiltMeshes::Get().Find(key); !built.empty()) {
    // The copy must come from dtAlloc, because Load hands it to Detour, which releases it with its
    // own free function.
    auto* data =
        static_cast<unsigned char*>(dtAlloc(static_cast<int>(built.size()), DT_ALLOC_PERM));
    if (!data) return fail("out of memory for the mesh");
    std::memcpy(data, built.data(), built.size());
    return Load(data, static_cast<int>(built.size()));
  }
  const std::string folder = BuiltMeshes::Get().folder();
  std::string diskKey, cachePath;
  if (!folder.empty()) {
    diskKey = DiskKey(key);
    cachePath = CachePath(folder, diskKey);
    std::string note;
    std::vector<unsigned char> kept = ReadCached(cachePath, diskKey, note);
    if (!kept.empty()) {
      auto* data =
          static_cast<unsigned char*>(dtAlloc(static_cast<int>(kept.size()), DT_ALLOC_PERM));
      if (!data) return fail("out of memory for the mesh");
      std::memcpy(data, kept.data(), kept.size());
      // A refusal here is not final: Load has cleared the object, and the code goes on to build
      // afresh. A later successful Load also wipes the error message this one left. The key is
      // moved only on success, as the fresh build still needs it.
      if (Load(data, static_cast<int>(kept.size()))) {
        BuiltMeshes::Get().Add(std::move(key), kept.data(), static_cast<int>(kept.size()));
        return true;
      }
      note = "refused by Detour";
      settings_ = settings;
    }
    if (!note.empty())
      lastCacheNote_ = "navigation mesh cache " + cachePath + ": " + note + "; built again";
  }

  BuildContext ctx;
  const float cs = settings.cellSize;
  float bmin[3] = {settings.min.x, -kHalfHeight, settings.min.y};
  float bmax[3] = {settings.max.x, kHalfHeight, settings.max.y};
  int width = 0, height = 0;
  rcCalcGridSize(bmin, bmax, cs, &width, &height);
  const int walkableHeight = 3;  // cells; the floor has nothing above it
  const int walkableClimb = 1;
  // The radius is rounded up to whole cells and one more is added: radius 0.5 at cell size 0.25
  // gives 3 cells, or 0.75 units. Even a radius of 0 erodes one cell.
  const int erosion = static_cast<int>(std::ceil(settings.agentRadius / cs)) + 1;

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, width, height, bmin, bmax, cs, kCellHeight))
    return fail("out of memory for the heightfield");
  // The floor: two triangles over the whole rectangle. Their areas are set directly:
  // rcMarkWalkableTriangles would call them unwalkable, since (x, y) → (x, 0, y) turns a
  // counter-clockwise 2D triangle face down.
  auto a = ToRecast(settings.min), b = ToRecast({settings.max.x, settings.min.y}),
       c = ToRecast(settings.max), d = ToRecast({settings.min.x, settings.max.y});
  const float verts[] = {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], d[0], d[1], d[2]};
  // The corners run a, b, c, d around the rectangle; the two triangles share the diagonal from a
  // to c.
  const int tris[] = {0, 1, 2, 0, 2, 3};
  const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, walkableClimb))
    return fail("the floor could not be rasterised");

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf))
    return fail("out of memory for the compact heightfield");
  hf.reset();
  // Obstacles first, so that the erosion grows them (and the rectangle's walls) by the radius.
  for (size_t i = 0; i < obstacles.size(); ++i) MarkObstacle(ctx, obstacles[i], outlines[i], *chf);
  if (!rcErodeWalkableArea(&ctx, erosion, *chf)) return fail("the erosion failed");
  // Recast counts regions in cells: an area of 2 at cell size 0.25 becomes 2 / 0.0625 = 32 cells.
  // A negative area is treated as 0 below.
  const int minRegion = static_cast<int>(settings.minRegionArea / (cs * cs));
  // The regions are grown from the distance field, so it has to be built first, and after the
  // erosion. Isolated regions below the minimum are dropped; those under 400 cells are merged into
  // a neighbour where possible.
  if (!rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, std::max(0, minRegion), 400))
    return fail("the floor could not be split into regions");

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  // Outlines may stray up to one cell from the true edge when simplified; the 0 means long edges
  // are not split.
  if (!contours || !rcBuildContours(&ctx, *chf, 1.0f, 0, *contours))
    return fail("the outlines of the floor could not be traced");
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *poly))
    return fail("the floor could not be cut into polygons");
  if (poly->npolys == 0)
    return fail("no walkable floor remains once obstacles are grown by the agent radius");
  // Detour skips polygons whose flags are 0, and queries then "succeed" with no polygon.
  for (int i = 0; i < poly->npolys; ++i) {
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params;
  // Detour reads every field, so the ones not set below, such as the detail mesh and off-mesh
  // links, must be zero.
  std::memset(&params, 0, sizeof(params));
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  // No detail mesh: the floor is flat, and Detour triangulates the polygons itself.
  params.walkableHeight = walkableHeight * kCellHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = walkableClimb * kCellHeight;
  // The polygon vertices are stored as whole cells counted from this corner, so the bounds, `cs`
  // and `ch` must be the ones the polygon mesh was built with.
  std::copy(poly->bmin, poly->bmin + 3, params.bmin);
  std::copy(poly->bmax, poly->bmax + 3, params.bmax);
  params.cs = cs;
  params.ch = kCellHeight;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("Detour refused the polygons");
  // Both caches take their copy before Load, which gives the buffer to Detour; Detour then writes
  // its links into it.
  if (!cachePath.empty()) WriteCached(cachePath, diskKey, data, dataSize);
  BuiltMeshes::Get().Add(std::move(key), data, dataSize);
  return Load(data, dataSize);
}

// Takes over `data`, which must come from Detour's allocator; a loaded mesh frees it when it is
// destroyed. The order is fixed: the query needs the mesh, and the islands are read from it.
bool NavMesh::Load(unsigned char* data, int dataSize) {
  auto fail = [this](std::string why) {
    lastError_ = "navigation mesh: " + std::move(why);
    Clear();
    return false;
  };
  mesh_.reset(dtAllocNavMesh());
  if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    if (!mesh_) dtFree(data);
    return fail("Detour could not load the mesh");
  }
  query_.reset(dtAllocNavMeshQuery());
  // 4096 is the limit of search nodes; a search that runs out returns the best corridor found so
  // far, which FindPath handles.
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), 4096)))
    return fail("Detour could not make a query for the mesh");
  LabelIslands();
  lastError_.clear();
  return true;
}

// Empty without a mesh, for a non-finite point, or for a negative distance. With a distance of 1,
// floor offset by (0.9, 0.9) lies inside the search box but is about 1.27 away, so it is rejected.
std::optional<Vec2> NavMesh::NearestPoint(Vec2 point, float maxDistance) const {
  if (!query_) return std::nullopt;
  dtPolyRef ref = 0;
  std::array<float, 3> nearest{};
  if (!FindNearest(*query_, settings_, point, maxDistance, ref, nearest)) return std::nullopt;
  Vec2 found = FromRecast(nearest.data());
  // The search box reaches further along its diagonals than the caller asked.
  if (Vec2::Distance(found, point) > maxDistance) return std::nullopt;
  return found;
}

// Tells whether an agent's centre may stand here: the floor has already been shrunk by the radius,
// so a point right beside an obstacle is not walkable.
bool NavMesh::IsWalkable(Vec2 point) const {
  std::optional<Vec2> p = NearestPoint(point, 1.0f);
  return p && Vec2::Distance(*p, point) <= kOnMeshTolerance;
}

// Snaps both ends to the nearest floor, finds a corridor of polygons between them and pulls it
// tight into corners. The first corner is therefore the snapped start, which can differ from
// `from`. On failure the path comes back without corners.
NavPath NavMesh::FindPath(Vec2 from, Vec2 to) const {
  NavPath path;
  if (!query_) return path;
  dtPolyRef startRef = 0, endRef = 0;
  std::array<float, 3> startPos{}, endPos{};
  if (!FindNearest(*query_, settings_, from, kAnyDistance, startRef, startPos) ||
      !FindNearest(*query_, settings_, to, kAnyDistance, endRef, endPos))
    return path;
  dtQueryFilter filter;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  auto islandOf = [&](dtPolyRef ref) {
    mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    return islands_[static_cast<size_t>(poly - tile->polys)];
  };
  if (int home = islandOf(startRef); islandOf(endRef) != home) {
    // The nearest floor lies on another island: aim for the nearest point of the start's own.
    const dtMeshTile* t = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
    // A polygon's reference is the tile's base with the polygon index in the low bits, and
    // islands_ uses that same index.
    dtPolyRef base = mesh_->getPolyRefBase(t);
    auto target = ToRecast(to);
    float best = std::numeric_limits<float>::infinity();
    // Looks at every polygon of the mesh, but only when the two ends lie on different islands.
    for (size_t i = 0; i < islands_.size(); ++i) {
      if (islands_[i] != home) continue;
      float closest[3];
      dtPolyRef ref = base | static_cast<dtPolyRef>(i);
      if (dtStatusFailed(query_->closestPointOnPoly(ref, target.data(), closest, nullptr)))
        continue;
      float d = Vec2::Distance(FromRecast(closest), to);
      if (d >= best) continue;
      best = d;
      endRef = ref;
      std::copy(closest, closest + 3, endPos.begin());
    }
  }

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int polyCount = 0;
  dtStatus status = query_->findPath(startRef, endRef, startPos.data(), endPos.data(), &filter,
                                     polys.data(), &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;
  // Without this, the end point would lie outside the corridor that is about to be pulled tight.
  if (polys[static_cast<size_t>(polyCount - 1)] != endRef) {
    // A corridor too long to finish: end as close as it gets.
    float closest[3];
    query_->closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], endPos.data(), closest,
                               nullptr);
    std::copy(closest, closest + 3, endPos.begin());
  }
  std::vector<float> corners(3 * kMaxCorners);
  int cornerCount = 0;
  if (dtStatusFailed(query_->findStraightPath(startPos.data(), endPos.data(), polys.data(),
                                              polyCount, corners.data(), nullptr, nullptr,
                                              &cornerCount, kMaxCorners)) ||
      cornerCount == 0)
    return path;
  for (int i = 0; i < cornerCount; ++i)
    path.corners.push_back(FromRecast(&corners[3 * static_cast<size_t>(i)]));
  // Compared with the requested point, not the snapped one: a target of (5, 5) whose path ends at
  // (5, 4.5) is partial. A path cut off at kMaxCorners is also judged by its actual last corner.
  path.status = Vec2::Distance(path.corners.back(), to) <= kOnMeshTolerance
                    ? NavPath::Status::kComplete
                    : NavPath::Status::kPartial;
  return path;
}

// Returns the ground polygons as counter-clockwise world outlines, or nothing without a mesh.
std::vector<std::vector<Vec2>> NavMesh::Polygons() const {
  std::vector<std::vector<Vec2>> out;
  if (!mesh_) return out;
  const dtNavMesh& mesh = *mesh_;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      if (p.getType() != DT_POLYTYPE_GROUND) continue;
      std::vector<Vec2> outline;
      for (int v = 0; v < p.vertCount; ++v)
        outline.push_back(FromRecast(&tile->verts[p.verts[v] * 3]));
      // Sums to twice the signed area, of which only the sign matters. The outline (0, 0), (0, 1),
      // (1, 1), (1, 0) gives -2, so it is clockwise and gets reversed.
      float area = 0.0f;
      for (size_t k = 0; k < outline.size(); ++k)
        area += Vec2::Cross(outline[k], outline[(k + 1) % outline.size()]);
      if (area < 0.0f) std::reverse(outline.begin(), outline.end());
      out.push_back(std::move(outline));
    }
  }
  return out;
}

}  // namespace engine

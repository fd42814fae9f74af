/*
 * Turns a layout's JSON text into a CapTrack, or falls back to a built-in straight one.
 * LoadCapTrack reads the file and hands its text to ParseCapTrack, which refuses oversized or
 * deeply nested text before parsing and then checks the sections in turn. The number, point and
 * outline helpers only return failure or a reason, and their callers word the report. A bad road,
 * wall or checkpoint costs only itself, while a bad start, path or finish clears a flag that
 * rejects the whole file at the end, so one load can report faults from several sections.
 */
#include "games/caprace/cap_race_tracks.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/engine.h"
#include "engine/platform/file_io.h"

namespace {

using engine::Vec2;
using Json = nlohmann::json;
using Report = std::function<void(const std::string&)>;

constexpr float kCoordLimit = 1000.0f;
// Longest list taken from a file. A longer path makes the file unusable, whereas longer roads,
// walls or checkpoints are cut at this count.
constexpr size_t kMaxItems = 256;
constexpr int kMaxDepth = 16;

/// The deepest bracket nesting of `text` outside strings: checked before parsing, so a file of a
/// million brackets is refused without recursing through it.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    // Brackets inside a string are text, not nesting. An escaped quote must not end the string: in
    // "a\"[" the bracket stays uncounted.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{')
      deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}')
      --depth;
  }
  return deepest;
}

bool Number(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // Tested as a double, before narrowing, so a huge value such as 1e300 is refused rather than
  // cast to float. Widths, radii and the finish angle pass through here too and share the limit.
  if (!std::isfinite(v) || std::fabs(v) > kCoordLimit) return false;
  out = static_cast<float>(v);
  return true;
}

/// [x, y] or, with `third`, [x, y, z].
bool Tuple(const Json& j, float* out, size_t n) {
  // The length must match exactly: a path point without its width is refused. On failure out may
  // be partly filled, so callers drop it.
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!Number(j[i], out[i])) return false;
  }
  return true;
}

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

/// A convex outline of 3 to 8 points with some area; why not otherwise.
std::string CheckConvex(const std::vector<Vec2>& points) {
  if (points.size() < 3 || points.size() > 8) return "needs 3 to 8 points";
  float area = 0.0f;
  int sign = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % points.size()],
               c = points[(i + 2) % points.size()];
    // Shoelace sum, twice the signed area. For (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1,
    // 0, so area ends at 2 and half of it is 1.
    area += Cross(a, b);
    const float turn = Cross(b - a, c - b);
    // Points in a straight line give a turn near zero. Skipping them allows an extra point midway
    // along an edge; only real turns must agree in sign, so either winding passes.
    if (std::fabs(turn) < 1e-6f) continue;
    const int s = turn > 0.0f ? 1 : -1;
    if (sign != 0 && s != sign) return "is not convex";
    sign = s;
  }
  if (std::fabs(area) * 0.5f < 1e-3f) return "has no area";
  return "";
}

std::optional<std::vector<Vec2>> Polygon(const Json& j, std::string& why) {
  if (!j.is_array()) {
    why = "is not a list of points";
    return std::nullopt;
  }
  std::vector<Vec2> points;
  for (const Json& p : j) {
    float xy[2];
    if (!Tuple(p, xy, 2)) {
      why = "has a point that is not [x, y] within +-1000";
      return std::nullopt;
    }
    points.push_back({xy[0], xy[1]});
    // Nine points are enough for CheckConvex to refuse the outline by count, so the rest of a long
    // list is not read.
    if (points.size() > 8) break;
  }
  why = CheckConvex(points);
  if (!why.empty()) return std::nullopt;
  return points;
}

std::vector<std::vector<Vec2>> Polygons(const Json& root, const char* key, const std::string& file,
                                        const Report& report) {
  std::vector<std::vector<Vec2>> out;
  const auto it = root.find(key);
  // A missing key is not reported here: an empty walls list is acceptable, and ParseCapTrack
  // itself rejects a track with no roads.
  if (it == root.end()) return out;
  if (!it->is_array()) {
    report(file + ": \"" + key + "\" is not a list");
    return out;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    if (i >= kMaxItems) {
      report(file + ": \"" + key + "\" has more than 256 entries; the rest are left out");
      break;
    }
    std::string why;
    if (auto poly = Polygon((*it)[i], why))
      out.push_back(std::move(*poly));
    else
      report(file + ": " + key + "[" + std::to_string(i) + "] " + why + "; left out");
  }
  return out;
}

}  // namespace

bool InsideConvex(const std::vector<Vec2>& polygon, Vec2 point) {
  int sign = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    // The sign tells which side of the edge the point is on; for a point inside, the sides agree.
    // With the square (0,0), (2,0), (2,2), (0,2) and point (3,1), the first edge gives 2 and the
    // second -2, so the point is outside.
    const float c = Cross(b - a, point - a);
    // A point on this edge's line is left to the other edges to decide, which is how border points
    // come to count as inside.
    if (std::fabs(c) < 1e-6f) continue;
    const int s = c > 0.0f ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

std::optional<CapTrack> ParseCapTrack(const std::string& text, const std::string& file, float reach,
                                      const Report& report) {
  if (text.size() > kMaxTrackFileBytes) {
    report(file + ": larger than 1 MiB");
    return std::nullopt;
  }
  if (NestingDepth(text) > kMaxDepth) {
    report(file + ": nested more than 16 levels deep");
    return std::nullopt;
  }
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    report(file + ": not valid JSON");
    return std::nullopt;
  }
  if (!root.is_object()) {
    report(file + ": not a JSON object");
    return std::nullopt;
  }
  for (const auto& [key, value] : root.items()) {
    static const char* kKeys[] = {"name",  "start",       "path",  "roads",
                                  "walls", "checkpoints", "finish"};
    if (std::find_if(std::begin(kKeys), std::end(kKeys),
                     [&name = key](const char* k) { return name == k; }) == std::end(kKeys))
      report(file + ": unknown key \"" + key + "\" ignored");
  }

  CapTrack t;
  // Cleared instead of returning, so the remaining sections are still checked and reported; t may
  // be half filled until the test near the end.
  bool usable = true;
  if (auto it = root.find("name"); it != root.end()) {
    if (it->is_string() && it->get<std::string>().size() <= 64)
      t.name = it->get<std::string>();
    else
      report(file + ": \"name\" is not a short string");
  }

  const auto start = root.find("start");
  if (start == root.end() || !start->is_array() || start->size() != 2) {
    report(file + ": \"start\" must be two points [[x, y], [x, y]]");
    usable = false;
  } else {
    for (const Json& p : *start) {
      float xy[2];
      if (!Tuple(p, xy, 2)) {
        report(file + ": \"start\" has a point that is not [x, y] within +-1000");
        usable = false;
        break;
      }
      t.start.push_back({xy[0], xy[1]});
    }
  }

  const auto path = root.find("path");
  if (path == root.end() || !path->is_array() || path->size() < 2 || path->size() > kMaxItems) {
    report(file + ": \"path\" must be 2 to 256 points [x, y, width]");
    usable = false;
  } else {
    for (size_t i = 0; i < path->size(); ++i) {
      float v[3];
      if (!Tuple((*path)[i], v, 3) || v[2] <= 0.0f || v[2] > 20.0f) {
        report(file + ": path[" + std::to_string(i) +
               "] is not [x, y, width] with 0 < width <= 20");
        usable = false;
        break;
      }
      t.path.push_back({{v[0], v[1]}, v[2]});
    }
  }

  t.roads = Polygons(root, "roads", file, report);
  t.walls = Polygons(root, "walls", file, report);
  if (t.roads.empty()) {
    report(file + ": no road areas");
    usable = false;
  }

  const auto checks = root.find("checkpoints");
  if (checks == root.end() || !checks->is_array()) {
    report(file + ": \"checkpoints\" is missing or not a list");
  } else {
    for (size_t i = 0; i < checks->size() && i < kMaxItems; ++i) {
      float v[3];
      if (!Tuple((*checks)[i], v, 3) || v[2] <= 0.0f || v[2] > 10.0f) {
        report(file + ": checkpoints[" + std::to_string(i) +
               "] is not [x, y, radius] with 0 < radius <= 10; left out");
        continue;
      }
      t.checkpoints.push_back({{v[0], v[1]}, v[2]});
    }
  }
  if (t.checkpoints.empty()) {
    report(file + ": no checkpoints");
    usable = false;
  }
  // A warning only: usable is untouched. The gaps are measured over the kept checkpoints, so an
  // entry left out above widens the gap between its neighbours and shifts the indices in this
  // message.
  for (size_t i = 1; i < t.checkpoints.size(); ++i) {
    const float gap = (t.checkpoints[i].at - t.checkpoints[i - 1].at).Length();
    if (gap > reach) {
      report(file + ": checkpoints " + std::to_string(i - 1) + " and " + std::to_string(i) +
             " are farther apart than the CPU's reach");
    }
  }

  const auto finish = root.find("finish");
  float at[2], size[2], angle = 0.0f;
  // The order of the tests matters: on a const Json, operator[] needs a key that exists, so
  // contains comes first. An absent angle leaves 0.
  if (finish == root.end() || !finish->is_object() || !finish->contains("at") ||
      !finish->contains("size") || !Tuple((*finish)["at"], at, 2) ||
      !Tuple((*finish)["size"], size, 2) || size[0] <= 0.0f || size[1] <= 0.0f ||
      (finish->contains("angle") && !Number((*finish)["angle"], angle))) {
    report(
        file +
        ": \"finish\" must be {\"at\": [x, y], \"size\": [w, h] (positive), \"angle\": degrees}");
    usable = false;
  } else {
    t.finish = {{at[0], at[1]}, {size[0], size[1]}, angle};
  }

  if (!usable) return std::nullopt;
  for (size_t p = 0; p < t.start.size(); ++p) {
    const bool onRoad =
        std::any_of(t.roads.begin(), t.roads.end(),
                    [&](const std::vector<Vec2>& road) { return InsideConvex(road, t.start[p]); });
    if (!onRoad) report(file + ": start point " + std::to_string(p + 1) + " is not on the road");
  }
  return t;
}

CapTrack FallbackCapTrack() {
  CapTrack t;
  t.name = "Straight";
  t.start = {{-0.6f, 0.0f}, {0.6f, 0.0f}};
  t.path = {{{0.0f, -1.0f}, 3.0f}, {{0.0f, 30.0f}, 3.0f}};
  t.roads = {{{-1.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, 30.0f}, {-1.5f, 30.0f}}};
  t.walls = {{{-4.8f, -4.5f}, {4.8f, -4.5f}, {4.8f, -4.0f}, {-4.8f, -4.0f}},
             {{-4.8f, 33.5f}, {4.8f, 33.5f}, {4.8f, 34.0f}, {-4.8f, 34.0f}},
             {{-4.8f, -4.5f}, {-4.3f, -4.5f}, {-4.3f, 34.0f}, {-4.8f, 34.0f}},
             {{4.3f, -4.5f}, {4.8f, -4.5f}, {4.8f, 34.0f}, {4.3f, 34.0f}}};
  // Counts down so that index 0 is the one nearest the finish: y = 27, 24 and so on to 3, nine in
  // all, as 0 fails the test. The 3-unit spacing stays below the CPU's default reach of about
  // 5.97.
  for (float y = 27.0f; y > 0.5f; y -= 3.0f) t.checkpoints.push_back({{0.0f, y}, 1.5f});
  t.finish = {{0.0f, 29.4f}, {3.4f, 1.2f}, 0.0f};
  return t;
}

CapTrack LoadCapTrack(engine::Engine& engine, int k, float reach) {
  const std::string file = "caprace/track_" + std::to_string(k) + ".json";
  const Report report = [&engine](const std::string& text) { engine.ReportError(text); };
  const std::string path = engine.assets().Path(file);
  if (path.empty()) return FallbackCapTrack();
  const engine::FileReadResult read = engine::ReadWholeFile(path, kMaxTrackFileBytes);
  if (read.status != engine::FileReadResult::Status::kOk) {
    report(file + ": " +
           (read.status == engine::FileReadResult::Status::kMissing ? std::string("missing")
                                                                    : read.error) +
           "; a straight track stands in");
    return FallbackCapTrack();
  }
  std::optional<CapTrack> track = ParseCapTrack(read.contents, file, reach, report);
  if (!track) {
    report(file + ": unusable; a straight track stands in");
    return FallbackCapTrack();
  }
  return *track;
}

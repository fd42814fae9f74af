// The layout files: the three shipped ones are clean and raceable, and a damaged file is
// reported fault by fault without stopping the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/file_io.h"
#include "games/caprace/cap_race_tracks.h"
#include "games/caprace/cap_race_tunables.h"

namespace {

// Runs ParseCapTrack over the three layout files and over a table of damaged texts, then checks
// FallbackCapTrack and ApplyCapRaceTunables. The parser hands its faults to a callback, which the
// tests gather in a vector, and returns an optional track, so a layout can be faulty and still
// usable. Many damaged texts are a small valid layout with one part swapped. kReach is the
// greatest distance allowed between neighbouring checkpoints; it goes to the parser and is
// compared directly for the fallback.
constexpr float kReach = 5.968358f;

// A failed read is recorded and the contents are returned anyway: the ASSERT macros only work in
// functions that return void.
std::string ReadAsset(const std::string& name) {
  const engine::FileReadResult read =
      engine::ReadWholeFile(std::string(RECESS_SOURCE_DIR) + "/assets/" + name);
  EXPECT_EQ(read.status, engine::FileReadResult::Status::kOk) << name;
  return read.contents;
}

TEST(CapRaceTracks, TheThreeLayoutsAreCleanAndEveryCheckpointLeadsOnWithinReach) {
  for (int k = 1; k <= 3; ++k) {
    const std::string file = "caprace/track_" + std::to_string(k) + ".json";
    std::vector<std::string> errors;
    const auto track = ParseCapTrack(ReadAsset(file), file, kReach,
                                     [&](const std::string& t) { errors.push_back(t); });
    // Fatal, because everything below dereferences the track.
    ASSERT_TRUE(track) << file;
    EXPECT_EQ(errors, std::vector<std::string>{}) << file;
    EXPECT_GE(track->checkpoints.size(), 8u) << file;
    EXPECT_GE(track->walls.size(), 5u) << file << ": the fence and at least one cushion";
    // Every checkpoint lies on the road, and the one nearest the finish inside the finish area.
    for (const auto& c : track->checkpoints) {
      // The road is a union of convex pieces, so one piece containing the point is enough.
      EXPECT_TRUE(std::any_of(
          track->roads.begin(), track->roads.end(),
          [&](const std::vector<engine::Vec2>& road) { return InsideConvex(road, c.at); }))
          << file << " checkpoint at " << c.at.x << ", " << c.at.y;
    }
    // Checkpoints run from the finish back towards the start, so front() is the one nearest the
    // finish. Turning the offset by minus the finish angle puts it in the area's own axes, where
    // half the size is the limit even for a tilted finish.
    const engine::Vec2 local =
        (track->checkpoints.front().at - track->finish.at).Rotated(-track->finish.angle);
    EXPECT_LE(std::fabs(local.x), track->finish.size.x * 0.5f) << file;
    EXPECT_LE(std::fabs(local.y), track->finish.size.y * 0.5f) << file;
    // A narrow part: somewhere the road is at most 1.6 wide.
    EXPECT_TRUE(std::any_of(track->path.begin(), track->path.end(),
                            [](const CapTrack::PathPoint& p) { return p.width <= 1.6f; }))
        << file;
  }
}

// A usable entry with an error text is a fault that is reported while the track is still returned.
// An empty error text means that nothing may be reported.
struct BadCase {
  const char* name;
  std::string text;
  bool usable;
  const char* error;  // a part of the first error line
};

// The replacement text takes the place of the key as well as its value, so it must repeat the key.
// The key has to hold a nested array: no double closing bracket follows "finish", which is why
// ZeroFinish edits the text itself.
std::string Valid(const std::string& replaceKey = "", const std::string& with = "") {
  std::string base =
      R"({"name": "T", "start": [[0, 0], [1, 0]], "path": [[0, -1, 3], [0, 10, 3]],
          "roads": [[[-2, -2], [2, -2], [2, 12], [-2, 12]]], "walls": [[[-3, -3], [3, -3], [3, -2.5]]],
          "checkpoints": [[0, 9, 1], [0, 5, 1], [0, 1, 1]], "finish": {"at": [0, 10], "size": [3, 1], "angle": 0}})";
  if (replaceKey.empty()) return base;
  const size_t at = base.find("\"" + replaceKey + "\"");
  // The kept tail starts two characters after this mark. A start list closes with two brackets, so
  // the mark is the first of them; roads and walls close with three, so the mark moves on by one,
  // or a stray bracket would be left behind.
  size_t end = base.find("]]", at);
  if (replaceKey == "checkpoints" || replaceKey == "start")
    end = base.find("]]", at);
  else if (replaceKey == "roads" || replaceKey == "walls")
    end = base.find("]]]", at) + 1;
  return base.substr(0, at) + with + base.substr(end + 2);
}

std::string ZeroFinish() {
  std::string text = Valid();
  // 14 is the length of the quoted size entry, so exactly that entry is swapped.
  text.replace(text.find("\"size\": [3, 1]"), 14, "\"size\": [0, 1]");
  return text;
}

class CapRaceBadTrack : public ::testing::TestWithParam<BadCase> {};

TEST_P(CapRaceBadTrack, EachFaultIsOneLineAndAnUnusableFileGivesNoTrack) {
  std::vector<std::string> errors;
  const auto track = ParseCapTrack(GetParam().text, "caprace/track_9.json", kReach,
                                   [&](const std::string& t) { errors.push_back(t); });
  EXPECT_EQ(track.has_value(), GetParam().usable);
  if (std::string(GetParam().error).empty()) {
    EXPECT_EQ(errors, std::vector<std::string>{});
    return;
  }
  ASSERT_FALSE(errors.empty());
  // Only the first error is matched, so the order of the parser's checks matters: the oversized
  // text is all spaces and not JSON either, yet its size must be reported first.
  EXPECT_NE(errors.front().find(GetParam().error), std::string::npos) << errors.front();
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(errors.front().rfind("caprace/track_9.json: ", 0), 0u) << "names the file";
}

// Losing the only road leaves no track, while a bad second road is reported and the first still
// serves. In "gap" the checkpoints at y 9 and y 1 are 8 apart, beyond kReach; the valid layout
// spaces them 4 apart. Start points are numbered from one in the messages, list entries from zero.
INSTANTIATE_TEST_SUITE_P(
    Files, CapRaceBadTrack,
    ::testing::Values(
        BadCase{"valid", Valid(), true, ""},
        BadCase{"not_json", "{\"start\": [", false, "not valid JSON"},
        BadCase{"array", "[1, 2, 3]", false, "not a JSON object"},
        BadCase{"deep", std::string(5000, '[') + std::string(5000, ']'), false,
                "nested more than 16"},
        BadCase{"huge", std::string(kMaxTrackFileBytes + 1, ' '), false, "larger than 1 MiB"},
        BadCase{"unknown_key", Valid().substr(0, Valid().size() - 1) + ", \"colour\": 3}", true,
                "unknown key \"colour\""},
        BadCase{"no_start", Valid("start", R"("start": [[0, 0]])"), false,
                "\"start\" must be two points"},
        BadCase{"start_off_road", Valid("start", R"("start": [[9, 9], [1, 0]])"), true,
                "start point 1 is not on the road"},
        BadCase{
            "concave_road",
            Valid(
                "roads",
                R"("roads": [[[-2, -2], [2, -2], [2, 12], [-2, 12]], [[0, 0], [4, 0], [1, 1], [0, 4]]])"),
            true, "roads[1] is not convex"},
        BadCase{"no_roads", Valid("roads", R"("roads": [[[0, 0], [1, 1]]])"), false,
                "roads[0] needs 3 to 8 points"},
        BadCase{"wall_nan", Valid("walls", R"("walls": [[[0, 0], [1, 0], [0, "x"]]])"), true,
                "walls[0] has a point"},
        BadCase{"far_number", Valid("walls", R"("walls": [[[0, 0], [1e9, 0], [0, 1]]])"), true,
                "within +-1000"},
        BadCase{"bad_checkpoint", Valid("checkpoints", R"("checkpoints": [[0, 9, -1], [0, 5, 1]])"),
                true, "checkpoints[0] is not [x, y, radius]"},
        BadCase{"gap", Valid("checkpoints", R"("checkpoints": [[0, 9, 1], [0, 1, 1]])"), true,
                "farther apart than the CPU's reach"},
        BadCase{"no_finish", ZeroFinish(), false, "\"finish\" must be"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

TEST(CapRaceTracks, TheFallBackIsAPlainRaceableStraight) {
  const CapTrack t = FallbackCapTrack();
  // Fatal, because start[0] is read next.
  ASSERT_EQ(t.start.size(), 2u);
  EXPECT_TRUE(InsideConvex(t.roads[0], t.start[0]));
  for (size_t i = 1; i < t.checkpoints.size(); ++i)
    EXPECT_LE((t.checkpoints[i].at - t.checkpoints[i - 1].at).Length(), kReach);
  EXPECT_LT(t.checkpoints.front().at.y, t.finish.at.y + t.finish.size.y);
}

TEST(CapRaceTunables, ABadValueIsOneErrorAndKeepsItsDefault) {
  std::vector<std::string> errors;
  const engine::Json json = {
      {"capDrag", 3.0}, {"maxDistancia", -5}, {"keyHints", "sometimes"}, {"colour", 1}};
  const CapRaceTunables t =
      ApplyCapRaceTunables(json, [&](const std::string& text) { errors.push_back(text); });
  EXPECT_FLOAT_EQ(t.capDrag, 3.0f);
  EXPECT_FLOAT_EQ(t.maxDistancia, 300.0f);
  EXPECT_EQ(t.keyHints, "auto");
  // The negative distance, the unlisted hint word and the unknown key give one error each; capDrag
  // is accepted.
  EXPECT_EQ(errors.size(), 3u);
}

}  // namespace

// The navigation mesh's disk cache: a build is kept in a file and a later process (here: the
// same one, its in-memory builds forgotten) loads it, and a file that is broken in any way is
// never trusted: it is built again, said once, and replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/platform/cache_file_damage.h"
#include "engine/platform/temp_files.h"

namespace {

using engine::NavMesh;
using engine::NavMeshSettings;
using engine::NavObstacle;
namespace fs = std::filesystem;

const NavMeshSettings kField{.min = {-5.0f, -5.0f}, .max = {5.0f, 5.0f}, .agentRadius = 0.3f};
const std::vector<NavObstacle> kWall = {NavObstacle::Box({0.0f, 1.0f}, {8.0f, 0.5f})};

/// A scratch cache folder set for the test's builds, unset and forgotten afterwards.
class NavMeshDiskCache : public ::testing::Test {
 protected:
  void SetUp() override {
    NavMesh::ForgetBuiltMeshes();
    NavMesh::SetCacheFolder(folder());
  }
  void TearDown() override {
    NavMesh::SetCacheFolder("");
    NavMesh::ForgetBuiltMeshes();
  }
  std::string folder() const { return dir_ / "navmesh"; }
  /// The one cache file in the folder.
  std::string File() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder())) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::string() : files.front();
  }
  /// A build in a "new process": nothing kept in memory.
  NavMesh FreshBuild(const std::vector<NavObstacle>& obstacles = kWall) {
    NavMesh::ForgetBuiltMeshes();
    NavMesh mesh;
    EXPECT_TRUE(mesh.Build(kField, obstacles)) << mesh.lastError();
    return mesh;
  }

  recess_test::TempDir dir_;
};

std::vector<engine::Vec2> Path(const NavMesh& mesh) {
  return mesh.FindPath({-4.0f, -4.0f}, {-4.0f, 4.0f}).corners;
}

TEST_F(NavMeshDiskCache, AKeptBuildLoadsAsTheSameMesh) {
  NavMesh built = FreshBuild();
  EXPECT_TRUE(built.lastCacheNote().empty());
  const std::string file = File();
  const auto written = fs::last_write_time(file);
  NavMesh loaded = FreshBuild();
  EXPECT_TRUE(loaded.lastCacheNote().empty()) << loaded.lastCacheNote();
  EXPECT_EQ(fs::last_write_time(file), written);  // read, not written again
  EXPECT_EQ(loaded.Polygons(), built.Polygons());
  EXPECT_EQ(Path(loaded), Path(built));
}

TEST_F(NavMeshDiskCache, OtherObstaclesGetAFileOfTheirOwn) {
  NavMesh first = FreshBuild();
  std::vector<NavObstacle> moved = kWall;
  moved[0].center.x = 1.5f;
  NavMesh other = FreshBuild(moved);
  EXPECT_NE(other.Polygons(), first.Polygons());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);
}

using Damage = recess_test::CacheFileDamage;

void FlipLastByte(const std::string& file) {
  std::string bytes = recess_test::ReadFile(file);
  bytes.back() = static_cast<char>(bytes.back() ^ 0x5a);
  recess_test::WriteFile(file, bytes);
}
void Truncate(const std::string& file) {
  fs::resize_file(file, fs::file_size(file) / 2);
}
void Empty(const std::string& file) {
  recess_test::WriteFile(file, "");
}
void Grow(const std::string& file) {
  fs::resize_file(file, 9u << 20);
}
void ReplaceWithFolder(const std::string& file) {
  fs::remove(file);
  fs::create_directory(file);
}
// A well-formed file of another build under this build's name: its key gives it away.
void OtherBuildsFile(const std::string& file) {
  const std::string folder = fs::path(file).parent_path();
  const std::string saved = file + ".saved";
  fs::rename(file, saved);
  NavMesh::ForgetBuiltMeshes();
  std::vector<NavObstacle> moved = kWall;
  moved[0].center.x = -1.5f;
  NavMesh other;
  other.Build(kField, moved);
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path() != saved) fs::rename(entry.path(), file);
  }
  fs::remove(saved);
}

class DamagedFiles : public NavMeshDiskCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFiles, AreBuiltAgainWithOneNoteAndReplaced) {
  const NavMesh reference = FreshBuild();
  const std::string file = File();
  GetParam().apply(file);
  NavMesh rebuilt = FreshBuild();
  EXPECT_NE(rebuilt.lastCacheNote().find(GetParam().note), std::string::npos)
      << rebuilt.lastCacheNote();
  EXPECT_NE(rebuilt.lastCacheNote().find("built again"), std::string::npos);
  EXPECT_EQ(rebuilt.Polygons(), reference.Polygons());
  EXPECT_EQ(Path(rebuilt), Path(reference));
  if (fs::is_regular_file(file)) {
    // Replaced by a good file: the next process loads it without a word.
    NavMesh next = FreshBuild();
    EXPECT_TRUE(next.lastCacheNote().empty()) << next.lastCacheNote();
    EXPECT_EQ(next.Polygons(), reference.Polygons());
  }
}

INSTANTIATE_TEST_SUITE_P(
    NavMeshDiskCache, DamagedFiles,
    ::testing::Values(Damage{"FlippedByte", FlipLastByte, "corrupt (checksum)"},
                      Damage{"Truncated", Truncate, "corrupt"},
                      Damage{"Empty", Empty, "not a navigation mesh file"},
                      Damage{"Oversized", Grow, "oversized"},
                      Damage{"AFolder", ReplaceWithFolder, "not a plain file"},
                      Damage{"OtherBuild", OtherBuildsFile, "made for other settings"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NavMeshDiskCache, AFolderThatCannotBeMadeOnlyMeansNoCache) {
  recess_test::WriteFile(dir_ / "plain", "x");
  NavMesh::SetCacheFolder(dir_ / "plain/navmesh");
  NavMesh mesh = FreshBuild();
  EXPECT_TRUE(mesh.built());
  EXPECT_TRUE(mesh.lastCacheNote().empty());
}

}  // namespace

// The art's trial rasters kept between runs: a later process (here: this one, having forgotten
// what it read) gets the same answers without rasterising, and a damaged file is never trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/platform/cache_file_damage.h"
#include "engine/platform/temp_files.h"
#include "engine/render/art_probe_cache.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"

namespace {

using engine::ArtProbe;
using engine::ArtProbeCache;
namespace fs = std::filesystem;

constexpr const char* kWide =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 50'>"
    "<rect width='100' height='50' fill='#ffffff'/></svg>";

class ArtProbeCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ArtProbeCache::SetFolder(dir_.path()); }
  void TearDown() override { ArtProbeCache::SetFolder(""); }
  std::string file() const { return dir_ / "art-probes.bin"; }
  /// What a new process finds.
  std::optional<ArtProbe> FindFresh(std::string_view svg, int w = 64, int h = 64) {
    ArtProbeCache::Forget();
    return ArtProbeCache::Find(svg, w, h);
  }

  recess_test::TempDir dir_;
};

TEST_F(ArtProbeCacheTest, AnswersOutliveTheProcessForTheSameBytesAndSizeOnly) {
  ArtProbeCache::Add(kWide, 64, 64, {true, 64, 32});
  ArtProbeCache::Add("<svg>broken", 64, 64, {false, 0, 0});
  std::optional<ArtProbe> wide = FindFresh(kWide);
  ASSERT_TRUE(wide);
  EXPECT_TRUE(wide->usable);
  EXPECT_EQ(wide->width, 64);
  EXPECT_EQ(wide->height, 32);
  std::optional<ArtProbe> broken = FindFresh("<svg>broken");
  ASSERT_TRUE(broken);
  EXPECT_FALSE(broken->usable);
  EXPECT_FALSE(FindFresh(kWide, 8, 4));               // another trial size
  EXPECT_FALSE(FindFresh(std::string(kWide) + " "));  // other bytes
  EXPECT_TRUE(ArtProbeCache::TakeNote().empty());
}

TEST_F(ArtProbeCacheTest, NoFolderKeepsNothing) {
  ArtProbeCache::SetFolder("");
  ArtProbeCache::Add(kWide, 64, 64, {true, 64, 32});
  EXPECT_FALSE(ArtProbeCache::Find(kWide, 64, 64));
  EXPECT_FALSE(fs::exists(file()));
}

using Damage = recess_test::CacheFileDamage;

class DamagedProbeFiles : public ArtProbeCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedProbeFiles, AreIgnoredWithOneNoteAndReplaced) {
  ArtProbeCache::Add(kWide, 64, 64, {true, 64, 32});
  GetParam().apply(file());
  EXPECT_FALSE(FindFresh(kWide));
  const std::string note = ArtProbeCache::TakeNote();
  EXPECT_NE(note.find(GetParam().note), std::string::npos) << note;
  EXPECT_TRUE(ArtProbeCache::TakeNote().empty());  // said once
  ArtProbeCache::Add(kWide, 64, 64, {true, 64, 32});
  if (fs::is_regular_file(file())) {
    EXPECT_TRUE(FindFresh(kWide));
    EXPECT_TRUE(ArtProbeCache::TakeNote().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    ArtProbeCache, DamagedProbeFiles,
    ::testing::ValuesIn(recess_test::CommonCacheFileDamages(30, "not an art check file", 8u << 20)),
    [](const auto& row) { return std::string(row.param.name); });

// Through the sprites: a kept answer gives the same picture size, and a broken document is
// reported as broken whether it was rasterised or its answer was kept.
TEST_F(ArtProbeCacheTest, SpritesGetTheSameAnswersFromTheFile) {
  for (int pass = 0; pass < 2; ++pass) {
    ArtProbeCache::Forget();
    engine::Engine e;
    e.events().echoErrors = false;
    int errors = 0;
    e.events().AddObserver([&](const nlohmann::json& event) {
      if (event["kind"] == "error") ++errors;
    });
    engine::Sprite wide = e.renderer().SpriteFromSvg("wide", kWide);
    engine::Sprite broken = e.renderer().SpriteFromSvg("broken", "<svg");
    EXPECT_TRUE(wide->valid) << pass;
    EXPECT_EQ(wide->naturalSize, (engine::Vec2{100, 50})) << pass;
    EXPECT_FALSE(broken->valid) << pass;
    EXPECT_EQ(errors, 1) << pass;
  }
  EXPECT_TRUE(fs::is_regular_file(file()));
}

}  // namespace

// Text measurements kept between runs: a later process (here: this one, having forgotten what it
// read) lays text out exactly as one that measured it, a file made for other fonts, libraries or
// configuration is not used, and a damaged file is never trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/platform/cache_file_damage.h"
#include "engine/platform/lazy_libraries.h"
#include "engine/platform/temp_files.h"
#include "engine/render/fonts.h"
#include "engine/render/render_system.h"
#include "engine/render/text_metrics_cache.h"

namespace {

using engine::FontChoice;
using engine::TextMetricsCache;
namespace fs = std::filesystem;

class TextMetricsCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the fonts do before they keep anything: the stamp names the libraries that measure.
    ASSERT_TRUE(engine::LoadLazyLibrary(engine::LazyLibrary::kSdlTtf));
    TextMetricsCache::SetFolder(dir_.path());
    recess_test::WriteFile(regular_, "regular face");
    recess_test::WriteFile(bold_, "bold face");
  }
  void TearDown() override { TextMetricsCache::SetFolder(""); }
  std::string file() const { return dir_ / "text-metrics.bin"; }
  /// Keeps one size and one width for the two faces and writes the file.
  void Keep() {
    TextMetricsCache::Begin("req", {regular_, bold_});
    TextMetricsCache::AddMetrics("req", true, 24, {true, 28, 29});
    TextMetricsCache::AddWidth("req", true, 24, "Ad\ttab", 31);
    TextMetricsCache::Flush();
  }
  /// What a new process finds.
  std::optional<FontChoice> ChoiceFresh(std::string_view request = "req") {
    TextMetricsCache::Forget();
    return TextMetricsCache::Choice(request);
  }

  recess_test::TempDir dir_;
  std::string regular_ = dir_ / "Regular.ttf";
  std::string bold_ = dir_ / "Bold.ttf";
};

TEST_F(TextMetricsCacheTest, AnswersOutliveTheProcessForTheSameRequestOnly) {
  Keep();
  std::optional<FontChoice> choice = ChoiceFresh();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->regular, regular_);
  EXPECT_EQ(choice->bold, bold_);
  std::optional<engine::FontSizeMetrics> m = TextMetricsCache::Metrics("req", true, 24);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->opened);
  EXPECT_EQ(m->height, 28);
  EXPECT_EQ(m->lineSkip, 29);
  EXPECT_EQ(TextMetricsCache::Width("req", true, 24, "Ad\ttab"), 31);
  EXPECT_FALSE(TextMetricsCache::Width("req", false, 24, "Ad\ttab"));  // the other face
  EXPECT_FALSE(TextMetricsCache::Width("req", true, 23, "Ad\ttab"));   // another size
  EXPECT_FALSE(TextMetricsCache::Metrics("other", true, 24));
  EXPECT_FALSE(ChoiceFresh("other"));
  EXPECT_TRUE(TextMetricsCache::TakeNote().empty());
}

TEST_F(TextMetricsCacheTest, AChangedFontOrNoFolderKeepsNothing) {
  Keep();
  recess_test::WriteFile(bold_, "another bold face");
  EXPECT_FALSE(ChoiceFresh());
  EXPECT_TRUE(TextMetricsCache::TakeNote().empty());  // not damage: just other fonts

  TextMetricsCache::SetFolder("");
  fs::remove(file());
  Keep();
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_FALSE(TextMetricsCache::Width("req", true, 24, "Ad\ttab"));
}

using Damage = recess_test::CacheFileDamage;

class DamagedTextMetricsFiles : public TextMetricsCacheTest,
                                public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedTextMetricsFiles, AreIgnoredWithOneNoteAndReplaced) {
  Keep();
  GetParam().apply(file());
  EXPECT_FALSE(ChoiceFresh());
  const std::string note = TextMetricsCache::TakeNote();
  EXPECT_NE(note.find(GetParam().note), std::string::npos) << note;
  EXPECT_TRUE(TextMetricsCache::TakeNote().empty());  // said once
  if (fs::is_regular_file(file())) {
    Keep();
    EXPECT_TRUE(ChoiceFresh());
    EXPECT_TRUE(TextMetricsCache::TakeNote().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(TextMetricsCache, DamagedTextMetricsFiles,
                         ::testing::ValuesIn(recess_test::CommonCacheFileDamages(
                             40, "not a text metrics file", 9u << 20)),
                         [](const auto& row) { return std::string(row.param.name); });

// Through the fonts: layouts from the file are the layouts measured, line for line, and the
// faces are the ones fontconfig gave.
TEST_F(TextMetricsCacheTest, LayoutsFromTheFileAreTheMeasuredOnes) {
  const std::string sentence = "Ayo main lagi! Играем ещё раз? Let's play again";
  engine::TextLayoutRequest wrapped{
      .pixelSize = 30, .minPixelSize = 12, .maxWidth = 180.0f, .maxHeight = 90.0f};
  engine::TextLayoutRequest bold{.pixelSize = 24, .bold = true, .wrap = false};
  std::vector<engine::TextLayout> measured, kept;
  std::string regularPath;
  for (auto* out : {&measured, &kept}) {
    TextMetricsCache::Forget();
    engine::Engine e;
    engine::Fonts& fonts = e.renderer().fonts();
    out->push_back(fonts.Layout(sentence, wrapped));
    out->push_back(fonts.Layout("Ad", bold));
    out->push_back(fonts.Layout("", bold));
    if (out == &measured) regularPath = fonts.regularPath();
    EXPECT_EQ(fonts.regularPath(), regularPath);
  }
  ASSERT_TRUE(fs::is_regular_file(file()));
  EXPECT_NE(recess_test::ReadFile(file()).find("W\t1\t24\t"), std::string::npos);
  ASSERT_EQ(kept.size(), measured.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].pixelSize, measured[i].pixelSize) << i;
    EXPECT_EQ(kept[i].width, measured[i].width) << i;
    EXPECT_EQ(kept[i].height, measured[i].height) << i;
    EXPECT_EQ(kept[i].lineStep, measured[i].lineStep) << i;
    EXPECT_EQ(kept[i].lineHeight, measured[i].lineHeight) << i;
    EXPECT_EQ(kept[i].fits, measured[i].fits) << i;
    ASSERT_EQ(kept[i].lines.size(), measured[i].lines.size()) << i;
    for (size_t l = 0; l < kept[i].lines.size(); ++l) {
      EXPECT_EQ(kept[i].lines[l].text, measured[i].lines[l].text) << i;
      EXPECT_EQ(kept[i].lines[l].width, measured[i].lines[l].width) << i;
    }
  }
  EXPECT_GT(measured[0].lines.size(), 1u);
  EXPECT_GT(measured[1].width, 0);
}

}  // namespace

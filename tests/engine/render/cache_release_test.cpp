// Rendered text is kept while it is drawn, bounded in bytes, and let go once it has not been drawn
// since a given frame (the render system does that a moment into each new scene).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/fonts.h"
#include "engine/render/text_cache.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class TextCacheBounds : public RenderFixture {
 protected:
  TextCacheBounds() : cache(e.renderer().fonts()) {}
  const TextBlock* Put(const std::string& text) {
    TextLayout layout = e.renderer().fonts().Layout(text, {.pixelSize = 24});
    return cache.Insert(target->sdl(), text, layout, {});
  }
  TextCache cache;
};

TEST_F(TextCacheBounds, ReleasesWhatWasNotDrawnSinceAFrame) {
  cache.SetFrame(1);
  Put("old one");
  Put("old two");
  cache.SetFrame(5);
  Put("new");
  ASSERT_NE(cache.Find("old two"), nullptr);  // drawn again at frame 5
  cache.ReleaseUnusedSince(5);
  EXPECT_EQ(cache.size(), 2);
  EXPECT_EQ(cache.Find("old one"), nullptr);
  EXPECT_NE(cache.Find("new"), nullptr);
  EXPECT_NE(cache.Find("old two"), nullptr);
  cache.DestroyTextures();
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextCacheBounds, KeepsToItsByteBudgetButNeverDropsThisFramesText) {
  const size_t one = [&] {
    cache.SetFrame(1);
    Put("sample");
    return cache.bytes();
  }();
  ASSERT_GT(one, 0u);
  cache.byteBudget = one * 3;
  for (int i = 0; i < 10; ++i) {
    cache.SetFrame(static_cast<uint64_t>(2 + i));
    Put("sample " + std::to_string(i));
  }
  EXPECT_LE(cache.bytes(), cache.byteBudget);
  EXPECT_NE(cache.Find("sample 9"), nullptr);
  EXPECT_EQ(cache.Find("sample 0"), nullptr);
  // Everything drawn in one frame stays, over budget or not.
  cache.SetFrame(100);
  for (int i = 0; i < 6; ++i) Put("same frame " + std::to_string(i));
  EXPECT_GE(cache.size(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_NE(cache.Find("same frame " + std::to_string(i)), nullptr);
  cache.DestroyTextures();
}

// Text rendered ahead (before its window exists) is only uploaded into the renderer that asks for
// it next, once; blocks nobody asked for are freed on request.
TEST_F(TextCacheBounds, KeptPixelsGoToTheNextRendererOnce) {
  cache.SetKeepPixels(true);
  const TextBlock* ahead = Put("ready");
  ASSERT_NE(ahead->texture, nullptr);
  const int width = ahead->width, height = ahead->height;
  Put("never asked for");
  cache.SetKeepPixels(false);
  cache.DestroyTextures();
  EXPECT_EQ(cache.keptPixelBlocks(), 2u);

  auto window = e.renderer().CreateOffscreen(90, 160);
  TextLayout layout = e.renderer().fonts().Layout("ready", {.pixelSize = 24});
  const TextBlock* shown = cache.Insert(window->sdl(), "ready", layout, {});
  ASSERT_NE(shown->texture, nullptr);
  EXPECT_EQ(shown->width, width);
  EXPECT_EQ(shown->height, height);
  EXPECT_EQ(cache.keptPixelBlocks(), 1u);
  cache.DropKeptPixels();
  EXPECT_EQ(cache.keptPixelBlocks(), 0u);
  cache.DestroyTextures();
}

}  // namespace
}  // namespace engine::testing

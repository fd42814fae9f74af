/*
 * Draws sprites made from SVG text, asset files and raw pixels into a small off-screen target, and
 * judges them by pixels read back, cached raster sizes and collected errors. At 90×160 a world
 * unit is 16 px, so the default 2×2 sprite fills a 32 px square round (45, 80), and a sample 8 px
 * up and left of that point lands in the middle of its top-left quarter. A Sprite is a shared
 * handle whose picture can change under the same key while objects go on using it. A picture that
 * fails still gives a handle, marked invalid and drawn as a placeholder.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

// Top-left red, top-right green, bottom-left blue, bottom-right yellow.
constexpr const char* kQuadrants =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
    "<rect x='0' y='0' width='32' height='32' fill='#ff0000'/>"
    "<rect x='32' y='0' width='32' height='32' fill='#00ff00'/>"
    "<rect x='0' y='32' width='32' height='32' fill='#0000ff'/>"
    "<rect x='32' y='32' width='32' height='32' fill='#ffff00'/></svg>";

// A white rectangle that fills its view box, so a sample inside the sprite shows white, or just
// the tint. It declares no width or height; the 100×50 view box gives the 2:1 aspect.
constexpr const char* kWhiteDisc =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 50'>"
    "<rect width='100' height='50' fill='#ffffff'/></svg>";

class SpriteTest : public RenderFixture {
 protected:
  // Leaves the object at its starting position, which the tests sample as the middle of the
  // screen. The size is in world units: 2 becomes 32 px.
  SpriteRenderer* AddSprite(Sprite sprite, Vec2 size = {2, 2}) {
    auto* r = e.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->size = size;
    return r;
  }
};

// ---- orientation ------------------------------------------------------------------------------

struct OrientationCase {
  const char* name;
  // In degrees, positive turning anticlockwise: 90 brings the green top-right quarter to the top
  // left.
  float rotation;
  Vec2 scale;
  bool flipX, flipY;
  Color topLeft;  // what shows in the top-left quarter of the sprite on screen
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const OrientationCase& c, std::ostream* os) {
  *os << c.name;
}

class SpriteOrientation : public SpriteTest,
                          public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(SpriteOrientation, ShowsThePictureUprightUnlessTurnedOrFlipped) {
  AddCamera();
  SpriteRenderer* r = AddSprite(e.renderer().SpriteFromSvg("quadrants", kQuadrants));
  r->transform().localRotation = GetParam().rotation;
  r->transform().localScale = GetParam().scale;
  r->flipX = GetParam().flipX;
  r->flipY = GetParam().flipY;
  Color got = RenderAndRead(45 - 8, 80 - 8);
  EXPECT_TRUE(Near(got, GetParam().topLeft, 0.06f)) << Describe(got);
}

// Turned180AndFlippedX shows blue because the flip moves blue to the bottom right and the half
// turn carries it to the top left.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteOrientation,
    ::testing::Values(OrientationCase{"Upright", 0, {1, 1}, false, false, kRed},
                      OrientationCase{"FlipX", 0, {1, 1}, true, false, kGreen},
                      OrientationCase{"FlipY", 0, {1, 1}, false, true, kBlue},
                      OrientationCase{"Turned180", 180, {1, 1}, false, false, kYellow},
                      OrientationCase{"Turned90Anticlockwise", 90, {1, 1}, false, false, kGreen},
                      OrientationCase{"MirroredByScale", 0, {-1, 1}, false, false, kGreen},
                      OrientationCase{"Turned180AndFlippedX", 180, {1, 1}, true, false, kBlue},
                      OrientationCase{"Turned270", 270, {1, 1}, false, false, kBlue},
                      OrientationCase{"TurnedSlightly", 10, {1, 1}, false, false, kRed}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- crispness --------------------------------------------------------------------------------

TEST_F(SpriteTest, IsRasterisedAtTheSizeItIsDrawnAtInEachWindow) {
  AddCamera();
  Sprite sprite = e.renderer().SpriteFromSvg("quadrants", kQuadrants);
  AddSprite(sprite, {2.3f, 2.3f});
  for (int scale : {1, 3}) {
    auto window = e.renderer().CreateOffscreen(90 * scale, 160 * scale);
    e.Render(window->sdl());
    float drawn = 2.3f * 16.0f * scale;  // 16 px per unit at 90×160
    std::vector<SpriteRasterSize> sizes = e.renderer().sprites().CachedRasterSizes(sprite);
    ASSERT_FALSE(sizes.empty());
    SpriteRasterSize raster = sizes.front();
    EXPECT_EQ(raster.width, raster.height);
    EXPECT_GE(raster.width, drawn) << "blown up from a smaller raster at ×" << scale;
    // The sprite is 36.8 px wide at ×1 and 110.4 px at ×3; rounding up by 7 percent plus 4 px
    // allows rasters of at most 43 and 122 px.
    EXPECT_LE(raster.width, drawn * 1.07f + 4.0f) << "needlessly large at ×" << scale;
    Color topLeft = window->ReadPixel(45 * scale - 8 * scale, 80 * scale - 8 * scale);
    EXPECT_TRUE(Near(topLeft, kRed, 0.06f)) << Describe(topLeft);
  }
}

TEST_F(SpriteTest, KeepsAFewSizesAndDropsTheLeastRecentlyUsed) {
  Camera* cam = AddCamera();
  Sprite sprite = e.renderer().SpriteFromSvg("quadrants", kQuadrants);
  AddSprite(sprite);
  e.renderer().sprites().rastersPerSprite = 2;
  // orthographicSize is half the view's height in units: 5 gives 160 / 10 = 16 px per unit and a
  // 32 px sprite, 2.5 gives 64 px and 1.25 gives 128 px. The second 5 reuses the 32 px raster and
  // makes it newer than the 64 px one, which the limit of 2 then pushes out.
  for (float size : {5.0f, 2.5f, 5.0f, 1.25f}) {
    cam->orthographicSize = size;
    Render();
  }
  std::vector<SpriteRasterSize> sizes = e.renderer().sprites().CachedRasterSizes(sprite);
  // Drawn at 128, 64, 128 (reused), then 32 px high: 64 went, being the least recently used.
  ASSERT_EQ(sizes.size(), 2u);
  // The raster of the last frame comes first.
  EXPECT_EQ(sizes[0].height, 128);
  EXPECT_EQ(sizes[1].height, 32);
}

// A picture squeezed along one axis (a rope swinging) asks for a new size every frame, and every
// one of them comes to the same raster: it is made once, not again for each size asked.
TEST_F(SpriteTest, SizesThatComeToTheSameRasterShareIt) {
  AddCamera();
  Sprite sprite = e.renderer().SpriteFromSvg("wide", kWhiteDisc);
  SpriteRenderer* r = AddSprite(sprite, {4, 2});
  Render();
  const std::vector<SpriteRasterSize> first = e.renderer().sprites().CachedRasterSizes(sprite);
  ASSERT_EQ(first.size(), 1u);
  // The width stays at 4 units, 64 px, and a 2:1 picture that wide is already 32 px high, so
  // heights from 8 to 32 px ask for nothing larger.
  for (float height : {0.5f, 1.0f, 1.5f, 0.75f, 1.25f, 2.0f, 0.5f}) {
    r->size = {4, height};
    Render();
  }
  EXPECT_EQ(e.renderer().sprites().CachedRasterSizes(sprite), first);
}

TEST_F(SpriteTest, StretchedSpritesCoverTheDrawnRectangle) {
  AddCamera();
  Sprite sprite = e.renderer().SpriteFromSvg("wide", kWhiteDisc);
  EXPECT_FLOAT_EQ(sprite->aspect(), 2.0f);
  AddSprite(sprite, {2, 2});  // a 2:1 picture squeezed into a square
  Render();
  SpriteRasterSize raster = e.renderer().sprites().CachedRasterSizes(sprite).front();
  // A raster fitted inside the square would be 32×16 and would have to be stretched to twice its
  // height.
  EXPECT_GE(raster.width, 32);
  EXPECT_GE(raster.height, 32);
}

TEST(Sprites, QuantisedSizesRoundUpInSmallRelativeSteps) {
  int previous = 0;
  for (float px = 1; px < 4000; px *= 1.37f) {
    // A result below px would blur the picture and one far above it would waste memory; for px 1
    // the bounds allow 1 to 5. Results must also not fall as px grows.
    int q = Sprites::QuantiseRasterSize(px);
    EXPECT_GE(q, px);
    EXPECT_LE(q, px * 1.07f + 4.0f);
    EXPECT_GE(q, previous);
    previous = q;
  }
}

// ---- failures ---------------------------------------------------------------------------------

TEST_F(SpriteTest, AMissingFileIsOneErrorAndAPlaceholder) {
  AddCamera();
  Sprite a = e.renderer().LoadSprite("no_such_picture");
  Sprite b = e.renderer().LoadSprite("no_such_picture");
  // The failed load is remembered by name: the second call returns the same handle, and neither it
  // nor the two frames add an error.
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a->valid);
  AddSprite(a);
  Render();
  Render();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no_such_picture"), std::string::npos) << errors[0];
  Color c = Pixel(45, 80);
  EXPECT_GT(c.r, 0.4f) << Describe(c);
  EXPECT_NEAR(c.r, c.b, 0.1f) << "the placeholder is grey: " << Describe(c);
  // Rounded: the very corner of the 32 px square stays empty.
  EXPECT_TRUE(Near(Pixel(45 - 16, 80 - 16), kBackground)) << Describe(Pixel(29, 64));
}

struct BrokenCase {
  const char* name;
  const char* svg;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.name;
}

class BrokenSvg : public SpriteTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSvg, IsOneErrorAndAPlaceholder) {
  AddCamera();
  Sprite s = e.renderer().SpriteFromSvg("broken", GetParam().svg);
  EXPECT_EQ(e.renderer().SpriteFromSvg("broken", GetParam().svg), s);
  EXPECT_FALSE(s->valid);
  AddSprite(s);
  Render();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_GT(Pixel(45, 80).r, 0.4f);
}

// Html is complete markup with the wrong root element, so being readable as markup is not enough.
INSTANTIATE_TEST_SUITE_P(Documents, BrokenSvg,
                         ::testing::Values(BrokenCase{"Empty", ""}, BrokenCase{"Text", "hello"},
                                           BrokenCase{"Truncated", "<svg"},
                                           BrokenCase{"Html", "<html><body>x</body></html>"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpriteTest, UnsafeNamesAreRefusedWithoutReadingAnything) {
  for (const char* name : {"../secret", "/etc/passwd", "a//b", "ui/./x", "", "a\\b", "x y"}) {
    errors.clear();
    Sprite s = e.renderer().LoadSprite(name);
    EXPECT_FALSE(s->valid) << name;
    ASSERT_EQ(errors.size(), 1u) << name;
    // The message has to complain of the name itself, since a missing-file error would mean that
    // the path had been looked up.
    EXPECT_NE(errors[0].find("not a valid asset name"), std::string::npos) << errors[0];
  }
}

TEST(Sprites, LoadsFromTheConfiguredAssetFolderWithItsDeclaredSize) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("recess_sprites_" + std::to_string(getpid()));
  fs::create_directories(root / "art" / "ui");
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // load. The name ui/tall maps to art/ui/tall.svg under the asset folder.
  std::ofstream(root / "art" / "ui" / "tall.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='60'>"
         "<circle cx='15' cy='30' r='10' fill='#123456'/></svg>";
  Engine e({.assetDir = root.string()});
  e.events().echoErrors = false;
  Sprite s = e.renderer().LoadSprite("ui/tall");
  EXPECT_TRUE(s->valid);
  EXPECT_EQ(s->naturalSize, (Vec2{30, 60}));
  EXPECT_FLOAT_EQ(s->aspect(), 0.5f);
  fs::remove_all(root);
}

TEST_F(SpriteTest, NewTextUnderAKnownKeyReplacesThePictureEverywhere) {
  AddCamera();
  Sprite s = e.renderer().SpriteFromSvg("swatch", kQuadrants);
  AddSprite(s);
  EXPECT_TRUE(Near(RenderAndRead(45 - 8, 80 - 8), kRed, 0.06f));
  Sprite again =
      e.renderer().SpriteFromSvg("swatch",
                                 "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                                 "<rect width='8' height='8' fill='#00ff00'/></svg>");
  // The handle stays the same, so the object set up earlier shows the new picture without being
  // touched. The raster made from the old text must go out of use, or the next sample would still
  // be red.
  EXPECT_EQ(again, s);
  EXPECT_TRUE(Near(RenderAndRead(45 - 8, 80 - 8), kGreen, 0.06f));
}

// Art rasterised before the window exists (while it opens) draws exactly what rasterising it in
// the window would, and what the first frame does not take is freed after it.
TEST_F(SpriteTest, PreparedArtDrawsTheSamePixelsAndIsFreedAfterTheFirstFrame) {
  AddCamera();
  AddSprite(e.renderer().SpriteFromSvg("quadrants", kQuadrants));
  e.renderer().PrepareFirstFrame(90, 160);
  EXPECT_EQ(e.renderer().sprites().keptPixelRasters(), 1u);
  Render();
  EXPECT_EQ(e.renderer().sprites().keptPixelRasters(), 0u);
  // The middles of the four quarters, 45 ± 8 by 80 ± 8, in the same order as the colours in want.
  const std::pair<int, int> spots[] = {{37, 72}, {53, 72}, {37, 88}, {53, 88}};
  const Color want[] = {kRed, kGreen, kBlue, kYellow};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Near(Pixel(spots[i].first, spots[i].second), want[i], 0.06f))
        << i << ": " << Describe(Pixel(spots[i].first, spots[i].second));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteTest, APictureReplacedAfterPreparingShowsTheNewOne) {
  AddCamera();
  AddSprite(e.renderer().SpriteFromSvg("swatch", kQuadrants));
  e.renderer().PrepareFirstFrame(90, 160);
  e.renderer().SpriteFromSvg("swatch",
                             "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                             "<rect width='64' height='64' fill='#00ff00'/></svg>");
  // Pixels kept from the old text are dropped on replacement, before any frame; uploading them
  // would show red at the sampled spot.
  EXPECT_EQ(e.renderer().sprites().keptPixelRasters(), 0u);
  EXPECT_TRUE(Near(RenderAndRead(45 - 8, 80 - 8), kGreen, 0.06f));
}

TEST_F(SpriteTest, TintAndAlphaMultiplyThePicture) {
  AddCamera();
  SpriteRenderer* r = AddSprite(e.renderer().SpriteFromSvg("white", kWhiteDisc), {2, 1});
  r->color = {1, 0, 0, 1};
  EXPECT_TRUE(Near(RenderAndRead(45, 80), kRed, 0.06f));
  r->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(r->alpha(), 0.5f);
  EXPECT_TRUE(Near(RenderAndRead(45, 80), {0.5f, 0, 0, 1}, 0.06f));
}

// ---- sprites from pixels ----------------------------------------------------------------------

// A 2×2 picture with the same quadrants as kQuadrants, as a decoder hands it over.
std::vector<uint8_t> QuadrantPixels() {
  // Four bytes a pixel in the order red, green, blue, alpha, with rows from the top and no
  // padding: 2 × 2 × 4 = 16 bytes.
  return {255, 0, 0,   255, 0,   255, 0, 255,   // top row: red, green
          0,   0, 255, 255, 255, 255, 0, 255};  // bottom row: blue, yellow
}

TEST_F(SpriteTest, PixelsDrawUprightAndScaledToTheRect) {
  AddCamera();
  std::vector<uint8_t> rgba = QuadrantPixels();
  Sprite s = e.renderer().sprites().FromPixels("promo", 2, 2, rgba);
  ASSERT_TRUE(s->valid);
  EXPECT_FLOAT_EQ(s->aspect(), 1.0f);
  AddSprite(s);
  // Sample well inside each quarter: linear scaling blends only near the middle.
  EXPECT_TRUE(Near(RenderAndRead(45 - 14, 80 - 14), kRed, 0.1f))
      << Describe(Pixel(45 - 14, 80 - 14));
  // Each source pixel is 16 px wide on screen, with centres at x 37 and 53, and blending happens
  // between those. Samples at 31 and 58 lie 2 px inside the edges at 29 and 61, beyond the
  // centres.
  EXPECT_TRUE(Near(Pixel(45 + 13, 80 - 14), kGreen, 0.1f));
  EXPECT_TRUE(Near(Pixel(45 - 14, 80 + 13), kBlue, 0.1f));
  EXPECT_TRUE(Near(Pixel(45 + 13, 80 + 13), kYellow, 0.1f));
}

TEST_F(SpriteTest, PixelsOfTheWrongShapeAreAnErrorAndAPlaceholder) {
  struct Case {
    int w, h;
    size_t bytes;
  };
  // In turn: one byte short of 16, no width, a negative height, and a width of 5000 that is
  // refused although its 5000 × 1 × 4 = 20000 bytes are right.
  for (Case c : {Case{2, 2, 15}, Case{0, 2, 0}, Case{2, -1, 0}, Case{5000, 1, 20000}}) {
    errors.clear();
    std::vector<uint8_t> rgba(c.bytes, 255);
    Sprite s = e.renderer().sprites().FromPixels("bad", c.w, c.h, rgba);
    EXPECT_FALSE(s->valid) << c.w << "x" << c.h;
    EXPECT_TRUE(s->rgba.empty());
    EXPECT_EQ(errors.size(), 1u) << c.w << "x" << c.h;
  }
}

TEST_F(SpriteTest, NewPixelsUnderAKnownKeyReplaceThePicture) {
  AddCamera();
  std::vector<uint8_t> red(4 * 4 * 4, 0), green(4 * 4 * 4, 0);
  for (size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255;
    green[i + 1] = 255;
    // Alpha starts at 0 like the other bytes and has to be raised, or both pictures would be
    // invisible.
    red[i + 3] = green[i + 3] = 255;
  }
  Sprite s = e.renderer().sprites().FromPixels("swap", 4, 4, red);
  AddSprite(s);
  EXPECT_TRUE(Near(RenderAndRead(45, 80), kRed, 0.06f));
  // The new pixels have the same dimensions as the old, so a cache that compared only sizes would
  // go on showing red.
  EXPECT_EQ(e.renderer().sprites().FromPixels("swap", 4, 4, green), s);
  EXPECT_TRUE(Near(RenderAndRead(45, 80), kGreen, 0.06f));
}

}  // namespace
}  // namespace engine::testing

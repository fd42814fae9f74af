/*
 * Checks how text is measured, shrunk to fit, drawn and cached. The measuring tests go through a
 * painter without a target and compare sizes with each other, because exact glyph widths depend on
 * the font. The drawing tests paint onto a 200 by 160 offscreen target and read the pixels back,
 * judging where ink lands rather than comparing images. In both groups a maximum width of 0 means
 * no limit, and tolerances absorb rounding and soft glyph edges.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/fonts.h"
#include "engine/render/painter.h"
#include "engine/render/text_cache.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog again and again";

class Measure : public ::testing::Test {
 protected:
  Measure() { e.events().echoErrors = false; }
  // Measures through a painter with a null target, so nothing is drawn. Each call builds a new
  // painter, so no transform carries over from one measurement to the next.
  Vec2 Size(std::string_view text, float maxWidth, TextStyle style) const {
    Painter headless(nullptr, e.renderer());
    return headless.MeasureText(text, maxWidth, style);
  }
  mutable Engine e;
};

TEST_F(Measure, FindsDejaVuSansRegularAndBold) {
  // Measuring comes before the paths are read, so the checks also hold if fonts are located on
  // first use.
  Size("x", 0, {});
  EXPECT_NE(e.renderer().fonts().regularPath().find("DejaVuSans.ttf"), std::string::npos)
      << e.renderer().fonts().regularPath();
  EXPECT_NE(e.renderer().fonts().boldPath().find("DejaVuSans-Bold.ttf"), std::string::npos)
      << e.renderer().fonts().boldPath();
}

TEST_F(Measure, GrowsWithTheSize) {
  Vec2 previous;
  // Each size doubles the one before, so both extents should about double. The factor 1.6 leaves
  // room for rounding to whole pixels: the width at 24 must exceed 1.6 times the width at 12.
  for (float size : {12.0f, 24.0f, 48.0f, 96.0f}) {
    Vec2 s = Size("Recess", 0, {.size = size});
    EXPECT_GT(s.x, previous.x * 1.6f) << size;
    EXPECT_GT(s.y, previous.y * 1.6f) << size;
    previous = s;
  }
  EXPECT_GT(Size("Recess", 0, {.size = 48, .bold = true}).x, Size("Recess", 0, {.size = 48}).x);
}

TEST_F(Measure, WrapsAtTheBoxWidthAndBreaksAtNewlines) {
  TextStyle style{.size = 20};
  Vec2 oneLine = Size("Recess", 0, style);
  Vec2 wrapped = Size(kSentence, 200, style);
  EXPECT_LE(wrapped.x, 200.5f);
  EXPECT_GT(wrapped.x, 120.0f) << "lines should fill most of the box";
  EXPECT_GE(wrapped.y, 3 * oneLine.y);
  // With wrapping off the box width neither breaks nor clips the text: it stays one line high and
  // reports its full width, beyond 200.
  style.wrap = false;
  Vec2 unwrapped = Size(kSentence, 200, style);
  EXPECT_GT(unwrapped.x, 200.0f);
  EXPECT_FLOAT_EQ(unwrapped.y, oneLine.y);
  Vec2 twoLines = Size("Recess\nRecess", 0, style);
  EXPECT_FLOAT_EQ(twoLines.x, oneLine.x);
  EXPECT_GT(twoLines.y, 1.8f * oneLine.y);
  // Doubling the line spacing moves only the second line further down, so the height grows from
  // about 2 lines towards 3, not to 4.
  style.lineSpacing = 2.0f;
  EXPECT_GT(Size("Recess\nRecess", 0, style).y, 2.6f * oneLine.y);
}

TEST_F(Measure, ALongWordIsSplitOnlyWhenItCannotFit) {
  TextStyle style{.size = 20};
  Vec2 s = Size("Supercalifragilisticexpialidocious", 100, style);
  EXPECT_LE(s.x, 100.5f);
  // More than twice the height of one line means the word was cut into at least three pieces.
  EXPECT_GT(s.y, 2 * Size("S", 0, style).y);
}

TEST_F(Measure, ShrinksToFitButNotBelowTheMinimum) {
  Vec2 fitted = Size("Supercalifragilistic", 150, {.size = 64, .wrap = false, .minSize = 8});
  EXPECT_LE(fitted.x, 150.5f);
  EXPECT_GT(fitted.x, 130.0f) << "the largest size that fits, not any size";
  // The same word cannot get down to 150 wide with a minimum of 40, so shrinking stops there and
  // the text overflows. The width must then match a plain measurement at size 40.
  Vec2 floor = Size("Supercalifragilistic", 150, {.size = 64, .wrap = false, .minSize = 40});
  EXPECT_GT(floor.x, 150.0f);
  EXPECT_NEAR(floor.x, Size("Supercalifragilistic", 0, {.size = 40, .wrap = false}).x, 1.0f);
}

TEST_F(Measure, ShrinkToFitPicksTheLargestSizeThatFitsTheBox) {
  Fonts& fonts = e.renderer().fonts();
  TextLayoutRequest req{.pixelSize = 60, .minPixelSize = 10, .maxWidth = 180, .maxHeight = 90};
  TextLayout fit = fonts.Layout(kSentence, req);
  ASSERT_TRUE(fit.fits);
  EXPECT_LT(fit.pixelSize, 60);
  EXPECT_LE(fit.width, 180);
  EXPECT_LE(fit.height, 90);
  // Equal upper and lower limits leave one candidate size. If one pixel more than the chosen size
  // still fitted, the search would have stopped too low.
  req.pixelSize = req.minPixelSize = fit.pixelSize + 1;
  EXPECT_FALSE(fonts.Layout(kSentence, req).fits);
}

TEST_F(Measure, SizesAreInTheCurrentUnits) {
  Painter scaled(nullptr, e.renderer());
  // At scale 0.5 a size of 96 is rendered as 48 pixels, and the result is converted back to the
  // caller's units. That makes it twice the direct measurement at 48, within 5 % for glyph
  // rounding.
  scaled.SetTransform(Affine2::Scale({0.5f, 0.5f}));
  Vec2 inCanvas = scaled.MeasureText("Recess", 0, {.size = 96});
  Vec2 direct = Size("Recess", 0, {.size = 48});
  EXPECT_NEAR(inCanvas.x, 2 * direct.x, 0.05f * inCanvas.x);
}

TEST_F(Measure, CoversTheGameLanguages) {
  for (const char* text : {"Перетягивание каната", "Tarik tambang", "¡Señal roja!", "Ça marche"}) {
    Vec2 s = Size(text, 0, {.size = 30});
    EXPECT_GT(s.x, 100.0f) << text;
  }
  EXPECT_TRUE(Size("", 0, {}) == (Vec2{0, 0}));
}

// ---- drawing ----------------------------------------------------------------------------------

struct InkCount {
  int inside = 0;
  int outside = 0;
};

class DrawText : public RenderFixture {
 protected:
  DrawText() : RenderFixture(200, 160) {}
  // Pixels that differ from the black background, inside and outside `box`.
  InkCount Ink(const Rect& box) const {
    InkCount n;
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 200; ++x) {
        // A pixel within 0.05 of the background counts as blank. Others are tested at their
        // centre, so for a box from x = 20 to 140, pixel 20 (centre 20.5) is inside and pixel 140
        // (centre 140.5) is outside.
        if (Near(Pixel(x, y), kBackground, 0.05f)) continue;
        (box.Contains({x + 0.5f, y + 0.5f}) ? n.inside : n.outside)++;
      }
    }
    return n;
  }
};

struct DrawCase {
  const char* name;
  const char* text;
  TextStyle style;
  bool overflows;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
  *os << c.name;
}

// The drawing fixture is already a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DrawTextCases : public DrawText, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTextCases, StaysInItsBoxUnlessItCannotFit) {
  Rect box{20, 30, 120, 60};
  Painter painter(target->sdl(), e.renderer());
  painter.DrawText(GetParam().text, box, GetParam().style);
  InkCount ink = Ink(box);
  // The minimum of 50 pixels keeps a case from passing because nothing was drawn at all.
  EXPECT_GT(ink.inside, 50);
  if (GetParam().overflows) {
    EXPECT_GT(ink.outside, 0);
  } else {
    EXPECT_EQ(ink.outside, 0);
  }
}

// "Shrunk" and "Overflowing" use the same word at size 60 without wrapping and differ only in
// minSize, which is what permits shrinking. Names become part of the test names, where gtest does
// not accept spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTextCases,
    ::testing::Values(
        DrawCase{"Wrapped", "Tap to pull the rope", {.size = 18}, false},
        DrawCase{"Cyrillic", "Перетягивание каната", {.size = 18}, false},
        DrawCase{"LeftTop",
                 "Score",
                 {.size = 20, .align = TextAlign::kLeft, .valign = TextVAlign::kTop},
                 false},
        DrawCase{
            "Shrunk", "Supercalifragilistic", {.size = 60, .wrap = false, .minSize = 6}, false},
        DrawCase{"ShrunkWrapped", kSentence, {.size = 60, .minSize = 6}, false},
        DrawCase{
            "Outlined", "GO!", {.size = 30, .outline = colors::kWhite, .outlineWidth = 2}, false},
        DrawCase{"Overflowing", "Supercalifragilistic", {.size = 60, .wrap = false}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DrawText, AlignsWithinTheBox) {
  Rect box{20, 30, 160, 100};
  auto inkBounds = [&](TextAlign align, TextVAlign valign) {
    // A new target for each alignment, otherwise ink from the previous call would widen the
    // bounds.
    target = e.renderer().CreateOffscreen(200, 160);
    Painter painter(target->sdl(), e.renderer());
    painter.DrawText("Hi", box, {.size = 20, .color = kYellow, .align = align, .valign = valign});
    // Starts inside out so that the first lit pixel sets every edge. If nothing is drawn, the
    // bounds stay far off and the checks below fail.
    Rect bounds{1e9f, 1e9f, 0, 0};
    float maxX = -1, maxY = -1;
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 200; ++x) {
        // Yellow on black shows in the red channel, and the threshold of 0.5 drops faint edge
        // pixels.
        if (Pixel(x, y).r < 0.5f) continue;
        bounds.x = std::min(bounds.x, float(x));
        bounds.y = std::min(bounds.y, float(y));
        maxX = std::max(maxX, float(x));
        maxY = std::max(maxY, float(y));
      }
    }
    bounds.w = maxX - bounds.x;
    bounds.h = maxY - bounds.y;
    return bounds;
  };
  Rect topLeft = inkBounds(TextAlign::kLeft, TextVAlign::kTop);
  Rect bottomRight = inkBounds(TextAlign::kRight, TextVAlign::kBottom);
  Rect centre = inkBounds(TextAlign::kCenter, TextVAlign::kMiddle);
  // The vertical margins are looser than the horizontal ones because a line of text is taller than
  // its letters, and "Hi" has nothing below the baseline.
  EXPECT_LT(topLeft.x - box.x, 5);
  EXPECT_LT(topLeft.y - box.y, 10);
  EXPECT_LT(box.x + box.w - (bottomRight.x + bottomRight.w), 5);
  EXPECT_LT(box.y + box.h - (bottomRight.y + bottomRight.h), 10);
  EXPECT_NEAR(centre.Center().x, box.Center().x, 3);
  EXPECT_NEAR(centre.Center().y, box.Center().y, 5);
}

TEST_F(DrawText, TurnedHalfTurnedTextReadsForTheFarPlayer) {
  // The same text drawn upright and turned 180° about the box centre: the ink is mirrored.
  Rect box{20, 30, 160, 40};
  TextStyle style{.size = 24, .color = kYellow, .align = TextAlign::kLeft};
  Painter painter(target->sdl(), e.renderer());
  painter.DrawText("Go", box, style);
  // Returns the first column with ink, walking from `from` and stopping before `to`, or -1 if
  // there is none. A step of -1 searches from the right edge.
  auto firstInkColumn = [&](int from, int to, int step) {
    for (int x = from; x != to; x += step) {
      for (int y = 0; y < 160; ++y) {
        if (Pixel(x, y).r > 0.5f) return x;
      }
    }
    return -1;
  };
  int uprightLeft = firstInkColumn(0, 200, 1);
  target = e.renderer().CreateOffscreen(200, 160);
  Painter turned(target->sdl(), e.renderer());
  Vec2 c = box.Center();
  // Read from right to left: move the box centre to the origin, turn, move back. Any other order
  // would turn the text about a different point.
  turned.SetTransform(Affine2::Translate(c) * Affine2::Rotate(180) * Affine2::Translate(-c));
  turned.DrawText("Go", box, style);
  int turnedRight = firstInkColumn(199, -1, -1);
  // The box centre is at x = 100, so column x lands on 199 - x: ink starting at column 22 must end
  // at column 177 once turned.
  EXPECT_NEAR(turnedRight, 200 - 1 - uprightLeft, 2);
}

TEST_F(DrawText, RenderedTextIsCachedAndRecolouredWithoutRerendering) {
  Painter painter(target->sdl(), e.renderer());
  Rect box{0, 0, 200, 50};
  painter.DrawText("Ready", box, {.size = 20, .color = kRed});
  // Only colour and alpha differ from the first draw, so the cached entry is reused. A different
  // size needs an entry of its own.
  painter.DrawText("Ready", box, {.size = 20, .color = kGreen.WithAlpha(0.5f)});
  EXPECT_EQ(e.renderer().texts().size(), 1);
  painter.DrawText("Ready", box, {.size = 21});
  EXPECT_EQ(e.renderer().texts().size(), 2);
  e.renderer().texts().capacity = 3;
  // Two entries plus five new texts would make seven, so the cache has to evict while drawing to
  // stay at three.
  for (const char* t : {"a", "b", "c", "d", "e"}) painter.DrawText(t, box, {});
  EXPECT_EQ(e.renderer().texts().size(), 3);
}

TEST_F(DrawText, OutlinesDrawTheOutlineColourAroundTheGlyphs) {
  Painter painter(target->sdl(), e.renderer());
  painter.DrawText("O", {0, 0, 200, 160},
                   {.size = 80, .color = kRed, .outline = kBlue, .outlineWidth = 4});
  int red = 0, blue = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Both colours must survive: an outline painted over the letter would leave no red. Blended
      // edge pixels match neither colour and are not counted.
      if (Near(Pixel(x, y), kRed, 0.1f)) ++red;
      if (Near(Pixel(x, y), kBlue, 0.1f)) ++blue;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);
}

}  // namespace
}  // namespace engine::testing

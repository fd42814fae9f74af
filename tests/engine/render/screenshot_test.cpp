/*
 * Saves rendered scenes as PNG files and loads them back through SDL_image to check size, variety
 * of colours and single pixels. The fixture builds one scene of a circle, an outlined box and a
 * sprite on a plain background, and gives each test a temporary folder that is removed with it.
 * Screenshots are taken both from an existing target and without one, and a failed write must be
 * reported as an error.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <unistd.h>
#include <filesystem>
#include <set>

#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

class Screenshot : public RenderFixture {
 protected:
  Screenshot() : RenderFixture(90, 160) {
    // The process id keeps test processes that run at the same time from writing to, or deleting,
    // each other's folder.
    dir = fs::temp_directory_path() / ("recess_shots_" + std::to_string(getpid()));
    fs::create_directories(dir);
    AddCamera({0, 0, 1, 1}, Color::Hex(0x7EC8E3));
    AddShape(ShapeKind::kCircle, kRed, {-1, 2});
    ShapeRenderer* box = AddShape(ShapeKind::kRoundedRectangle, kYellow, {1, -2});
    box->outlineWidth = 0.1f;
    auto* sprite = e.CreateObject("Star")->AddComponent<SpriteRenderer>();
    sprite->sprite =
        e.renderer().SpriteFromSvg("dot",
                                   "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                   "<circle cx='5' cy='5' r='5' fill='#2E8B57'/></svg>");
  }
  ~Screenshot() override { fs::remove_all(dir); }

  // Distinct colours in a PNG, or -1 when it cannot be read at the expected size.
  static int DistinctColours(const fs::path& png, int width, int height) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    std::set<uint32_t> seen;
    // On a size mismatch nothing is collected, so the set stays empty and the result is -1, the
    // same as for an unreadable file.
    if (rgba->w == width && rgba->h == height) {
      for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width × 4.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(rgba->pixels) +
                                                      y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) seen.insert(row[x]);
      }
    }
    SDL_FreeSurface(rgba);
    return seen.empty() ? -1 : static_cast<int>(seen.size());
  }

  // The pixel at (x, y) of a PNG, or transparent black when it cannot be read.
  static Color PngPixel(const fs::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return colors::kClear;
    Color out = colors::kClear;
    if (x >= 0 && y >= 0 && x < loaded->w && y < loaded->h) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      if (rgba) {
        auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        uint8_t r, g, b, a;
        // Reads the channels through the surface's own format, so the result does not depend on
        // byte order.
        SDL_GetRGBA(p, rgba->format, &r, &g, &b, &a);
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        SDL_FreeSurface(rgba);
      }
    }
    SDL_FreeSurface(loaded);
    return out;
  }

  fs::path dir;
};

TEST_F(Screenshot, WritesTheRenderedSceneAsAPng) {
  Render();
  fs::path png = dir / "scene.png";
  ASSERT_TRUE(e.renderer().SaveScreenshot(target->sdl(), png.string()));
  // Background, circle, box and sprite give four flat colours; the fifth has to come from the
  // outline or from blended edges.
  EXPECT_GE(DistinctColours(png, 90, 160), 5) << "blank or nearly blank screenshot";
  // 16 px per unit, world origin at (45, 80): each thing where the scene put it.
  struct Expected {
    int x, y;
    Color color;
  };
  for (Expected want :
       {Expected{29, 48, kRed}, Expected{61, 112, kYellow}, Expected{45, 80, Color::Hex(0x2E8B57)},
        Expected{5, 5, Color::Hex(0x7EC8E3)}}) {
    Color got = PngPixel(png, want.x, want.y);
    EXPECT_TRUE(Near(got, want.color)) << want.x << "," << want.y << ": " << Describe(got);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(Screenshot, NeedsNoWindowAtTheWindowSize) {
  InputEvent resize{.type = InputEvent::Type::kResize, .width = 120, .height = 200};
  e.RunFrame(1.0 / 60, {resize});
  fs::path png = dir / "offscreen.png";
  ASSERT_TRUE(e.renderer().SaveOffscreenScreenshot(png.string()));
  // This also checks the size, since any other size yields -1. The resize to 120×200 differs from
  // the fixture's 90×160 target, so a picture at the old size would fail.
  EXPECT_GE(DistinctColours(png, 120, 200), 5);
}

TEST_F(Screenshot, AnUnwritablePathIsAnErrorNotACrash) {
  Render();
  // The folder "missing" is never created, so the file cannot be opened for writing.
  EXPECT_FALSE(e.renderer().SaveScreenshot(target->sdl(), (dir / "missing" / "x.png").string()));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("screenshot"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing

// Looking at rendered frames from tests.
#include "support/screen_check.h"

#include <cstdint>
#include <cstdlib>
#include <set>

#include "engine/engine.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"

namespace testing_support {

/// Distinct colours (4 bits a channel) on a 12-pixel grid of a 540×960 render of the frame.
size_t ColourVariety(engine::Engine& e) {
  auto off = e.renderer().CreateOffscreen(540, 960);
  if (!off) return 0;
  e.Render(off->sdl());
  std::set<uint32_t> seen;
  for (int y = 0; y < 960; y += 12) {
    for (int x = 0; x < 540; x += 12) {
      const engine::Color c = off->ReadPixel(x, y);
      seen.insert((static_cast<uint32_t>(c.r * 15) << 8) | (static_cast<uint32_t>(c.g * 15) << 4) |
                  static_cast<uint32_t>(c.b * 15));
    }
  }
  return seen.size();
}

/// With RECESS_SCREENSHOT_DIR set, writes the frame there as NAME.png.
void Shot(engine::Engine& e, const std::string& name) {
  const char* dir = std::getenv("RECESS_SCREENSHOT_DIR");
  if (dir && *dir) e.renderer().SaveOffscreenScreenshot(std::string(dir) + "/" + name + ".png");
}

}  // namespace testing_support

// A Red Light, Green Light match in progress as the players see it, in both modes. Checks that the
// frame is a full picture (not a blank or letterbox-only image); with RECESS_SCREENSHOT_DIR set the
// frames are also written there as PNGs for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "red_light_fixture.h"

using testing_support::RedLightTest;
using testing_support::RunScript;

namespace {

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

void Shot(engine::Engine& e, const std::string& name) {
  const char* dir = std::getenv("RECESS_SCREENSHOT_DIR");
  if (dir && *dir) e.renderer().SaveOffscreenScreenshot(std::string(dir) + "/" + name + ".png");
}

void ShowKeyHints(engine::Engine& e) {
  for (const auto& object : e.objects()) {
    if (object->name == "Tecla") object->SetActive(true);
  }
}

TEST_F(RedLightTest, TwoPlayerMatchInProgressLooksFinished) {
  Boot("players2");
  ShowKeyHints(*e);
  PlayThroughCountdown();
  // Player 1 runs ahead on green; player 2 steps on red and serves a fault.
  for (int i = 0; luz()->verde; ++i) {
    ASSERT_TRUE(RunScript(*e, "click " + LitId(1) + "\nframes 4"));
    if (i % 2 == 0 && luz()->verde) {
      ASSERT_TRUE(RunScript(*e, "click " + LitId(2)));
    }
  }
  ASSERT_TRUE(RunScript(*e, "click " + LitId(2) + "\nframes 12"));
  ASSERT_TRUE(pair(2)->retocediendo);
  Shot(*e, "redlight_players2_red");
  EXPECT_GT(ColourVariety(*e), 20u);
  ASSERT_TRUE(RunUntilSound("audio_luzVerde"));
  ASSERT_TRUE(RunUntilSound("audio_intermitente"));
  ASSERT_TRUE(RunScript(*e, "frames 15"));
  Shot(*e, "redlight_players2_blink_off");
}

TEST_F(RedLightTest, SoloMatchInProgressLooksFinished) {
  Boot("solo", "normal");
  PlayThroughCountdown();
  for (int i = 0; i < 20 && luz()->verde; ++i) ASSERT_TRUE(RunScript(*e, "click " + LitId(1) + "\nframes 6"));
  Shot(*e, "redlight_solo_green");
  EXPECT_GT(ColourVariety(*e), 20u);
}

}  // namespace

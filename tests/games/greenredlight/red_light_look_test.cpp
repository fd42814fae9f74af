// A Red Light, Green Light match in progress as the players see it, in both modes. Checks that the
// frame is a full picture (not a blank or letterbox-only image); with RECESS_SCREENSHOT_DIR set the
// frames are also written there as PNGs for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "red_light_fixture.h"
#include "support/screen_check.h"

using testing_support::RedLightTest;
using testing_support::RunScript;

using testing_support::ColourVariety;
using testing_support::Shot;

namespace {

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
  for (int i = 0; i < 20 && luz()->verde; ++i)
    ASSERT_TRUE(RunScript(*e, "click " + LitId(1) + "\nframes 6"));
  Shot(*e, "redlight_solo_green");
  EXPECT_GT(ColourVariety(*e), 20u);
}

}  // namespace

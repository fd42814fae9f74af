// A Tug of War match in progress as the players see it, in both modes. Checks that the frame is a
// full picture (not a blank or letterbox-only image); with RECESS_SCREENSHOT_DIR set the frames
// are also written there as PNGs for a person to look at.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/screen_check.h"
#include "tug_war_fixture.h"

using testing_support::ColourVariety;
using testing_support::RunScript;
using testing_support::Shot;
using testing_support::TugWarTest;

namespace {

void ShowKeyHints(engine::Engine& e) {
  for (const auto& object : e.objects()) {
    if (object->name == "Tecla") object->SetActive(true);
  }
}

TEST_F(TugWarTest, TwoPlayerMatchInProgressLooksFinished) {
  Boot("players2");
  ShowKeyHints(*e);
  PlayThroughCountdown();
  // Both players tap mid-sweep, so both teams lean, burst and show their tier words.
  Frames(70);
  ArrowX(2) = 15.0f;
  ASSERT_TRUE(RunScript(*e, "key space\nkey enter\nframes 10"));
  Shot(*e, "tugwar_players2_pull");
  EXPECT_GT(ColourVariety(*e), 20u);
}

TEST_F(TugWarTest, SoloMatchInProgressLooksFinished) {
  Boot("solo", "dificil");
  PlayThroughCountdown();
  Frames(76);
  ASSERT_TRUE(RunScript(*e, "key space\nframes 12"));
  Shot(*e, "tugwar_solo_pull");
  EXPECT_GT(ColourVariety(*e), 20u);
}

}  // namespace

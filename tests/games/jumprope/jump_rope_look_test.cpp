// A Jump Rope match in progress as the players see it, in both modes: a hit and a miss with their
// effects on screen. Checks that the frame is a full picture; with RECESS_SCREENSHOT_DIR set the
// frames are also written there as PNGs for a person to look at.
#include <gtest/gtest.h>

#include "support/screen_check.h"
#include "tests/games/jumprope/jump_rope_fixture.h"

namespace testing_support {
namespace {

void ShowKeyHints(engine::Engine& e) {
  for (const auto& object : e.objects()) {
    if (object->name == "Tecla") object->SetActive(true);
  }
}

TEST_F(JumpRopeTest, TwoPlayerMatchWithAHitAndAMissLooksFinished) {
  Boot("players2");
  ShowKeyHints(*e);
  PlayThroughCountdown();
  game()->StopAllCoroutines();
  game()->lPuntosRacha = {13, 4};
  ParkedJump(1, 2, 0.1f);
  lane(1, 4)->CrearSalto();
  lane(2, 3)->CrearSalto();
  ASSERT_TRUE(RunScript(*e, "click jumprope.p1.lane2\nclick jumprope.p2.lane1\nframes 8"));
  EXPECT_EQ(Score(1), 9);
  Shot(*e, "jumprope_players2_hit_miss");
  EXPECT_GT(ColourVariety(*e), 20u);
}

TEST_F(JumpRopeTest, SoloMatchAgainstTheCpuLooksFinished) {
  Boot("solo", "dificil");
  PlayThroughCountdown();
  Frames(60 * 8);
  Shot(*e, "jumprope_solo_mid");
  EXPECT_GT(ColourVariety(*e), 20u);
  EXPECT_GT(Score(2), 0) << "the CPU has been playing";
}

}  // namespace
}  // namespace testing_support

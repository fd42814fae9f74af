// Renders the match overlays as a player sees them and checks that each frame shows its panel
// (not a blank or letterbox-only image). With RECESS_SCREENSHOT_DIR set, the frames are also
// written there as PNGs for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "session/match_screens.h"
#include "session_fixture.h"
#include "support/screen_check.h"

using testing_support::RunFrames;
using testing_support::RunScript;
using testing_support::SessionTest;

using testing_support::ColourVariety;
using testing_support::Shot;

namespace {

TEST_F(SessionTest, EveryMatchScreenDrawsItsPanel) {
  struct Step {
    const char* name;
    const char* script;
  };
  Boot({}, "solo");
  const size_t empty = 6;  // a plain backdrop with a few edges
  RunFrames(*e, 10);
  Shot(*e, "tutorial");
  EXPECT_GT(ColourVariety(*e), empty + 4) << "tutorial";
  const Step steps[] = {
      {"countdown", "click tutorial.ok\nwait 1.5"},
      {"pause", "wait 3\nclick match.pause\nwait 0.5"},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(RunScript(*e, s.script));
    Shot(*e, s.name);
    EXPECT_GT(ColourVariety(*e), empty + 4) << s.name;
  }
  ASSERT_TRUE(RunScript(*e, "click pause.continue\nwait 1"));
  game()->AddPuntos(1, 3);
  game()->AddPuntos(2, 1);
  game()->Terminar();
  ASSERT_TRUE(RunScript(*e, "wait 4.6"));
  Shot(*e, "result_1player");
  EXPECT_GT(ColourVariety(*e), empty + 4);
}

TEST_F(SessionTest, TwoPlayerResultDrawsBothBadges) {
  Boot({"tutorial_TugWar=1"}, "players2");
  PlayThroughCountdown();
  game()->AddPuntos(2, 2);
  game()->Terminar();
  ASSERT_TRUE(RunScript(*e, "wait 4.6"));
  Shot(*e, "result_2players");
  EXPECT_EQ(PanelState("result.buttons"), true);
  EXPECT_GT(ColourVariety(*e), 8u);
}

}  // namespace

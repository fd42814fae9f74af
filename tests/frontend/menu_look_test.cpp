// Renders every menu panel as a player sees it, in English and in the languages with the longest
// texts, and checks that each frame shows its panel. With RECESS_SCREENSHOT_DIR set, the frames
// are written there as PNGs (menu_<language>_<panel>.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "support/screen_check.h"
#include "frontend/menu_fixture.h"

using testing_support::MenuTest;
using testing_support::RunScript;

using testing_support::ColourVariety;
using testing_support::Shot;

namespace {

TEST_F(MenuTest, EveryPanelDrawsInEveryLanguageWeCheck) {
  struct Step {
    const char* name;
    const char* script;
  };
  const Step steps[] = {
      {"start", "wait 0.2"},
      {"games", "click menu.games\nwait 0.6"},
      {"card", "click games.GreenRedLight\nwait 0.6"},
      {"difficulty", "click card.vs_cpu\nwait 0.6"},
      {"difficulty_hard", "slider difficulty.slider 2\nwait 0.5"},
      {"ranking",
       "click difficulty.back\nwait 0.4\nclick card.back\nwait 0.4\nclick menu.ranking\nwait 0.6"},
      {"ladder",
       "click ranking.close\nwait 0.4\nclick games.back\nwait 0.4\nclick menu.challenge\nwait 0.6"},
  };
  for (const char* language : {"EN", "RU", "DE"}) {
    SCOPED_TRACE(language);
    BootMenu({std::string("PP_language=") + language, "nivel_challenge=4"});
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      ASSERT_TRUE(RunScript(*e, s.script));
      Shot(*e, std::string("menu_") + language + "_" + s.name);
      EXPECT_GT(ColourVariety(*e), 12u);
    }
    // Back from the last level won: the ladder, its complete panel and the rating prompt.
    session()->menuDesdeChallenge = true;
    session()->nivelChallenge = 18;
    session()->ultimoChallengeGanado = true;
    ReturnToMenu();
    Shot(*e, std::string("menu_") + language + "_rate");
    EXPECT_GT(ColourVariety(*e), 12u);
    ASSERT_TRUE(RunScript(*e, "click rate.no\nwait 0.5"));
    Shot(*e, std::string("menu_") + language + "_challenge_win");
    EXPECT_GT(ColourVariety(*e), 12u);
    TearDown();
  }
}

}  // namespace

// Renders every menu panel as a player sees it, in each of the eight languages, and checks that
// each frame shows its panel and that its layout holds (support/layout_check.h). With
// RECESS_SCREENSHOT_DIR set, the frames are written there as PNGs (menu_<language>_<panel>.png)
// for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "frontend/menu_fixture.h"
#include "support/layout_check.h"
#include "support/screen_check.h"

using testing_support::MenuTest;
using testing_support::RunScript;

using testing_support::ColourVariety;
using testing_support::JoinLines;
using testing_support::LayoutProblems;
using testing_support::Shot;

namespace {

/// Saves the frame, then checks that it shows a finished panel laid out soundly.
void Look(engine::Engine& e, const std::string& shot) {
  Shot(e, shot);
  EXPECT_GT(ColourVariety(e), 12u);
  const auto problems = LayoutProblems(e);
  EXPECT_TRUE(problems.empty()) << shot << ":" << JoinLines(problems);
}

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
  for (const char* language : {"EN", "ES", "FR", "PT", "RU", "DE", "IT", "ID"}) {
    SCOPED_TRACE(language);
    BootMenu({std::string("PP_language=") + language, "nivel_challenge=4"});
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      ASSERT_TRUE(RunScript(*e, s.script));
      Look(*e, std::string("menu_") + language + "_" + s.name);
    }
    // Back from the last level won: the ladder, its complete panel and the rating prompt.
    session()->menuDesdeChallenge = true;
    session()->nivelChallenge = 18;
    session()->ultimoChallengeGanado = true;
    ReturnToMenu();
    Look(*e, std::string("menu_") + language + "_rate");
    ASSERT_TRUE(RunScript(*e, "click rate.no\nwait 0.5"));
    Look(*e, std::string("menu_") + language + "_challenge_win");
    TearDown();
  }
}

}  // namespace

// The tutorial overlay: the right page per game, the seen flag, and who stops game time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "session/ctrl_tutorial.h"
#include "session_fixture.h"

using testing_support::RunFrames;
using testing_support::RunScript;
using testing_support::SessionTest;

namespace {

// Opens the tutorial overlay directly through the session in an empty scene, with no match
// running. One test goes through the page of each game with pausing on, the other checks that an
// overlay opened without pausing leaves the time scale as it was.
TEST_F(SessionTest, TutorialShowsThePageOfItsGameAndMarksItSeen) {
  Boot({}, "solo", "facil", "SessionTestEmpty");
  RunFrames(*e, 1);
  Ctrl_Tutorial* t = session()->tutorial;
  ASSERT_NE(t, nullptr);
  for (Game::game g : kAllGames) {
    SCOPED_TRACE(std::string(GameName(g)));
    // The game values start at 1 while the overlay's lists start at 0.
    const size_t i = static_cast<size_t>(g) - 1;
    EXPECT_EQ(e->prefs().GetInt(TutorialPrefKey(g)), 0);
    session()->MostrarTutorial(g, true);
    EXPECT_EQ(e->time().timeScale(), 0.0f);
    EXPECT_EQ(t->imgTuto->sprite, t->lSprites[i]);
    EXPECT_EQ(t->txtExplicacion->text, session()->sTraduccion(t->lTutoriales[i]));
    EXPECT_EQ(t->imgFondo->color.r, t->lColoresFondo[i].r);
    // The flag is already set while the page is open, before OK is clicked.
    EXPECT_EQ(e->prefs().GetInt(TutorialPrefKey(g)), 1);
    t->ClickOkTutorial();
    EXPECT_EQ(e->time().timeScale(), 1.0f);
    EXPECT_FALSE(t->gameObject().activeSelf());
  }
  EXPECT_EQ(TutorialPrefKey(Game::game::JumpRope), "tutorial_JumpRope");
  // Written through to disk at once, so a crash right after keeps the flag.
  EXPECT_FALSE(recorder->OfKind("save").empty());
}

TEST_F(SessionTest, TutorialWithoutPausingLeavesTimeAlone) {
  Boot({}, "solo", "facil", "SessionTestEmpty");
  RunFrames(*e, 1);
  // Time is stopped beforehand by someone else; if closing the overlay restored it to 1, the check
  // below would fail.
  e->time().SetTimeScale(0.0f);
  session()->MostrarTutorial(Game::game::Tag, false);
  ASSERT_TRUE(RunScript(*e, "click tutorial.ok\nframes 2"));
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  EXPECT_EQ(PanelState("tutorial"), false);
}

}  // namespace

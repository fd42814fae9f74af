// The party screens in every language: the players picker, the cup's set-up, its standings
// between games (mirrored for two), its podium and the records panel, each laid out soundly
// (PNGs with RECESS_SCREENSHOT_DIR set).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frontend/menu_fixture.h"
#include "support/layout_check.h"
#include "support/screen_check.h"

using testing_support::JoinLines;
using testing_support::LayoutProblems;
using testing_support::MenuTest;
using testing_support::RunScript;
using testing_support::Shot;

namespace {

// Takes a screenshot of the current screen and checks its layout; a problem fails the test without
// stopping it, so the remaining screens are still looked at. For each language the test boots the
// menu three times: once to walk through the panels by clicks, and twice with a stored cup state
// that brings up the standings and then the podium. The preferences have to be complete before
// BootMenu is called.
void Look(engine::Engine& e, const std::string& shot) {
  Shot(e, shot);
  const auto problems = LayoutProblems(e);
  EXPECT_TRUE(problems.empty()) << shot << ":" << JoinLines(problems);
}

const std::vector<std::string> kNamedPlayers = {"player1_name=Christopher", "player1_color=2",
                                                "player1_animal=0",         "player2_name=Mia",
                                                "player2_color=5",          "player2_animal=5"};

TEST_F(MenuTest, PartyScreensDrawInEveryLanguage) {
  for (const char* language : {"EN", "ES", "FR", "PT", "RU", "DE", "IT", "ID"}) {
    SCOPED_TRACE(language);
    std::vector<std::string> prefs = kNamedPlayers;
    prefs.push_back(std::string("PP_language=") + language);
    // The record keys spell the first name as Christophe, ten of the eleven letters stored above,
    // so they change along with those names.
    prefs.push_back("rec_Christophe|Mia_TugWar=r1 5 3 1 0 2 0 4 123 201");
    prefs.push_back("rec_Christophe|Mia_Tag=r1 1 4 0 1 3 1 3 0 480");
    prefs.push_back("rec_cups_Christophe|Mia=c1 2 1");
    BootMenu(prefs);
    const std::string name = std::string("party_") + language + "_";
    Look(*e, name + "start");
    ASSERT_TRUE(RunScript(*e, "click menu.players\nwait 0.6"));
    Look(*e, name + "players");
    ASSERT_TRUE(RunScript(*e, "click players.close\nwait 0.5\nclick menu.records\nwait 0.6"));
    Look(*e, name + "records");
    ASSERT_TRUE(RunScript(*e, "click records.vs_cpu\nwait 0.2"));
    Look(*e, name + "records_cpu");
    ASSERT_TRUE(RunScript(*e, "click records.close\nwait 0.5\nclick menu.cup\nwait 0.6"));
    Look(*e, name + "cup");
    ASSERT_TRUE(RunScript(*e, "click cup.vs_cpu\nwait 0.2"));
    Look(*e, name + "cup_cpu");
    // Called by hand so that the menu can be booted again; GoogleTest calls it once more after the
    // test.
    TearDown();

    // Half way through a two-player cup, and at its end.
    prefs.push_back("cup_state=u1 0 0 3 3 2 3 6 2 1 1 0 2 2 5");
    BootMenu(prefs);
    Look(*e, name + "standings");
    TearDown();
    // Replaces the cup state pushed last, so nothing may be appended between the two.
    prefs.back() = "cup_state=u1 0 0 3 4 2 3 6 1 4 1 1 0 2 2 5 0 10 10 1 45 30";
    BootMenu(prefs);
    Look(*e, name + "podium");
    TearDown();
  }
}

}  // namespace

// Party night: players, records and the cup, in their own rules and through the real menu.
#include <algorithm>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "frontend/ctrl_menu.h"
#include "frontend/cup_screens.h"
#include "session/cup.h"
#include "session/game_catalogue.h"
#include "session/players.h"
#include "session/records.h"
#include "session/session_fixture.h"

namespace {

using testing_support::RunFrames;
using testing_support::RunScript;

// ---- players ----------------------------------------------------------------------------------

TEST(PlayersTest, NamesAreCleanedToLettersDigitsAndSingleSpaces) {
  // A hyphen counts as a word break: "Ivan-Ivanovich-Petrov" first reads as "Ivan Ivanovich
  // Petrov" and is then cut to ten characters, the space included, giving "Ivan Ivano". Marks at
  // the ends leave nothing behind, and letters outside ASCII are kept.
  const std::pair<const char*, const char*> cases[] = {
      {"Ana", "Ana"},         {"  Ana   Maria ", "Ana Maria"},
      {"Zoë", "Zoë"},         {"Ivan-Ivanovich-Petrov", "Ivan Ivano"},  // ten characters at most
      {"<script>", "script"}, {"\xff\xfe", ""},                         // not UTF-8: nothing kept
      {"Юля", "Юля"},         {"", ""},
  };
  for (const auto& [raw, clean] : cases) EXPECT_EQ(players::CleanName(raw), clean) << raw;
}

TEST(PlayersTest, ShortNamesCutByCharactersAndEndInAnEllipsis) {
  // The ellipsis takes one of the seven places, so a name that is too long keeps at most six
  // characters of its own. "Abcde Fg" has eight: its first six are "Abcde " with a space at the
  // end, which is dropped, so the result is only six characters long.
  const std::pair<const char*, const char*> cases[] = {
      {"Ana", "Ana"},
      {"Johanna", "Johanna"},        // seven fit
      {"Leonardo", "Leonar\u2026"},  // eight do not
      {"Ana Maria", "Ana Ma\u2026"},
      {"Ana Mar", "Ana Mar"},
      {"Abc Defg", "Abc De\u2026"},
      {"Abcde Fg", "Abcde\u2026"},  // no space left before the ellipsis
      {"\u042e\u043b\u0438\u044f\u043d\u043d\u0430\u0431",
       "\u042e\u043b\u0438\u044f\u043d\u043d\u2026"},  // characters, not bytes
      {"", ""},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(players::ShortName(name, 7), shown) << name;
}

class PlayersPrefsTest : public testing_support::SessionTest {};

TEST_F(PlayersPrefsTest, DefaultsAreBlueAndRedWithoutNamesAndBadValuesReadAsDefaults) {
  // Values out of range do not clamp to the nearest valid one: colour 99 falls back to player 2's
  // own default, 1, and animal -7 to -1. The stored name is cleaned on loading too, so a
  // preference edited by hand obeys the same rules as a typed name.
  Boot({"player2_color=99", "player1_animal=-7", "player1_name=  Ana!! "});
  const players::Profile p1 = players::Load(e->prefs(), 1);
  const players::Profile p2 = players::Load(e->prefs(), 2);
  EXPECT_EQ(p1.name, "Ana");
  EXPECT_EQ(p1.color, 0);
  EXPECT_EQ(p1.animal, -1);
  EXPECT_EQ(p2.name, "");
  EXPECT_EQ(p2.color, 1);
  EXPECT_EQ(players::DisplayName(p2, 2, false), "Player 2");
  EXPECT_EQ(players::ArtOf(p2, 2), "runner_red");
}

// ---- records ----------------------------------------------------------------------------------

TEST(RecordsTest, StreaksFollowTheWinnerAndADrawEndsThem) {
  records::PairRecord r;
  // Three wins for side 0, one for side 1, a draw (-1), then two more for side 1. Had the draw not
  // ended the streak, side 1 would stand at three in a row and not two. The best streak stays with
  // side 0, since 2 does not beat 3.
  const int sides[] = {0, 0, 0, 1, -1, 1, 1};
  // WithMatch hands back the updated record, so the result has to be assigned. The time is in
  // tenths: 100 is 10.0 s.
  for (int s : sides) r = records::WithMatch(r, s, 100);
  EXPECT_EQ(r.wins[0], 3);
  EXPECT_EQ(r.wins[1], 3);
  EXPECT_EQ(r.draws, 1);
  EXPECT_EQ(r.streakSide, 1);
  EXPECT_EQ(r.streakLength, 2);
  EXPECT_EQ(r.bestSide, 0);
  EXPECT_EQ(r.bestLength, 3);
  r = records::WithMatch(r, 1, 42);
  EXPECT_EQ(r.fastestTenths[1], 42);
  r = records::WithMatch(r, 1, 80);
  EXPECT_EQ(r.fastestTenths[1], 42) << "a slower win keeps the fastest";
}

TEST(RecordsTest, EntriesParseBackAndDamagedOnesAreRejected) {
  records::PairRecord r;
  r = records::WithMatch(r, 0, 123);
  records::PairRecord back;
  ASSERT_TRUE(records::Parse(records::Format(r), back));
  EXPECT_EQ(back, r);
  // A valid entry is the mark "r1" and exactly nine whole numbers. These fail in turn by being
  // empty, too short, marked "r2", not numeric, one number too long, negative in a win count, or
  // naming a side 5. The last one is well formed but contradicts itself: a current streak of 4
  // cannot exceed a best streak of 2.
  for (const char* bad : {"", "r1", "r1 1 2 3", "r2 0 0 0 -1 0 -1 0 0 0", "r1 a 0 0 -1 0 -1 0 0 0",
                          "r1 0 0 0 -1 0 -1 0 0 0 0", "r1 -1 0 0 -1 0 -1 0 0 0",
                          "r1 0 0 0 5 0 -1 0 0 0", "r1 0 0 0 0 4 0 2 0 0"}) {
    records::PairRecord out;
    EXPECT_FALSE(records::Parse(bad, out)) << bad;
  }
}

class RecordsPrefsTest : public testing_support::SessionTest {};

TEST_F(RecordsPrefsTest, APairIsTheSameWhicheverSideEachNameSitsOn) {
  Boot();
  // The winner is given by position in the call, 1 for the first name. So Leo wins this match and
  // Ana the next, although both calls pass 1.
  records::AddMatch(*e, "Leo", "Ana", Game::game::TugWar, 1, 12.34f);
  records::AddMatch(*e, "Ana", "Leo", Game::game::TugWar, 1, 20.0f);
  const records::PairRecord r =
      records::Read(*e, records::MakePair("Ana", "Leo"), Game::game::TugWar);
  EXPECT_EQ(r.wins[0], 1);  // Ana
  EXPECT_EQ(r.wins[1], 1);  // Leo
  // Leo's 12.34 s is stored as 123 tenths; the hundredths are dropped.
  EXPECT_EQ(r.fastestTenths[1], 123);
  // The key holds the names in the pair's own order, Ana first, even though the first match was
  // added with Leo first.
  EXPECT_TRUE(e->prefs().HasKey("rec_Ana|Leo_TugWar"));
}

TEST_F(RecordsPrefsTest, ADamagedEntryLosesOnlyItself) {
  Boot({"rec_Ana|Leo_TugWar=r1 oops", "rec_Ana|Leo_Tag=r1 4 1 0 0 4 0 4 50 0",
        "rec_cups_Ana|Leo=c1 x"});
  const records::Pair pair = records::MakePair("Ana", "Leo");
  // A damaged entry reads as an empty record, while the Tag entry of the same pair keeps its four
  // wins.
  EXPECT_EQ(records::Read(*e, pair, Game::game::TugWar).played(), 0);
  EXPECT_EQ(records::Read(*e, pair, Game::game::Tag).wins[0], 4);
  EXPECT_EQ(records::ReadCups(*e, pair)[0], 0);
  // The damage must not pass silently: each bad entry is reported under its own preference key.
  EXPECT_NE(recorder->ErrorTexts().find("rec_Ana|Leo_TugWar is damaged"), std::string::npos);
  EXPECT_NE(recorder->ErrorTexts().find("rec_cups_Ana|Leo is damaged"), std::string::npos);
  // Counting again writes a whole entry over the damaged one.
  records::AddMatch(*e, "Ana", "Leo", Game::game::TugWar, 2, 9.0f);
  // The match was added with winner 2, the second name, so it lands on Leo's side. The count is 1
  // because nothing of the damaged text is carried over.
  EXPECT_EQ(records::Read(*e, pair, Game::game::TugWar).wins[1], 1);
}

// ---- cup rules --------------------------------------------------------------------------------

TEST(CupTest, StateParsesBackAndMalformedOnesAreRejected) {
  cup::State s;
  s.vsCpu = true;
  s.difficulty = 2;
  s.games = {Game::game::Tag, Game::game::TugWar};
  s.planned = 2;
  s.matches = {{2, 0, 45}};
  cup::State back;
  ASSERT_TRUE(cup::Parse(cup::Format(s), back));
  EXPECT_EQ(back, s);
  // Among these are a text that ends early, difficulty 3, game number 7, two matches for a cup of
  // one game, a match won by player 3, and a stray 9 after a complete state. Anything left over
  // makes the whole text invalid.
  for (const char* bad :
       {"", "u1", "u1 1 2 2 2 6 0", "u1 1 3 1 1 6 0", "u1 1 0 1 1 7 0", "u1 0 0 3 2 1 2 0",
        "u1 0 0 1 1 1 2 0 0 0 0 0 0", "u1 0 0 1 1 1 1 3 0 0", "u1 0 0 1 1 1 0 9"}) {
    cup::State out;
    EXPECT_FALSE(cup::Parse(bad, out)) << bad;
  }
}

TEST(CupTest, OnlyTheNextGameCountsAndALevelCupGetsADecider) {
  // A fixed seed keeps the drawn deciders the same on each run.
  engine::Random random(5);
  cup::State s;
  s.games = {Game::game::TugWar, Game::game::Tag};
  s.planned = 2;
  // A refused result must leave the cup as it was: after both refusals the first game is still
  // next and is accepted below.
  EXPECT_FALSE(cup::AddResult(s, Game::game::Tag, false, {1, 1, 0}, random)) << "not next";
  EXPECT_FALSE(cup::AddResult(s, Game::game::TugWar, true, {1, 1, 0}, random)) << "other mode";
  EXPECT_TRUE(cup::AddResult(s, Game::game::TugWar, false, {1, 1, 0}, random));
  EXPECT_TRUE(cup::AddResult(s, Game::game::Tag, false, {2, 3, 45}, random));
  ASSERT_EQ(s.games.size(), 3u) << "1:1 after the planned games draws a decider";
  // Games are counted from zero and the planned number stays 2, so index 2 is the first decider.
  EXPECT_TRUE(s.IsDecider(2));
  EXPECT_FALSE(s.Finished());
  // The decider is drawn at random, so the test asks the cup which game is next. The result starts
  // with the winner, and 0 there means a draw.
  EXPECT_TRUE(cup::AddResult(s, *s.Next(), false, {0, 2, 2}, random));
  ASSERT_EQ(s.games.size(), 4u) << "a drawn decider draws another";
  EXPECT_TRUE(cup::AddResult(s, *s.Next(), false, {2, 0, 1}, random));
  EXPECT_TRUE(s.Finished());
  // Player 1 won one game and player 2 two, the last of them the second decider; the drawn one
  // counts for neither.
  EXPECT_EQ(s.Winner(), 2);
}

TEST(CupTest, ARandomDrawIsThreeDifferentGames) {
  engine::Random random(9);
  // Three independent picks from six games would all differ in only about five draws of nine, so
  // fifty good draws in a row cannot be put down to luck.
  for (int i = 0; i < 50; ++i) {
    auto games = cup::DrawGames(cup::Draw::kRandom, {}, random);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_NE(games[0], games[1]);
    EXPECT_NE(games[1], games[2]);
    EXPECT_NE(games[0], games[2]);
  }
  EXPECT_EQ(cup::DrawGames(cup::Draw::kAll, {}, random).size(), 6u);
}

// ---- the cup through the menu -----------------------------------------------------------------

class CupMenuTest : public testing_support::SessionTest {
 protected:
  // The list is taken by value and the shared entries are added after the test's own. The scripts
  // have no steps for a tutorial, so the flag of each of the six games is set before the menu
  // scene is booted.
  void BootMenu(std::vector<std::string> prefs = {}) {
    for (const char* g : {"GreenRedLight", "TugWar", "Tag", "SpinBattle", "CapRace", "JumpRope"})
      prefs.push_back(std::string("tutorial_") + g + "=1");
    prefs.push_back("rate_mostrado=1");
    Boot(prefs, "solo", "normal", "Menu");
  }
  std::vector<std::string> AnalyticsNames() const {
    std::vector<std::string> out;
    for (const auto& ev : recorder->OfKind("analytics")) out.push_back(ev["name"]);
    return out;
  }
};

TEST_F(CupMenuTest, AThreeGameCupAgainstTheCpuGoesFromTheStartPanelToThePodiumAndTheRecords) {
  adsJson.clear();  // the real ad pacing: interstitials may come between games
  BootMenu({"player1_name=Ana"});
  // The same steps end all three matches. The last one must show no interstitial, so a click on an
  // absent ad.close has to pass without failing the script.
  const std::string toResult = "wait 70\nclick ad.close\nframes 2\nclick result.menu\nwait 1\n";
  // The button for all games selects six, and clicking three of them again takes those out. Red
  // Light, Tug of War and Tag remain, which the records at the end confirm. No playing input is
  // sent, so the matches are left to the CPU.
  ASSERT_TRUE(RunScript(*e,
                        "click menu.cup\nwait 0.5\nclick cup.vs_cpu\nclick cup.difficulty.3\n"
                        "click cup.all\nclick cup.game.SpinBattle\nclick cup.game.CapRace\n"
                        "click cup.game.JumpRope\nclick cup.start\n" +
                            toResult,
                        60 * 200));
  EXPECT_EQ(PanelState("cup.standings"), true);
  ASSERT_TRUE(RunScript(*e, "click cup.next\n" + toResult, 60 * 200));
  EXPECT_EQ(PanelState("cup.standings"), true);
  // Interstitials are allowed between the earlier games, so only events recorded from here on are
  // searched for one.
  const size_t lastMatchFrom = recorder->events.size();
  ASSERT_TRUE(RunScript(*e, "click cup.next\n" + toResult, 60 * 200));
  EXPECT_EQ(PanelState("cup.podium"), true);
  // No full-screen ad between the last match and the podium.
  for (size_t i = lastMatchFrom; i < recorder->events.size(); ++i) {
    const auto& ev = recorder->events[i];
    if (ev["kind"] == "panel") {
      EXPECT_NE(ev["id"], "ad.interstitial");
    }
  }
  const std::vector<std::string> names = AnalyticsNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "cup_start"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "cup_end"), names.end());
  // The CPU won all three at hard: its records and its cup.
  const records::Pair pair = records::MakePair("Ana", "@dificil");
  // Cups are stored in the pair's order, not the order of the call. Ana was passed first, so the
  // CPU is at index 1, unless the pair was swapped, which puts it at 0.
  EXPECT_EQ(records::ReadCups(*e, pair)[pair.swapped ? 0 : 1], 1);
  for (Game::game g : {Game::game::GreenRedLight, Game::game::TugWar, Game::game::Tag})
    EXPECT_EQ(records::Read(*e, pair, g).played(), 1) << GameName(g);
  ASSERT_TRUE(RunScript(*e, "click podium.close\nwait 0.5\n"));
  // The stored cup must go with the podium, or the next start would take it for one still in
  // progress.
  EXPECT_FALSE(e->prefs().HasKey(cup::kPrefCupState));
  EXPECT_EQ(PanelState("cup.podium"), false);
}

TEST_F(CupMenuTest, ACupLeftHalfWayOpensOnItsStandingsAfterARestart) {
  // A two-player cup of three games, numbered 2, 3 and 6, with one match already played and won by
  // player 1. The next is therefore the second, game 3, which is SpinBattle below.
  BootMenu({"cup_state=u1 0 0 3 3 2 3 6 1 1 1 0"});
  RunFrames(*e, 30);
  EXPECT_EQ(PanelState("cup.standings"), true);
  ASSERT_TRUE(RunScript(*e, "click cup.next\nframes 2\n"));
  EXPECT_EQ(e->activeScene(), "SpinBattle");
  EXPECT_EQ(session()->modoJuegoAct, GameManager::modoJuego::players2);
}

TEST_F(CupMenuTest, ADamagedCupIsReportedAndTheMenuOpensAsUsual) {
  BootMenu({"cup_state=u1 9 9"});
  RunFrames(*e, 30);
  EXPECT_NE(recorder->ErrorTexts().find("cup in progress could not be read"), std::string::npos);
  // The unreadable state is removed as well as reported, so it is not met again at the next start.
  EXPECT_FALSE(e->prefs().HasKey(cup::kPrefCupState));
  // Anything but open will do here. In the test of leaving a cup the panel has been open first, so
  // there it must read exactly false.
  EXPECT_NE(PanelState("cup.standings"), true);
}

TEST_F(CupMenuTest, LeavingACupForgetsIt) {
  BootMenu({"cup_state=u1 0 0 3 3 2 3 6 1 1 1 0"});
  RunFrames(*e, 30);
  ASSERT_TRUE(RunScript(*e, "click cup.quit\nwait 0.5\n"));
  EXPECT_FALSE(e->prefs().HasKey(cup::kPrefCupState));
  EXPECT_EQ(PanelState("cup.standings"), false);
}

TEST_F(CupMenuTest, TheKeyboardStartsACupAndPlaysItsNextGameFromTheStandings) {
  BootMenu();
  // Down from Play is the cup; Enter opens it with the focus on its start button.
  ASSERT_TRUE(RunScript(*e, "key down\nframes 2\nkey down\nframes 2\nkey enter\nwait 0.6\n"));
  ASSERT_EQ(PanelState("cup"), true);
  ASSERT_TRUE(RunScript(*e, "key enter\nframes 3\n"));
  // Which game comes first is not laid down here, so this only checks that the menu was left; the
  // scene's name is then kept for the comparison at the end.
  EXPECT_NE(e->activeScene(), "Menu");
  EXPECT_TRUE(e->prefs().HasKey(cup::kPrefCupState));
  // Back in the menu (the pause panel's home), the standings take Enter for the next game.
  const std::string first = e->activeScene();
  session()->menuDesdeJuego = true;
  ASSERT_TRUE(e->LoadScene("Menu"));
  RunFrames(*e, 40);
  ASSERT_EQ(PanelState("cup.standings"), true);
  ASSERT_TRUE(RunScript(*e, "key down\nframes 2\nkey enter\nframes 3\n"));
  EXPECT_EQ(e->activeScene(), first) << "the game left unfinished is still the next one";
}

TEST_F(CupMenuTest, NamesAreTypedOnTheKeyboardAndKeptInThePreferences) {
  BootMenu();
  ASSERT_TRUE(RunScript(*e,
                        "click menu.players\nwait 0.5\nclick players.p2.name\n"
                        "key m\nframes 1\nkey a\nframes 1\nkey x\nframes 1\nkey x\nframes 1\n"
                        "key backspace\nframes 1\nkey space\nframes 1\nkey j\nframes 1\n"
                        "key enter\nframes 2\n"
                        "click players.p2.color.3\nclick players.p2.animal.4\nframes 2\n"));
  // The typed letters m, a, x, x, backspace, space and j arrive in lower case, and each word gets
  // its capital. The buttons count from one but the stored values from zero, so color.3 is kept as
  // 2 and animal.4 as 3.
  const players::Profile p2 = players::Load(e->prefs(), 2);
  EXPECT_EQ(p2.name, "Max J");
  EXPECT_EQ(p2.color, 2);
  EXPECT_EQ(p2.animal, 3);
  // Player 1's colour is taken: player 2 cannot wear it.
  ASSERT_TRUE(RunScript(*e, "click players.p2.color.1\nframes 2\n"));
  // Button 1 is colour 0, which player 1 holds by default without any saved preference. The
  // refused click leaves the earlier choice in place.
  EXPECT_EQ(players::Load(e->prefs(), 2).color, 2);
}

}  // namespace

// ---- names on the scoreboard ------------------------------------------------------------------

namespace scoreboard {

// Equality covers the kind, the text and the exact rectangle with no tolerance, so two dumps are
// equal only if no widget moved, changed or swapped its place in the list.
struct Widget {
  std::string kind, text;
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Widget&) const = default;
};

class ScoreboardNamesTest : public testing_support::SessionTest {
 protected:
  /// The visible widgets of `game`'s real match scene in `mode`, booted with `prefs`.
  std::vector<Widget> Dump(Game::game game, const std::string& mode,
                           std::vector<std::string> prefs) {
    prefs.push_back("tutorial_" + std::string(GameName(game)) + "=1");
    Boot(prefs, mode, "normal", std::string(GameInfoOf(game).scene));
    // EXPECT and not ASSERT, because GoogleTest's fatal checks can only be used in functions that
    // return void.
    EXPECT_TRUE(RunScript(*e, "wait 0.5\ndump"));
    std::vector<Widget> out;
    const auto dumps = recorder->OfKind("ui");
    if (dumps.empty()) return out;
    for (const auto& w : dumps.back()["widgets"])
      out.push_back({w["kind"], w["text"], w["rect"][0], w["rect"][1], w["rect"][2], w["rect"][3]});
    // Ends this session so that the same test can boot another. The list returned owns its strings
    // and does not depend on the session. GoogleTest calls TearDown again after the test, so it
    // has to bear a second call.
    TearDown();
    return out;
  }
  // Finds the first text widget with exactly this text. The pointer leads into the caller's list
  // and is valid only while that list lives unchanged.
  static const Widget* Find(const std::vector<Widget>& widgets, const std::string& text) {
    for (const Widget& w : widgets)
      if (w.kind == "text" && w.text == text) return &w;
    return nullptr;
  }
  /// `named` without the widgets lying inside the tag whose name label is `text`.
  static std::vector<Widget> WithoutTagOf(std::vector<Widget> named, const std::string& text) {
    const Widget* label = Find(named, text);
    if (!label) return named;
    // The tag is the panel-wide card right around its name label.
    const Widget tag = *std::find_if(named.begin(), named.end(), [label](const Widget& w) {
      // The height limit keeps out larger images that also surround the label, such as a
      // background.
      return w.kind == "image" && w.x <= label->x && w.x + w.w >= label->x + label->w &&
             w.y <= label->y && w.y + w.h >= label->y + label->h && w.h < 100.0f;
    });
    // The card was copied beforehand because erasing shifts the elements, after which the label
    // pointer can no longer be relied on. The card lies within its own bounds and goes too; half a
    // unit of slack allows for rounding.
    std::erase_if(named, [&tag](const Widget& w) {
      return w.x >= tag.x - 0.5f && w.x + w.w <= tag.x + tag.w + 0.5f && w.y >= tag.y - 0.5f &&
             w.y + w.h <= tag.y + tag.h + 0.5f;
    });
    return named;
  }
};

// Player 2's name has eight characters, one more than a tag shows, so the tests look for its
// shortened form.
const std::vector<std::string> kNames = {"player1_name=Ana", "player1_animal=2",
                                         "player2_name=Leonardo", "player2_color=3"};

TEST_F(ScoreboardNamesTest, NamedPlayersGetTheirTagOnTheScoreboardInEveryGame) {
  for (Game::game g : kAllGames) {
    SCOPED_TRACE(GameName(g));
    const auto two = Dump(g, "players2", kNames);
    const Widget* ana = Find(two, "Ana");
    const Widget* leo = Find(two, "Leonar\u2026");  // cut to fit the tag
    // Both pointers are used below, so a missing tag has to stop the test here.
    ASSERT_TRUE(ana && leo);
    // Player 2's tag on their own (upper) half, player 1's on the lower; both at the right edge
    // with the board, so clear of the middle of the play area.
    EXPECT_LT(leo->y, ana->y);
    // The halves meet at y = 480 and y grows downwards. The bottom of player 2's label is compared
    // with that line, but for player 1 the top, so neither label may touch the middle. The check
    // across asks for more than 540 * 0.6 = 324.
    EXPECT_LT(leo->y + leo->h, 480.0f);
    EXPECT_GT(ana->y, 480.0f);
    EXPECT_GT(ana->x, 540.0f * 0.6f);
    // Against the CPU only player 1 has a tag; the CPU keeps its plain score.
    const auto solo = Dump(g, "solo", kNames);
    EXPECT_TRUE(Find(solo, "Ana"));
    // Player 2's name is still saved in this run, so both its short and its full form must be
    // absent.
    EXPECT_FALSE(Find(solo, "Leonar\u2026"));
    EXPECT_FALSE(Find(solo, "Leonardo"));
  }
}

TEST_F(ScoreboardNamesTest, AnUnnamedPlayerKeepsThePlainScoreboard) {
  for (Game::game g : {Game::game::TugWar, Game::game::GreenRedLight}) {
    SCOPED_TRACE(GameName(g));
    // The same match with names and without: only the tags differ.
    const auto plain = Dump(g, "players2", {});
    const auto named = Dump(g, "players2", {"player1_name=Ana", "player2_name=Mia"});
    EXPECT_FALSE(Find(plain, "Player 1"));
    EXPECT_FALSE(Find(plain, "Player 2"));
    EXPECT_EQ(named.size(), plain.size() + 8);  // two tags: card, disc, look, name
    // With both tags taken out, the rest must match the plain scene widget for widget, which shows
    // that adding a tag moves nothing else.
    EXPECT_EQ(WithoutTagOf(WithoutTagOf(named, "Ana"), "Mia"), plain);
    // One named player: only theirs; an animal or colour alone adds no tag.
    const auto one = Dump(g, "players2", {"player2_name=Mia", "player1_animal=3"});
    EXPECT_FALSE(Find(one, "Player 1"));
    // Four more widgets make exactly one tag, player 2's; player 1's saved animal adds none.
    EXPECT_EQ(one.size(), plain.size() + 4);
  }
}

}  // namespace scoreboard

// ---- the records panel ------------------------------------------------------------------------

TEST_F(CupMenuTest, TheRecordsPanelShowsTheCurrentAndBestStreakAndTheFastestWin) {
  // A stored entry and the full text expected for it. In the first, 90 tenths beats 150, so Leo is
  // named with 9.0 s. In the second, Leo's 0 means no time on record and must not win as the
  // smallest. The third has no wins, so the times and streaks are left out altogether.
  struct Case {
    const char* entry;
    const char* detail;
  };
  // Ana is side 0 of the pair, Leo side 1 (wins, wins, draws, streak side and length, best side
  // and length, each side's fastest win in tenths).
  const Case cases[] = {
      {"r1 3 2 1 1 2 0 3 150 90",
       "Draws 1 \xC2\xB7 Fastest 9.0 s (Leo)\n"
       "Current streak 2 (Leo) \xC2\xB7 Best streak 3 (Ana)"},
      // A draw ended the streak: only the best stays.
      {"r1 3 2 1 -1 0 0 3 150 0", "Draws 1 \xC2\xB7 Fastest 15.0 s (Ana)\nBest streak 3 (Ana)"},
      {"r1 0 0 2 -1 0 -1 0 0 0", "Draws 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    BootMenu(
        {"player1_name=Ana", "player2_name=Leo", std::string("rec_Ana|Leo_TugWar=") + c.entry});
    ASSERT_TRUE(RunScript(*e, "click menu.records\nwait 0.6\ndump"));
    const auto dumps = recorder->OfKind("ui");
    ASSERT_FALSE(dumps.empty());
    bool found = false;
    // Both lines belong to a single label, so the whole text, line break included, has to match
    // one widget.
    for (const auto& w : dumps.back()["widgets"])
      if (w["text"] == c.detail) found = true;
    EXPECT_TRUE(found) << c.detail;
    // Each entry is read by a freshly booted menu, so the session is closed before the next round.
    TearDown();
  }
}

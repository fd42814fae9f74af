// The result screen's decisions: badges, sounds, the session tally, challenge progress and the
// analytics outcome word, for both layouts.
#include <gtest/gtest.h>

#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "localisation/text_codes.h"
#include "session/match_screens.h"
#include "session_fixture.h"

using testing_support::SessionTest;

namespace {

// Plays short matches to their end with chosen points and compares what the result screen, the
// saved progress, the session tally and the event log hold afterwards. Each row of the outcome
// table drives one run: boot, wait out the countdown, add the points, call Terminar, then look at
// the traces. A second suite reads the visible labels back through the UI transforms to learn
// which way each one faces. Two small tests need no match and build a badge and a scoreboard on a
// bare engine.
struct OutcomeCase {
  const char* name;
  const char* mode;
  bool challenge;
  int level;        // session's nivelChallenge
  int storedLevel;  // "nivel_challenge" before the match (-1 = absent)
  int p1, p2;
  // Expected:
  const char* sound;
  // Player 1's count, then player 2's, after this one match. A draw counts for both, so 3:3 gives
  // {1, 1}, while challenge matches leave {0, 0}.
  std::vector<int> tally;
  int storedAfter;  // -1 = still absent
  // Compared only in solo rows; in two-player rows it merely sets the opposite starting value.
  bool ultimoGanado;
  const char* word;  // analytics outcome word; "" = no event
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name on failure
// instead of the struct's raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

// The challenge rows pin down how saved progress moves: winning level 5 over a stored 4 raises it
// to 5, winning level 3 over a stored 7 keeps 7, and losing level 6 leaves the stored 5.
const OutcomeCase kCases[] = {
    {"free win vs CPU", "solo", false, -1, -1, 2, 1, "audio_win", {1, 0}, -1, false, "ganar"},
    {"free loss vs CPU", "solo", false, -1, -1, 0, 3, "audio_lose", {0, 1}, -1, false, "perder"},
    {"free draw vs CPU", "solo", false, -1, -1, 3, 3, "audio_draw", {1, 1}, -1, false, "empatar"},
    {"challenge 5 won over 4", "solo", true, 5, 4, 1, 0, "audio_win", {0, 0}, 5, true, "ganar"},
    {"challenge 3 won again over 7",
     "solo",
     true,
     3,
     7,
     1,
     0,
     "audio_win",
     {0, 0},
     7,
     true,
     "ganar"},
    {"challenge lost", "solo", true, 6, 5, 0, 1, "audio_lose", {0, 0}, 5, false, "perder"},
    {"two players, player 2 wins",
     "players2",
     false,
     -1,
     -1,
     1,
     2,
     "audio_draw",
     {0, 1},
     -1,
     false,
     ""},
    {"two players draw", "players2", false, -1, -1, 2, 2, "audio_draw", {1, 1}, -1, false, ""},
};

class OutcomeTest : public SessionTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, DecidesBadgesTallyProgressAndEvent) {
  const OutcomeCase& c = GetParam();
  // With the tutorial marked as seen, the countdown can run without anyone clicking the overlay
  // away.
  std::vector<std::string> prefs{"tutorial_TugWar=1"};
  // A level of -1 writes no key at all, which is what the HasKey check further down depends on.
  if (c.storedLevel >= 0) prefs.push_back("nivel_challenge=" + std::to_string(c.storedLevel));
  Boot(prefs, c.mode, "dificil");
  // The session fields can be set only after Boot, which creates the session on its first frame.
  session()->menuDesdeChallenge = c.challenge;
  session()->nivelChallenge = c.level;
  session()->ultimoChallengeGanado = !c.ultimoGanado;  // must be overwritten
  PlayThroughCountdown();
  game()->AddPuntos(1, c.p1);
  game()->AddPuntos(2, c.p2);
  // Drops what boot and countdown recorded, so the first sound and the single result event found
  // below belong to the end of the match.
  recorder->Clear();
  game()->Terminar();
  e->RunFrame(1.0 / 60.0, {});

  EXPECT_EQ(e->time().timeScale(), 0.0f);
  auto sounds = recorder->OfKind("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front()["clip"], c.sound);
  EXPECT_EQ(session()->lPuntosJugadores, c.tally);
  if (c.storedAfter < 0) {
    EXPECT_FALSE(e->prefs().HasKey("nivel_challenge"));
  } else {
    EXPECT_EQ(e->prefs().GetInt("nivel_challenge"), c.storedAfter);
  }
  if (std::string(c.mode) == "solo") {
    EXPECT_EQ(session()->ultimoChallengeGanado, c.ultimoGanado);
  }

  auto results = recorder->OfKind("result");
  // Stops the test here when the count is wrong, because the lines below index the first element.
  ASSERT_EQ(results.size(), 1u);
  // Points 1:2 give 2, 1:0 give 1, and equal points such as 3:3 give 0.
  const int winner = c.p1 > c.p2 ? 1 : c.p2 > c.p1 ? 2 : 0;
  EXPECT_EQ(results[0]["winner"], winner);
  EXPECT_EQ(results[0]["game"], "TugWar");
  EXPECT_EQ(results[0]["vs_cpu"], std::string(c.mode) == "solo");

  // The prefix carries the difficulty handed to Boot, so a change there must be repeated here.
  const std::string expectedLog = std::string(">>>FIREBASE EVENT: cpu_TugWar_dificil << ") + c.word;
  // Matches any outcome event whatever its word, so the two-player branch can demand that none was
  // sent.
  bool logged = false;
  for (const auto& line : recorder->Logs())
    logged = logged || line.find(">>>FIREBASE EVENT: cpu_") != std::string::npos;
  if (*c.word) {
    bool found = false;
    for (const auto& line : recorder->Logs())
      found = found || line.find(expectedLog) != std::string::npos;
    EXPECT_TRUE(found) << expectedLog;
  } else {
    EXPECT_FALSE(logged) << "two-player matches send no analytics";
  }

  // Exactly one badge object shows per side, and it is the right one.
  auto* r = game()->resultado;
  // Joins the names of all active badges, so two showing at once give "ganarempatar" and none
  // gives an empty string; both fail the comparison with a single word.
  auto shown = [](Ctrl_PlayerResultado* b) {
    std::string s;
    if (b->goGanar->activeSelf()) s += "ganar";
    if (b->goEmpatar->activeSelf()) s += "empatar";
    if (b->goPerder->activeSelf()) s += "perder";
    return s;
  };
  if (std::string(c.mode) == "solo") {
    EXPECT_TRUE(r->goPanel1Player->activeSelf());
    EXPECT_FALSE(r->goPanel2Players->activeSelf());
    // The lone badge speaks for player 1, so a CPU win (winner 2) reads "perder".
    EXPECT_EQ(shown(r->p1vsCPU), winner == 1 ? "ganar" : winner == 2 ? "perder" : "empatar");
  } else {
    EXPECT_TRUE(r->goPanel2Players->activeSelf());
    EXPECT_EQ(shown(r->lPlayersVS[0]), winner == 1 ? "ganar" : winner == 2 ? "perder" : "empatar");
    EXPECT_EQ(shown(r->lPlayersVS[1]), winner == 2 ? "ganar" : winner == 1 ? "perder" : "empatar");
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OutcomeCase>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names: "free win vs CPU" becomes "free_win_vs_CPU".
                           std::string n = param.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

/// Every outcome line on the result screen as a player reads it: its words, whether it is turned
/// to face the far player, and whether it sits in the top half.
struct OutcomeLine {
  std::string words;
  bool turned;
  bool topHalf;
  // Lets EXPECT_EQ compare whole vectors of lines.
  bool operator==(const OutcomeLine&) const = default;
};

void PrintTo(const OutcomeLine& l, std::ostream* os) {
  *os << "\"" << l.words << "\"" << (l.turned ? " turned" : " upright")
      << (l.topHalf ? " top" : " bottom");
}

class OutcomeWordsTest : public SessionTest,
                         public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(OutcomeWordsTest, EachPlayerReadsTheOutcomeTurnedTowardsThem) {
  const auto [mode, winner] = GetParam();
  Boot({"tutorial_TugWar=1"}, mode);
  PlayThroughCountdown();
  // Winner 0 adds no points, so the match ends 0:0 as a draw.
  if (winner == 1) game()->AddPuntos(1, 2);
  if (winner == 2) game()->AddPuntos(2, 2);
  game()->Terminar();
  testing_support::RunFrames(*e, 30);

  std::vector<OutcomeLine> lines;
  for (auto* text : game()->resultado->gameObject().GetComponentsInChildren<engine::Text>()) {
    // Labels of the panel not in use are also among the children and must not count as lines.
    if (!e->ui().IsVisible(*text)) continue;
    engine::UINode node;
    ASSERT_TRUE(e->ui().Resolve(text->gameObject(), node));
    const engine::Vec2 centre = node.toCanvas.Apply(node.rect.Center());
    // Turned by 180°: the local x axis points to the screen's left.
    lines.push_back({text->text, node.toCanvas.a < 0.0f, centre.y < 960.0f});
  }
  // A plain int for the lambda to capture; structured bindings cannot be captured by lambdas
  // before C++20.
  const int w = winner;
  // The same result gives each player a different text: with winner 2, player 1 gets the losing
  // words and player 2 the winning ones.
  auto words = [this, w](int player) {
    const char* code = w == 0        ? text_codes::kResultDraw
                       : w == player ? text_codes::kResultYouWin
                                     : text_codes::kResultYouLose;
    return session()->sTraduccion(code);
  };
  std::vector<OutcomeLine> expected;
  if (std::string(mode) == "players2") {
    expected = {{words(1), false, false}, {words(2), true, true}};
  } else {
    expected = {{words(1), false, true}};  // against the CPU no second copy
  }
  // Order counts too: the labels must come in the order of the component search, player 1's line
  // first.
  EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeWordsTest,
                         ::testing::Combine(::testing::Values("players2", "solo"),
                                            ::testing::Values(0, 1, 2)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param)) + "_winner" +
                                  std::to_string(std::get<1>(p.param));
                         });

TEST(PlayerResultado, AnOutcomeOutsideTheThreeShowsNothing) {
  engine::Engine e;
  auto* go = e.CreateObject("Badge");
  auto* badge = go->AddComponent<Ctrl_PlayerResultado>();
  badge->goGanar = e.CreateObject("G", go);
  badge->goEmpatar = e.CreateObject("E", go);
  badge->goPerder = e.CreateObject("P", go);
  // The cast makes a value that matches none of the badge's three outcomes.
  badge->SetEstado(static_cast<Ctrl_PlayerResultado::estado>(7));
  EXPECT_FALSE(badge->goGanar->activeSelf());
  EXPECT_FALSE(badge->goEmpatar->activeSelf());
  EXPECT_FALSE(badge->goPerder->activeSelf());
}

TEST(Scoreboard, WinnerQuery) {
  engine::Engine e;
  auto* sb = e.CreateObject("Board")->AddComponent<Ctrl_Scoreboard>();
  const struct { int p1, p2, winner; } cases[] = {{3, 3, 0}, {4, 3, 1}, {3, 4, 2}, {0, 0, 0}};
  for (const auto& c : cases) {
    // Sets the points directly, so no running match is needed for the query.
    sb->lPuntos = {c.p1, c.p2};
    EXPECT_EQ(sb->ObtPlayerGanador(), c.winner) << c.p1 << ":" << c.p2;
  }
}

}  // namespace

// Jump Rope on the real scene: misses, grading, the streak bonus, identical sets, speeds, the end
// of a match and the CPU.
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/games/jumprope/jump_rope_fixture.h"

namespace testing_support {
namespace {

TEST(JumpRopeRules, DistanceThresholdsAreStrict) {
  const struct {
    float d;
    int points;
  } cases[] = {{0.0f, 3},  {0.59f, 3}, {0.6f, 2},  {-0.6f, 2},
               {1.99f, 2}, {2.0f, 1},  {-2.0f, 1}, {2.35f, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(Ctrl_gameJumpRope::PuntosPorDistancia(c.d), c.points) << "d = " << c.d;
}

// Each step is checked on both sides: 4 gives 1 and 5 gives 2, 11 gives 2 and 12 gives 3, 24 gives
// 3 and 25 gives 4.
TEST(JumpRopeRules, StreakMultiplierSteps) {
  const std::map<int, int> cases = {{1, 1},  {4, 1},  {5, 2},  {11, 2},
                                    {12, 3}, {24, 3}, {25, 4}, {80, 4}};
  for (const auto& [racha, m] : cases)
    EXPECT_EQ(Ctrl_gameJumpRope::Multiplicador(racha), m) << "streak " << racha;
}

TEST_F(JumpRopeTest, ATapOnAnEmptyLaneIsAMissWithItsEffects) {
  Boot("players2");
  PlayThroughCountdown();
  game()->StopAllCoroutines();  // no sets: the lanes stay empty
  // Player 1 starts with a streak of 6, because a streak already at 0 could not show that the miss
  // resets it.
  game()->lPuntosRacha = {6, 0};
  // Counting starts at this index, which keeps the events of the boot and the countdown out of the
  // totals below.
  const size_t from = recorder->events.size();
  ASSERT_TRUE(RunScript(*e, "click jumprope.p1.lane2\nframes 2"));
  EXPECT_EQ(Streak(1), 0);
  EXPECT_EQ(Score(1), 0);
  EXPECT_EQ(Count("score", "", from), 0u);
  EXPECT_EQ(Count("sound", "audio_jump_fail", from), 1u);
  EXPECT_EQ(Count("sound", "audio_fail", from), 1u);
  EXPECT_EQ(Count("sound", "audio_jump", from), 0u);
  EXPECT_TRUE(game()->animP1->IsPlaying("Caida"));
  // Effect 0 of a lane is the miss; the higher indexes belong to hits and equal the points scored.
  EXPECT_TRUE(lane(1, 2)->lParticulas[0]->activeSelf());
  EXPECT_FALSE(lane(1, 1)->lParticulas[0]->activeSelf()) << "only the tapped lane shows the miss";
  EXPECT_FALSE(game()->animP2->IsPlaying("Caida"));
}

TEST_F(JumpRopeTest, AJumpLetThroughIsAMissWithTheSameEffects) {
  Boot("players2");
  PlayThroughCountdown();
  game()->StopAllCoroutines();
  game()->lPuntosRacha = {0, 9};
  Ctrl_SaltoJumpRope* salto = lane(2, 3)->CrearSalto();
  ASSERT_NE(salto, nullptr);
  const size_t from = recorder->events.size();
  // Nobody taps, so the list empties only when the jump passes its button and is dropped. The loop
  // gives up after 5 seconds of game time, and the assertion below then reports it.
  for (int i = 0; i < 60 * 5 && !lane(2, 3)->lSaltos.empty(); ++i) Frame();
  ASSERT_TRUE(lane(2, 3)->lSaltos.empty()) << "the jump never left its button";
  Frames(1);
  EXPECT_EQ(Streak(2), 0);
  EXPECT_EQ(Score(2), 0);
  EXPECT_EQ(Count("sound", "audio_jump_fail", from), 1u);
  EXPECT_EQ(Count("sound", "audio_fail", from), 1u);
  EXPECT_TRUE(game()->animP2->IsPlaying("Caida"));
  EXPECT_TRUE(lane(2, 3)->lParticulas[0]->activeSelf());
}

TEST_F(JumpRopeTest, AHitIsGradedByItsDistanceToTheButton) {
  Boot("players2");
  PlayThroughCountdown();
  game()->StopAllCoroutines();
  // The cue index is one less than the points, so 3 points play lAudiosCorrect[2]. The three hits
  // take the streak only to 3, below the first bonus at 5, so the base points add up unchanged: 3,
  // 5, 6.
  const struct {
    float d;
    int points;
    const char* cue;
  } cases[] = {{0.5f, 3, "lAudiosCorrect[2]"},
               {-1.0f, 2, "lAudiosCorrect[1]"},
               {2.0f, 1, "lAudiosCorrect[0]"}};
  int expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    ParkedJump(1, 4, c.d);
    // The jump must already be touching the button, otherwise the tap would be a miss and the
    // grade would never be tested.
    ASSERT_TRUE(lane(1, 4)->lSaltos.front()->tocandoBoton);
    const size_t from = recorder->events.size();
    ASSERT_TRUE(RunScript(*e, "click jumprope.p1.lane4\nframes 2"));
    expected += c.points;
    EXPECT_EQ(Score(1), expected);
    EXPECT_EQ(Count("sound", c.cue, from), 1u);
    EXPECT_EQ(Count("sound", "audio_jump", from), 1u);
    EXPECT_EQ(Count("sound", "audio_fail", from), 0u);
    EXPECT_TRUE(lane(1, 4)->lParticulas[static_cast<size_t>(c.points)]->activeSelf());
    EXPECT_TRUE(lane(1, 4)->lSaltos.empty());
    EXPECT_TRUE(game()->animP1->IsPlaying("Salto"));
  }
  EXPECT_EQ(Streak(1), 3);
}

// Both parked jumps are graded separately: 0.2 gives 3 points and -1.5 gives 2, so one tap adds 5.
// The streak counts jumps, not taps, and so reaches 2.
TEST_F(JumpRopeTest, OneTapHitsEveryJumpOverItsButton) {
  Boot("players2");
  PlayThroughCountdown();
  game()->StopAllCoroutines();
  ParkedJump(1, 1, 0.2f);
  ParkedJump(1, 1, -1.5f);
  ASSERT_TRUE(RunScript(*e, "click jumprope.p1.lane1\nframes 2"));
  EXPECT_EQ(Score(1), 5);
  EXPECT_EQ(Streak(1), 2);
}

TEST_F(JumpRopeTest, TheStreakBonusMultipliesTheBasePoints) {
  Boot("players2");
  PlayThroughCountdown();
  game()->StopAllCoroutines();
  const struct {
    int before;
    int added;
  } cases[] = {{0, 3}, {3, 3}, {4, 6}, {10, 6}, {11, 9}, {23, 9}, {24, 12}, {40, 12}};
  // The multiplier is taken after the hit has joined the streak: with 4 before, this is hit 5, so
  // 3 base points become 6. The score carries over between rows, hence the difference rather than
  // the total.
  for (const auto& c : cases) {
    const int score = Score(1);
    game()->lPuntosRacha[0] = c.before;
    game()->AddPuntos(1, 3, 2);
    EXPECT_EQ(Score(1) - score, c.added) << "hit " << c.before + 1 << " of a streak";
    EXPECT_EQ(Streak(1), c.before + 1);
  }
}

TEST_F(JumpRopeTest, BothPlayersReceiveTheSameJumpsAtTheSameMoments) {
  Boot("players2", "normal", 11);
  PlayThroughCountdown();
  int sets = 0;
  size_t last = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    Frame();
    size_t total = 0;
    for (int calle = 1; calle <= 4; ++calle) {
      const auto& a = lane(1, calle)->lSaltos;
      const auto& b = lane(2, calle)->lSaltos;
      // The sizes must match before going on, since the loop below uses one index for both lists.
      ASSERT_EQ(a.size(), b.size()) << "lane " << calle << " at frame " << i;
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_FLOAT_EQ(a[k]->transform().localPosition.y, b[k]->transform().localPosition.y);
        EXPECT_FLOAT_EQ(a[k]->fVelocidad, b[k]->fVelocidad);
      }
      total += a.size();
    }
    // A rise in the total means at least one new set. A set that arrives as as many jumps leave
    // goes unnoticed, so this count is a lower bound.
    if (total > last) ++sets;
    last = total;
  }
  EXPECT_GT(sets, 10);

  // The draw itself: one lane 51 %, two different lanes 49 %.
  game()->StopAllCoroutines();
  int two = 0;
  constexpr int kSets = 2000;
  for (int i = 0; i < kSets; ++i) {
    std::map<int, size_t> before;
    // No frame runs inside this loop, so no jump moves or leaves and any growth in a lane comes
    // from the set just drawn.
    for (int calle = 1; calle <= 4; ++calle) before[calle] = lane(1, calle)->lSaltos.size();
    game()->CrearSaltoAleatorio();
    int lanes = 0;
    for (int calle = 1; calle <= 4; ++calle) {
      const size_t grown = lane(1, calle)->lSaltos.size() - before[calle];
      EXPECT_LE(grown, 1u) << "two jumps of one set in the same lane";
      lanes += static_cast<int>(grown);
      EXPECT_EQ(lane(2, calle)->lSaltos.size(), lane(1, calle)->lSaltos.size());
    }
    if (lanes == 2) ++two;
  }
  // With 2000 draws the share has a standard error of about 0.011, so the tolerance is roughly
  // three of them: between 0.455 and 0.525 passes.
  EXPECT_NEAR(two / static_cast<double>(kSets), 0.49, 0.035);
}

TEST_F(JumpRopeTest, AJumpKeepsItsCreationSpeedAndSetsSpeedUpToTheCap) {
  Boot("players2");
  PlayThroughCountdown();
  std::vector<double> setTimes;
  std::map<Ctrl_SaltoJumpRope*, float> speeds;
  // Five base intervals hold at least four sets whatever the scene's interval is.
  const int frames = static_cast<int>(60.0f * 5.0f * game()->tunables.tEntreSaltos);
  for (int i = 0; i < frames; ++i) {
    // The factor changes with each set while it is below the cap, so comparing it before and after
    // a frame tells when a set came.
    const float f = game()->fAceleracion;
    Frame();
    if (game()->fAceleracion != f) setTimes.push_back(e->time().time());
    for (Ctrl_SaltoJumpRope* s : lane(1, 1)->lSaltos) {
      // emplace leaves an existing entry alone: the first sight of a jump stores its speed, and
      // later frames compare with that stored value.
      auto [it, fresh] = speeds.emplace(s, s->fVelocidad);
      if (!fresh) {
        EXPECT_EQ(s->fVelocidad, it->second);
      }
    }
  }
  ASSERT_GE(setTimes.size(), 4u);
  // Set n + 1 comes tEntreSaltos / (1 + 0.025 n) after set n.
  for (size_t n = 1; n < setTimes.size(); ++n) {
    // The first gap is tEntreSaltos / 1.025, the second tEntreSaltos / 1.05. Set times are only
    // seen at whole frames, so a gap may be off by about a frame; one and a half are allowed.
    EXPECT_NEAR(setTimes[n] - setTimes[n - 1],
                game()->tunables.tEntreSaltos / (1.0 + 0.025 * static_cast<double>(n)), 1.5 / 60.0);
  }
  // A jump already on its way keeps its speed while newer ones come faster.
  Ctrl_SaltoJumpRope* old = lane(1, 2)->CrearSalto();
  // Well above the lane, so it is still on its way after the sets below.
  old->transform().localPosition.y += 40.0f;
  const float oldSpeed = old->fVelocidad;
  // One more step of 0.025 would give 2.515, past the cap of 2.5, so the next set is already
  // clamped.
  game()->fAceleracion = 2.49f;
  // The set already waited for, then at least one at the cap.
  Frames(static_cast<int>(60.0f * 1.5f * game()->tunables.tEntreSaltos));
  EXPECT_EQ(old->fVelocidad, oldSpeed);
  EXPECT_FLOAT_EQ(game()->fAceleracion, 2.5f);
  Ctrl_SaltoJumpRope* fast = lane(1, 3)->CrearSalto();
  EXPECT_FLOAT_EQ(fast->fVelocidad, game()->tunables.velMov * 2.5f);
  // This value needs a set that started at the cap: 2.5 plus one step is 2.525, which goes to the
  // animator before the factor is clamped again.
  EXPECT_FLOAT_EQ(game()->animP1->GetFloat("velocidad"),
                  Ctrl_gameJumpRope::kAceleracionMax + 0.025f)
      << "the characters get the factor before the cap";
}

TEST_F(JumpRopeTest, TheMatchEndsOnTheWinningHitInTheMiddleOfAStreak) {
  Boot("players2");
  PlayThroughCountdown();
  game()->StopAllCoroutines();
  // The qualified call picks the base class's AddPuntos, which adds the points without the streak
  // multiplier and so puts the score exactly 4 short of the target.
  game()->Game::AddPuntos(1, game()->tunables.puntosGanar - 4);
  game()->lPuntosRacha = {7, 3};
  ParkedJump(1, 2, 0.0f);
  ASSERT_FALSE(game()->terminado());
  ASSERT_TRUE(RunScript(*e, "click jumprope.p1.lane2\nframes 2"));
  EXPECT_TRUE(game()->terminado());
  EXPECT_EQ(Streak(1), 8) << "the streak stands as it was";
  // The hit is number 8 of the streak, so 3 points count double: 4 short plus 6 ends 2 over the
  // target.
  EXPECT_EQ(Score(1), game()->tunables.puntosGanar + 2);
  const auto results = recorder->OfKind("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["winner"], 1);
}

TEST_F(JumpRopeTest, TwoWinningHitsInOneFrameAreADraw) {
  Boot("players2");
  PlayThroughCountdown();
  game()->StopAllCoroutines();
  // Each player is 3 short with no streak, so one centred hit brings either exactly to the target.
  game()->Game::AddPuntos(1, game()->tunables.puntosGanar - 3);
  game()->Game::AddPuntos(2, game()->tunables.puntosGanar - 3);
  ParkedJump(1, 1, 0.0f);
  ParkedJump(2, 1, 0.0f);
  // Both keys are sent with no frames between them: a is player 1's lane 1 and right is player 2's
  // lane 1. The single result must have winner 0, the draw.
  ASSERT_TRUE(RunScript(*e, "key a\nkey right\nframes 2"));
  const auto results = recorder->OfKind("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["winner"], 0);
}

// The parameter pairs a difficulty name with the percentage of jumps the CPU should hit.
class JumpRopeCpuTest : public JumpRopeTest,
                        public ::testing::WithParamInterface<std::pair<const char*, float>> {};

TEST_P(JumpRopeCpuTest, TheCpuTakesItsShareOfJumpsOnTheButtonCentre) {
  const auto [difficulty, rate] = GetParam();
  Boot("solo", difficulty, 21);
  PlayThroughCountdown();
  EXPECT_FLOAT_EQ(game()->fProbCPU, rate);
  EXPECT_FLOAT_EQ(game()->fErrorCPUTiempo, 0.0f);
  // Player 2's buttons stay on screen and take no tap.
  engine::Button* p2 = e->ui().FindButton("jumprope.p2.lane1");
  ASSERT_NE(p2, nullptr);
  EXPECT_TRUE(p2->gameObject().activeInHierarchy());
  const size_t from = recorder->events.size();
  ASSERT_TRUE(RunScript(*e, "click jumprope.p2.lane1\nframes 1"));
  // Stays false if no click event was recorded for the button, so a tap that went nowhere fails
  // the test as well.
  bool refused = false;
  for (size_t i = from; i < recorder->events.size(); ++i) {
    const auto& ev = recorder->events[i];
    if (ev["kind"] == "click" && ev["id"] == "jumprope.p2.lane1") refused = ev["taken"] == false;
  }
  EXPECT_TRUE(refused);

  // A target this high keeps the match from ending during the long run below.
  game()->tunables.puntosGanar = 1 << 30;
  const size_t start = recorder->events.size();
  // Long enough for over 600 jumps at the scene's pace.
  Frames(static_cast<int>(60.0f * 220.0f * game()->tunables.tEntreSaltos));
  int hits = 0, misses = 0;
  for (size_t i = start; i < recorder->events.size(); ++i) {
    const auto& ev = recorder->events[i];
    if (ev["kind"] != "log") continue;
    const std::string text = ev["text"];
    // Outcomes are read from the log. rfind with position 0 matches only at the start of the text,
    // so it works as a prefix test.
    if (text.rfind("JumpRope miss: player 2", 0) == 0) ++misses;
    if (text.rfind("JumpRope hit: player 2", 0) != 0) continue;
    ++hits;
    // The distance is the last word of a hit line, so everything after the final space is parsed.
    const float d = std::stof(text.substr(text.rfind(' ') + 1));
    EXPECT_LT(d, Ctrl_gameJumpRope::kDistancia3) << "the CPU taps on the button's centre";
  }
  const int jumps = hits + misses;
  // Guards the division below and keeps the sample large: at 600 jumps and a rate of 90 the
  // standard error is about 1.2 points, against the 3 allowed.
  ASSERT_GT(jumps, 600);
  EXPECT_NEAR(100.0 * hits / jumps, rate, 3.0);
}

// The last argument names each instance after its difficulty, so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Difficulties, JumpRopeCpuTest,
                         ::testing::Values(std::pair{"facil", 90.0f}, std::pair{"normal", 94.0f},
                                           std::pair{"dificil", 97.0f}),
                         [](const auto& param) { return std::string(param.param.first); });

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

/// The lane each key taps, by mode: player 1's A S D F and, alone against the CPU, the arrows
/// too (left to right); player 2's arrows as they lie across the turned half.
TEST_F(JumpRopeTest, EachKeyTapsItsLane) {
  const struct {
    const char* mode;
    const char* key;
    int player;
    int calle;
  } cases[] = {{"players2", "a", 1, 1},    {"players2", "f", 1, 4},  {"players2", "right", 2, 1},
               {"players2", "left", 2, 4}, {"players2", "up", 2, 2}, {"solo", "left", 1, 1},
               {"solo", "down", 1, 2},     {"solo", "right", 1, 4},  {"solo", "s", 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.key);
    Boot(c.mode);
    PlayThroughCountdown();
    game()->StopAllCoroutines();
    ParkedJump(c.player, c.calle, 0.0f);
    ASSERT_TRUE(RunScript(*e, std::string("key ") + c.key + "\nframes 2"));
    EXPECT_EQ(Score(c.player), 3);
    // 3 minus the player gives the other one, who must not score from this key.
    EXPECT_EQ(Score(3 - c.player), 0);
    EXPECT_TRUE(lane(c.player, c.calle)->lSaltos.empty());
    // Ends this row's game so the next Boot starts afresh. The framework calls TearDown again
    // after the test body, so it has to bear a second call in a row.
    TearDown();
  }
}

TEST_F(JumpRopeTest, TwoPlayersFingersLandInTheSameFrameAndBothCount) {
  Boot("players2");
  PlayThroughCountdown();
  game()->StopAllCoroutines();
  ParkedJump(1, 3, 0.0f);
  ParkedJump(2, 2, 1.0f);
  // Raw touches are given as fractions of the window, so the button's centre is converted from
  // screen units first.
  auto at = [this](const std::string& id) {
    const engine::Vec2 centre = e->ui().ScreenCenter(*e->ui().FindButton(id));
    return e->screen().ScreenToWindowFraction(centre);
  };
  const engine::Vec2 a = at("jumprope.p1.lane3");
  const engine::Vec2 b = at("jumprope.p2.lane2");
  using T = engine::InputEvent::Type;
  // Both presses go into one RunFrame call, and the scores are read straight after it, before any
  // release. The distances 0 and 1.0 give 3 and 2 points.
  e->RunFrame(1.0 / 60.0, {{.type = T::kTouchDown, .finger = 1, .x = a.x, .y = a.y},
                           {.type = T::kTouchDown, .finger = 2, .x = b.x, .y = b.y}});
  EXPECT_EQ(Score(1), 3) << "the press itself is the tap";
  EXPECT_EQ(Score(2), 2);
  e->RunFrame(1.0 / 60.0, {{.type = T::kTouchUp, .finger = 1, .x = a.x, .y = a.y},
                           {.type = T::kTouchUp, .finger = 2, .x = b.x, .y = b.y}});
  Frames(2);
  EXPECT_EQ(Score(1), 3) << "lifting taps nothing more";
  EXPECT_EQ(Streak(2), 1);
}

}  // namespace
}  // namespace testing_support

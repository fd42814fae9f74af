// Tug of War on the real scene, headless: tap tiers and their thresholds, one tap per sweep, a
// tap at a bound, the arrow's speed and the shared multiplier, the pushes on the rope, the win
// lines, the keys and the CPU's taps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "games/tugwar/tug_war_tunables.h"
#include "tug_war_fixture.h"

using testing_support::RunScript;
using testing_support::TugWarTest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// The pull strength p of the last "Tirar" debug line of `player`; -1 when there is none.
double LastPull(const testing_support::EventRecorder& recorder, int player) {
  const std::string prefix = "Debug: Tirar jugador " + std::to_string(player) + " p=";
  double p = -1.0;
  for (const auto& ev : recorder.OfKind("log")) {
    const std::string text = ev["text"];
    if (text.rfind(prefix, 0) == 0) p = std::stod(text.substr(prefix.size()));
  }
  return p;
}

size_t PullLines(const testing_support::EventRecorder& recorder, int player) {
  const std::string prefix = "Debug: Tirar jugador " + std::to_string(player) + " p=";
  size_t n = 0;
  for (const auto& ev : recorder.OfKind("log")) {
    if (ev["text"].get<std::string>().rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

bool PullersTriggered(const std::vector<engine::Animator*>& team) {
  for (const engine::Animator* a : team) {
    if (!a->GetTrigger("tirar")) return false;
  }
  return !team.empty();
}

struct TierCase {
  float x;     // arrow position, bar units (the test sets movXMax = 100)
  int tier;    // 0 ordinary, 1 good, 2 excellent
  bool pulls;  // a pull starts (p > 0)
};

TEST_F(TugWarTest, ATapReadsTheArrowIntoStrictTiersAndPullsWithTheSquaredQuality) {
  Boot("players2");
  PlayThroughCountdown();
  game()->tunables.movXMax = 100.0f;  // readings in hundredths of the half-sweep
  const TierCase cases[] = {
      {0.0f, 2, true},     {-9.9f, 2, true},   {10.0f, 1, true},  // q = 0.9 is good, not excellent
      {-10.0f, 1, true},   {24.9f, 1, true},   {25.0f, 0, true},  // q = 0.75 is ordinary, not good
      {-60.0f, 0, true},   {100.0f, 0, false},                    // at a bound: q = 0, no pull
      {-101.0f, 0, false},                                        // just past a bound
  };
  for (const TierCase& c : cases) {
    SCOPED_TRACE("x = " + std::to_string(c.x));
    bar(1)->clicked = false;
    ArrowX(1) = c.x;
    for (engine::GameObject* fx : bar(1)->lParticulas) fx->SetActive(false);
    for (engine::Animator* a : game()->lTiradoresP1) a->ResetTrigger("tirar");
    const size_t rope = RopeSounds();
    size_t tiers[3];
    for (int t = 0; t < 3; ++t) tiers[t] = TierSounds(t);
    const size_t pulls = PullLines(*recorder, 1);

    game()->ClickTirar(1);

    EXPECT_TRUE(bar(1)->clicked);
    EXPECT_EQ(RopeSounds(), rope + 1);
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(TierSounds(t), tiers[t] + (t == c.tier ? 1 : 0)) << "tier " << t;
      EXPECT_EQ(bar(1)->lParticulas[static_cast<size_t>(t)]->activeSelf(), t == c.tier)
          << "effect " << t;
      EXPECT_EQ(bar(1)->tierWords[static_cast<size_t>(t)]->activeSelf(), t == c.tier)
          << "word " << t;
    }
    EXPECT_EQ(PullLines(*recorder, 1), pulls + 1);
    const double q = 1.0 - std::fabs(c.x) / 100.0;
    EXPECT_NEAR(LastPull(*recorder, 1), c.pulls ? q * q : 0.0, 1e-5);
    EXPECT_EQ(PullersTriggered(game()->lTiradoresP1), c.pulls);
  }
  EXPECT_FALSE(PullersTriggered(game()->lTiradoresP2)) << "only the tapping player's team pulls";
}

TEST_F(TugWarTest, ASecondTapInTheSameSweepIsSilentAndDoesNothing) {
  Boot("players2");
  // Before the countdown ends a tap is not counted at all.
  ASSERT_TRUE(RunScript(*e, "click tugwar.p1.pull\nframes 2"));
  EXPECT_EQ(RopeSounds(), 0u);
  EXPECT_FALSE(bar(1)->clicked);
  PlayThroughCountdown();
  ASSERT_TRUE(RunScript(*e, "frames 40\nclick tugwar.p1.pull\nframes 2"));
  ASSERT_EQ(RopeSounds(), 1u);
  ASSERT_TRUE(bar(1)->clicked);
  const size_t sounds = Count("sound");
  const size_t pulls = PullLines(*recorder, 1);
  for (engine::Animator* a : game()->lTiradoresP1) a->ResetTrigger("tirar");
  EXPECT_FLOAT_EQ(bar(1)->ObtFuerzaClick(), -1.0f);
  ASSERT_TRUE(RunScript(*e, "click tugwar.p1.pull\nframes 3\nkey space\nframes 3"));
  EXPECT_EQ(Count("sound"), sounds) << "a used sweep makes no sound at all";
  EXPECT_EQ(PullLines(*recorder, 1), pulls);
  EXPECT_FALSE(PullersTriggered(game()->lTiradoresP1));
  // Player 2's sweep is their own.
  ASSERT_TRUE(RunScript(*e, "click tugwar.p2.pull\nframes 2"));
  EXPECT_EQ(RopeSounds(), 2u);
  // The next bounce opens a new sweep.
  const int bounces = bar(1)->rebotes();
  for (int i = 0; i < 60 * 4 && bar(1)->rebotes() == bounces; ++i) Frame();
  ASSERT_GT(bar(1)->rebotes(), bounces);
  EXPECT_FALSE(bar(1)->clicked);
  ASSERT_TRUE(RunScript(*e, "key space\nframes 2"));
  EXPECT_EQ(RopeSounds(), 3u);
}

TEST_F(TugWarTest, ATapAtABoundUsesTheSweepButNeverMovesTheRope) {
  Boot("players2");
  PlayThroughCountdown();
  // Just after a bounce the arrow sits on the bound, moving back in.
  ArrowX(1) = game()->tunables.movXMax;
  bar(1)->iDir = -1;
  game()->ClickTirar(1);
  EXPECT_EQ(RopeSounds(), 1u);
  EXPECT_EQ(TierSounds(0), 1u);
  EXPECT_TRUE(bar(1)->lParticulas[0]->activeSelf());
  EXPECT_TRUE(bar(1)->clicked);
  Frames(60);
  EXPECT_EQ(RopeY(), 0.0f);
  EXPECT_EQ(rope()->velocity().y, 0.0f);
  for (const engine::Animator* a : game()->lTiradoresP1) EXPECT_TRUE(a->IsPlaying("Idle"));
  game()->ClickTirar(1);
  EXPECT_EQ(RopeSounds(), 1u) << "the sweep was used by the tap at the bound";
}

struct SpeedCase {
  const char* name;
  float start;
  std::vector<float> after;  // velMov after each bounce
  float errorGrowth;         // pError factor of the first bounce
};

class TugWarSpeed : public TugWarTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TugWarSpeed, EveryBounceSpeedsTheArrowUpToTheCapAndStrengthensLaterPulls) {
  Boot("players2");
  const SpeedCase& c = GetParam();
  Ctrl_FuerzaTugWar* b = bar(1);
  b->velMov = c.start;
  b->pError = 0.1f;
  const float mult = game()->fMultiplicadorFuerzaTiempo;
  for (size_t i = 0; i < c.after.size(); ++i) {
    b->clicked = true;
    const float error = b->pError;
    b->AumentarVelocidad();
    EXPECT_NEAR(b->velMov, c.after[i], 1e-3f) << "bounce " << i + 1;
    EXPECT_LE(b->velMov, 300.0f);
    if (i == 0) {
      EXPECT_NEAR(b->pError, error * c.errorGrowth, 1e-6f);
    }
    EXPECT_FALSE(b->clicked) << "a bounce opens a new sweep";
    EXPECT_NEAR(game()->fMultiplicadorFuerzaTiempo, mult + 0.1f * static_cast<float>(i + 1), 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounces, TugWarSpeed,
    ::testing::Values(SpeedCase{"TenPercentBelowNinety", 50.0f, {55.0f, 60.5f, 66.55f}, 1.05f},
                      SpeedCase{"FivePercentFromNinety", 90.0f, {94.5f, 99.225f}, 1.03f},
                      SpeedCase{"JustBelowNinety", 89.0f, {97.9f, 102.795f}, 1.05f},
                      SpeedCase{"CappedAtThreeHundred", 290.0f, {300.0f, 300.0f}, 1.03f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TugWarTest, TheArrowsStandStillUntilTheStartThenSweepAndBothBarsBouncesCount) {
  Boot("solo");
  const float start = ArrowX(1);
  Frames(60);
  ASSERT_FALSE(game()->iniciado);
  EXPECT_EQ(ArrowX(1), start);
  EXPECT_EQ(ArrowX(2), start);
  PlayThroughCountdown();
  const float x0 = ArrowX(1);
  Frame();
  EXPECT_NEAR(ArrowX(1) - x0, bar(1)->velMov * kFrame, 1e-3);
  // The bars (one the CPU's) bounce on their own; every bounce of either counts.
  WithoutWinLines();
  RunUntilBounces(2, 6);
  EXPECT_GE(bar(1)->rebotes(), 5);
  EXPECT_NEAR(game()->fMultiplicadorFuerzaTiempo,
              1.0f + 0.1f * (bar(1)->rebotes() + bar(2)->rebotes()), 1e-4f);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_LE(std::fabs(ArrowX(p)), game()->tunables.movXMax + bar(p)->velMov * kFrame + 1e-3f)
        << "passes a bound by a step at most";
  }
}

TEST_F(TugWarTest, APullIsFivePushesATenthOfASecondApartWithTheMultiplierOfItsTap) {
  Boot("players2");
  PlayThroughCountdown();
  game()->fMultiplicadorFuerzaTiempo = 2.0f;
  ArrowX(1) = 0.0f;
  game()->ClickTirar(1);
  // A later change of the multiplier does not touch a pull already running.
  game()->fMultiplicadorFuerzaTiempo = 1.0f;
  std::vector<float> v;
  for (int i = 0; i < 60; ++i) {
    Frame();
    v.push_back(rope()->velocity().y);
  }
  std::vector<int> pushes;
  float before = 0.0f;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] < before - 1e-4f) pushes.push_back(static_cast<int>(i));
    before = v[i];
  }
  ASSERT_EQ(pushes.size(), 5u);
  for (size_t i = 1; i < pushes.size(); ++i)
    EXPECT_EQ(pushes[i] - pushes[i - 1], 6) << "0.1 s apart";
  // The first push: 2 × 90 N for one step on the rope's mass, less one step of drag.
  const float h = static_cast<float>(kFrame);
  const float expected = -(180.0f / rope()->mass * h) / (1.0f + h * rope()->linearDrag);
  EXPECT_NEAR(v[static_cast<size_t>(pushes[0])], expected, 0.02f * std::fabs(expected));
  EXPECT_LT(RopeY(), -0.1f) << "player 1 pulls towards -y";
}

TEST_F(TugWarTest, PullsOverlapAndTheirForcesAdd) {
  // Equal pulls of both players in the same frame cancel out.
  Boot("players2");
  PlayThroughCountdown();
  ArrowX(1) = 0.0f;
  ArrowX(2) = 0.0f;
  game()->ClickTirar(1);
  game()->ClickTirar(2);
  EXPECT_TRUE(PullersTriggered(game()->lTiradoresP1));
  EXPECT_TRUE(PullersTriggered(game()->lTiradoresP2));
  Frames(60);
  EXPECT_NEAR(RopeY(), 0.0f, 1e-5f);

  // One player's pull alone, then two of them 0.2 s apart: the rope ends twice as far.
  float distance[2];
  for (int overlapping = 0; overlapping < 2; ++overlapping) {
    TearDown();
    Boot("players2");
    PlayThroughCountdown();
    ArrowX(2) = 0.3f * game()->tunables.movXMax;
    game()->ClickTirar(2);
    Frames(12);
    if (overlapping) {
      bar(2)->clicked = false;
      ArrowX(2) = 0.3f * game()->tunables.movXMax;
      game()->ClickTirar(2);
    }
    Frames(120);
    distance[overlapping] = RopeY();
  }
  EXPECT_GT(distance[0], 0.1f) << "player 2 pulls towards +y";
  EXPECT_TRUE(recorder->OfKind("result").empty());
  EXPECT_NEAR(distance[1], 2.0f * distance[0], 0.01f * distance[0]);
}

TEST_F(TugWarTest, TwoPlayersFingersInTheSameFrameBothPull) {
  Boot("players2");
  PlayThroughCountdown();
  Frames(30);
  using T = engine::InputEvent::Type;
  std::vector<engine::InputEvent> down, up;
  for (int p = 1; p <= 2; ++p) {
    engine::Button* button = e->ui().FindButton("tugwar.p" + std::to_string(p) + ".pull");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = e->screen().ScreenToWindowFraction(e->ui().ScreenCenter(*button));
    // A thumb lands off-centre and slides a little before it lifts.
    down.push_back({.type = T::kTouchDown, .finger = 10 + p, .x = at.x + 0.08f, .y = at.y + 0.02f});
    up.push_back({.type = T::kTouchUp, .finger = 10 + p, .x = at.x + 0.1f, .y = at.y});
  }
  e->RunFrame(kFrame, down);
  e->RunFrame(kFrame, up);
  EXPECT_EQ(PullLines(*recorder, 1), 1u);
  EXPECT_EQ(PullLines(*recorder, 2), 1u);
  EXPECT_EQ(RopeSounds(), 2u);
}

struct LineCase {
  int player;
  float direction;  // the rope's push: -y towards player 1's line
};

class TugWarLine : public TugWarTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TugWarLine, TheRopeReachingAWinLineWinsForThatLinesPlayerOnce) {
  Boot("players2");
  PlayThroughCountdown();
  for (int i = 0; i < 60 * 5 && recorder->OfKind("result").empty(); ++i) {
    rope()->SetVelocity({0.0f, GetParam().direction * 1.5f});
    Frame();
  }
  const auto results = recorder->OfKind("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["winner"], GetParam().player);
  const auto score = recorder->OfKind("score").back();
  EXPECT_EQ(score[GetParam().player == 1 ? "p1" : "p2"], 1);
  EXPECT_EQ(score[GetParam().player == 1 ? "p2" : "p1"], 0);
  EXPECT_NEAR(std::fabs(RopeY()), LoadTugWarTunables(*e).distanciaMeta, 0.2f)
      << "the knot decides at the line";
  // Once decided, no tap counts any more.
  const size_t rope = RopeSounds();
  bar(1)->clicked = false;
  game()->ClickTirar(1);
  EXPECT_EQ(RopeSounds(), rope);
  ASSERT_TRUE(RunScript(*e, "wait 5"));
  EXPECT_EQ(recorder->OfKind("result").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lines, TugWarLine,
                         ::testing::Values(LineCase{1, -1.0f}, LineCase{2, 1.0f}),
                         [](const auto& param) {
                           return "Player" + std::to_string(param.param.player);
                         });

struct KeyCase {
  const char* mode;
  const char* key;
  int player;  // whose pull the key makes
};

class TugWarKeys : public TugWarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TugWarKeys, OneKeyPerPlayerPullsAndAloneEitherKeyIsPlayerOnes) {
  Boot(GetParam().mode);
  PlayThroughCountdown();
  ASSERT_TRUE(RunScript(*e, std::string("frames 5\nkey ") + GetParam().key + "\nframes 2"));
  EXPECT_EQ(PullLines(*recorder, GetParam().player), 1u);
  EXPECT_EQ(PullLines(*recorder, 3 - GetParam().player), 0u);
  // Paused, the key is not taken.
  ASSERT_TRUE(RunScript(*e, "click match.pause\nframes 3"));
  bar(GetParam().player)->clicked = false;
  ASSERT_TRUE(RunScript(*e, std::string("key ") + GetParam().key + "\nframes 2"));
  EXPECT_EQ(PullLines(*recorder, GetParam().player), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, TugWarKeys,
    ::testing::Values(KeyCase{"players2", "space", 1}, KeyCase{"players2", "enter", 2},
                      KeyCase{"solo", "space", 1}, KeyCase{"solo", "enter", 1}),
    [](const auto& param) { return std::string(param.param.mode) + "_" + param.param.key; });

struct CpuCase {
  const char* difficulty;
  float error;
};

class TugWarCpu : public TugWarTest, public ::testing::WithParamInterface<CpuCase> {};

TEST_P(TugWarCpu, TheCpuTapsPlayerTwosBarAfterTheCountdownWithItsDifficultysError) {
  Boot("solo", GetParam().difficulty, 11);
  EXPECT_TRUE(bar(2)->cpu);
  EXPECT_FALSE(bar(1)->cpu);
  EXPECT_FLOAT_EQ(bar(2)->pError, GetParam().error);
  // From the arrow's start at a bound to the centre at the starting speed.
  const double toCentre = game()->tunables.movXMax / bar(2)->velMov;
  EXPECT_FALSE(game()->lBotTirar[1]->activeSelf()) << "only player 1's button shows";
  EXPECT_TRUE(game()->lBotTirar[0]->activeSelf());
  PlayThroughCountdown();
  EXPECT_EQ(RopeSounds(), 0u) << "the CPU's first wait stands still during the countdown";
  const double start = e->time().time();
  // A tap on player 2's hidden button is not taken.
  ASSERT_TRUE(RunScript(*e, "click tugwar.p2.pull"));
  const auto clicks = recorder->OfKind("click");
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks.back()["taken"], false);
  double tapAt = -1.0;
  for (int i = 0; i < 60 * 3 && tapAt < 0.0; ++i) {
    Frame();
    if (PullLines(*recorder, 2) > 0) tapAt = e->time().time() - start;
  }
  ASSERT_GT(tapAt, 0.0) << "the CPU tapped its first sweep";
  // Off the centre crossing by at most the relative error.
  EXPECT_GE(tapAt, toCentre * (1.0 - GetParam().error) - 2 * kFrame);
  EXPECT_LE(tapAt, toCentre * (1.0 + GetParam().error) + 2 * kFrame);
  EXPECT_GT(LastPull(*recorder, 2), (1.0 - GetParam().error) * (1.0 - GetParam().error) - 0.05);
  // It taps every sweep after that, once.
  WithoutWinLines();
  RunUntilBounces(2, 4);
  Frames(static_cast<int>(60.0 * game()->tunables.movXMax / bar(2)->velMov * 1.5));
  EXPECT_EQ(PullLines(*recorder, 2), 5u);
}

INSTANTIATE_TEST_SUITE_P(Difficulty, TugWarCpu,
                         ::testing::Values(CpuCase{"facil", 0.25f}, CpuCase{"normal", 0.15f},
                                           CpuCase{"dificil", 0.07f}),
                         [](const auto& param) { return std::string(param.param.difficulty); });

}  // namespace

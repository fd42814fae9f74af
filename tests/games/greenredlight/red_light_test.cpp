// Red Light, Green Light on the real scene, headless: the light's cycle and blink, steps and
// alternation, faults, the finish (including a tie) and the CPU player.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "red_light_fixture.h"

using testing_support::RedLightTest;
using testing_support::RunScript;

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST_F(RedLightTest, EveryGreenPhaseEndsWithTwoFlashesAndEveryRedWithNone) {
  Boot("players2");
  PlayThroughCountdown();
  // Watch goVerde frame by frame: during a green phase it goes off exactly twice (the blink's odd
  // steps) while `verde` stays true, and `verde` flips only after the second flash.
  int greenPhases = 0;
  int offTransitionsThisGreen = 0;
  bool wasOn = luz()->goVerde->activeSelf();
  bool wasGreen = luz()->verde;
  while (greenPhases < 4) {
    Frame();
    const bool on = luz()->goVerde->activeSelf();
    if (luz()->verde && wasOn && !on) ++offTransitionsThisGreen;
    if (wasGreen && !luz()->verde) {
      EXPECT_EQ(offTransitionsThisGreen, 2) << "green phase " << greenPhases;
      EXPECT_FALSE(on);
      EXPECT_TRUE(luz()->goRojo->activeSelf());
      offTransitionsThisGreen = 0;
      ++greenPhases;
    }
    if (!wasGreen && luz()->verde) {
      EXPECT_TRUE(on);
      EXPECT_FALSE(luz()->goRojo->activeSelf());
    }
    if (!luz()->verde) {
      EXPECT_FALSE(on) << "the green lamp shows on red";
    }
    wasOn = on;
    wasGreen = luz()->verde;
  }
  // The sounds: two flashes 0.4 s apart, red 0.8 s after the first; none before a green.
  const auto flashes = SoundTimes("audio_intermitente");
  const auto reds = SoundTimes("audio_luzRoja");
  const auto greens = SoundTimes("audio_luzVerde");
  ASSERT_EQ(reds.size(), 4u);
  EXPECT_EQ(Count("error"), 0u) << "the scene and its tunables load cleanly";
  ASSERT_EQ(flashes.size(), 8u);
  for (size_t i = 0; i < reds.size(); ++i) {
    EXPECT_NEAR(flashes[2 * i + 1] - flashes[2 * i], 0.4, kFrame + 1e-3);
    EXPECT_NEAR(reds[i] - flashes[2 * i], 0.8, 2 * kFrame + 1e-3);
  }
  // Each green follows its red with no flash in between.
  ASSERT_GE(greens.size(), reds.size() - 1);
  for (size_t i = 0; i + 1 < reds.size(); ++i) {
    EXPECT_LT(reds[i], greens[i]);
    for (double f : flashes)
      EXPECT_FALSE(f > reds[i] && f < greens[i]) << "a red phase ended with a flash";
  }
}

TEST_F(RedLightTest, ATapDuringTheBlinkIsALegalStep) {
  Boot("players2");
  PlayThroughCountdown();
  ASSERT_TRUE(RunUntilSound("audio_intermitente"));
  const bool before = pair(1)->tocaDerecha;
  const float y = RunnerY(1);
  ASSERT_TRUE(RunScript(*e, "click " + LitId(1) + "\nframes 10"));
  EXPECT_TRUE(luz()->verde);
  EXPECT_NE(pair(1)->tocaDerecha, before);
  EXPECT_EQ(Count("sound", "audio_falta"), 0u);
  EXPECT_EQ(Count("sound", "audio_paso"), 1u);
  EXPECT_GT(RunnerY(1), y + 0.1f);
  // The figure strides with the runner's speed.
  auto* animator = runner(1)->goChar->GetComponent<engine::Animator>();
  EXPECT_GT(animator->GetFloat("velocidad"), 0.0f);
  EXPECT_TRUE(animator->IsPlaying("Run"));
  ASSERT_TRUE(RunScript(*e, "wait 2"));
  EXPECT_TRUE(animator->IsPlaying("Idle")) << "the figure stands still once the runner has stopped";
}

TEST_F(RedLightTest, OnlyTheLitButtonStepsAndTheTwoAlternate) {
  Boot("players2");
  // Before the countdown ends a tap on the lit button does nothing.
  ASSERT_TRUE(RunScript(*e, "click redlight.p1.right"));
  EXPECT_EQ(Count("sound", "audio_paso"), 0u);
  EXPECT_TRUE(pair(1)->tocaDerecha);
  PlayThroughCountdown();

  struct Tap {
    const char* command;
    bool steps;
  };
  const Tap taps[] = {
      {"click redlight.p1.left", false},  // right is lit first
      {"click redlight.p1.right", true},
      {"click redlight.p1.right", false},
      {"click redlight.p1.left", true},
      {"key a", false},
      {"key d", true},
      {"key a", true},
      {"click redlight.p2.right", true},
      {"click redlight.p2.left", true},
      // Player 2's right button is on the screen's left, so it answers the left arrow.
      {"key right", false},
      {"key left", true},
  };
  size_t steps = 0;
  for (const Tap& tap : taps) {
    ASSERT_TRUE(luz()->verde) << "the first green phase is long enough for this table";
    ASSERT_TRUE(RunScript(*e, std::string(tap.command) + "\nframes 1"));
    if (tap.steps) ++steps;
    EXPECT_EQ(Count("sound", "audio_paso"), steps) << tap.command;
  }
  // The pair shows which button is next: lit = tappable and opaque, the other dim.
  for (int player = 1; player <= 2; ++player) {
    for (size_t i = 0; i < 2; ++i) {
      engine::GameObject* b = pair(player)->lBotones[i];
      const bool lit = (i == 1) == pair(player)->tocaDerecha;
      EXPECT_EQ(b->GetComponent<engine::Button>()->interactable, lit);
      EXPECT_FLOAT_EQ(b->GetComponent<engine::CanvasGroup>()->alpha(), lit ? 1.0f : 0.4f);
    }
  }
}

struct FaultCase {
  const char* name;
  float redSeconds;  // the light's red phase (short: it turns green during the fault)
};

class RedLightFault : public RedLightTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RedLightFault, ATapOnRedCostsTenPushesAndIgnoresTapsMeanwhile) {
  Boot("players2");
  game()->tunables.tMinRojo = game()->tunables.tMaxRojo = GetParam().redSeconds;
  PlayThroughCountdown();
  ASSERT_TRUE(RunUntilSound("audio_luzRoja"));
  const bool next = pair(1)->tocaDerecha;
  const float y = RunnerY(1);
  const size_t stepsBefore = Count("sound", "audio_paso");
  ASSERT_TRUE(RunScript(*e, "click " + LitId(1)));
  EXPECT_TRUE(pair(1)->retocediendo);
  EXPECT_TRUE(runner(1)->goPartFail->activeSelf());
  // Taps during the fault, on either button and whatever the light, start nothing.
  ASSERT_TRUE(RunScript(*e, "frames 20\nclick " + LitId(1) +
                                "\nframes 10\nkey d\nkey a\nframes 10\nclick " + LitId(1)));
  ASSERT_TRUE(RunScript(*e, "frames 30"));
  EXPECT_FALSE(pair(1)->retocediendo);
  EXPECT_FALSE(runner(1)->goPartFail->activeSelf());
  EXPECT_EQ(Count("sound", "audio_falta"), 1u);
  const auto pushes = SoundTimes("audio_paso");
  ASSERT_EQ(pushes.size() - stepsBefore, 10u);
  for (size_t i = stepsBefore + 1; i < pushes.size(); ++i)
    EXPECT_NEAR(pushes[i] - pushes[i - 1], 0.1, kFrame + 1e-3);
  EXPECT_NEAR(pushes.back() - pushes[stepsBefore], 0.9, 2 * kFrame);
  EXPECT_EQ(pair(1)->tocaDerecha, next) << "a fault changes which button is next";
  EXPECT_LT(RunnerY(1), y - 1.0f);
  EXPECT_EQ(Count("sound", "audio_falta"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Light, RedLightFault,
                         ::testing::Values(FaultCase{"RedStaysRed", 3.0f},
                                           FaultCase{"GreenComesBack", 0.4f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RedLightTest, TheFirstRunnerIntoTheFinishWins) {
  Boot("players2");
  PlayThroughCountdown();
  engine::GameObject* meta = e->Find("Meta");
  ASSERT_NE(meta, nullptr);
  runner(1)->transform().SetPosition(
      {runner(1)->transform().position().x, meta->transform().position().y - 2.5f});
  for (int i = 0; i < 60 * 8 && recorder->OfKind("result").empty(); ++i) {
    if (luz()->verde) {
      ASSERT_TRUE(RunScript(*e, "click " + LitId(1) + "\nframes 6"));
    } else {
      Frame();
    }
  }
  const auto results = recorder->OfKind("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["winner"], 1);
  EXPECT_EQ(recorder->OfKind("score").back()["p1"], 1);
  EXPECT_EQ(recorder->OfKind("score").back()["p2"], 0);
  ASSERT_TRUE(RunScript(*e, "wait 5"));
  EXPECT_EQ(recorder->OfKind("result").size(), 1u) << "the match ended twice";
}

TEST_F(RedLightTest, BothRunnersArrivingInTheSameStepIsADraw) {
  Boot("players2");
  PlayThroughCountdown();
  const float y = e->Find("Meta")->transform().position().y - 2.0f;
  for (int p = 1; p <= 2; ++p) {
    runner(p)->transform().SetPosition({runner(p)->transform().position().x, y});
    runner(p)->body->SetVelocity({0.0f, 3.0f});
  }
  for (int i = 0; i < 120 && recorder->OfKind("result").empty(); ++i) {
    runner(1)->body->SetVelocity({0.0f, 3.0f});
    runner(2)->body->SetVelocity({0.0f, 3.0f});
    Frame();
  }
  ASSERT_TRUE(RunScript(*e, "wait 5"));
  const auto results = recorder->OfKind("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["winner"], 0);
  EXPECT_EQ(recorder->OfKind("score").back()["p1"], 1);
  EXPECT_EQ(recorder->OfKind("score").back()["p2"], 1);
}

TEST_F(RedLightTest, AgainstTheCpuPlayerTwoHasNoButtonsAndTheCpuPushesOnItsFirstFrame) {
  Boot("solo", "dificil");
  EXPECT_FALSE(pair(2)->gameObject().activeInHierarchy());
  EXPECT_FALSE(pair(2)->lBotones[0]->activeInHierarchy());
  auto* ia = runner(2)->GetComponent<Ctrl_IAGreenRedLight>();
  ASSERT_NE(ia, nullptr);
  // Let the CPU's first frame pass; the countdown is running.
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_FALSE(game()->iniciado);
  EXPECT_TRUE(ia->enabled());
  EXPECT_FLOAT_EQ(ia->probFallar, 5.0f);
  EXPECT_FLOAT_EQ(ia->tEsperaClickMin, 0.05f);
  EXPECT_FLOAT_EQ(ia->tEsperaClickMax, 0.15f);
  EXPECT_EQ(Count("sound", "audio_paso"), 1u)
      << "the first push comes at once, the rest wait for the countdown";
  // The push may get the one physics step before the countdown stops time; then all stands still.
  const float early = RunnerY(2);
  EXPECT_LT(early, 0.05f);
  for (int i = 0; i < 60; ++i) Frame();
  ASSERT_FALSE(game()->iniciado);
  EXPECT_EQ(Count("sound", "audio_paso"), 1u);
  EXPECT_FLOAT_EQ(RunnerY(2), early);
  PlayThroughCountdown();
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_GT(RunnerY(2), 1.0f);
  EXPECT_FLOAT_EQ(RunnerY(1), 0.0f);
}

struct CpuCase {
  const char* difficulty;
  float probFallar;  // percent
  float minGap;
  float maxGap;
};

class RedLightCpu : public RedLightTest, public ::testing::WithParamInterface<CpuCase> {};

TEST_P(RedLightCpu, FaultsOnceInItsShareOfRedPhasesAndStepsAtItsRhythm) {
  const CpuCase& c = GetParam();
  Boot("solo", c.difficulty, 11);
  // Short greens and long reds: many decisions, each fault over well before green comes back.
  game()->tunables.tMinVerde = game()->tunables.tMaxVerde = 0.3f;
  game()->tunables.tMinRojo = game()->tunables.tMaxRojo = 2.0f;
  e->Find("Meta")->SetActive(false);
  PlayThroughCountdown();
  constexpr int kReds = 300;
  while (Count("sound", "audio_luzRoja") < kReds) {
    for (int i = 0; i < 60; ++i) Frame();
  }
  for (int i = 0; i < 120; ++i) Frame();

  const auto reds = SoundTimes("audio_luzRoja");
  const auto faults = SoundTimes("audio_falta");
  // Binomial(300, p): accept within 3.5 standard deviations.
  const double p = c.probFallar / 100.0;
  const double mean = kReds * p;
  const double sd = std::sqrt(kReds * p * (1.0 - p));
  EXPECT_NEAR(static_cast<double>(faults.size()), mean, 3.5 * sd) << c.difficulty;
  // Each fault is decided 0.2 to 0.5 s after a change to red, and at most once per red.
  size_t r = 0;
  double lastRed = -1.0;
  for (double f : faults) {
    while (r < reds.size() && reds[r] <= f) ++r;
    ASSERT_GT(r, 0u);
    const double red = reds[r - 1];
    EXPECT_GE(f - red, 0.2 - kFrame - 1e-3);
    EXPECT_LE(f - red, 0.5 + kFrame + 1e-3);
    EXPECT_NE(red, lastRed) << "two faults after one change to red";
    lastRed = red;
  }
  // Steps on green come tEsperaClickMin..Max apart (a frame either way).
  const auto steps = SoundTimes("audio_paso");
  const auto greens = SoundTimes("audio_luzVerde");
  int gaps = 0;
  for (size_t i = 1; i < steps.size(); ++i) {
    const double gap = steps[i] - steps[i - 1];
    if (gap > 0.3) continue;  // across a red phase
    bool pushBack = false;
    for (double f : faults) pushBack = pushBack || (steps[i] >= f - 1e-6 && steps[i] <= f + 1.0);
    if (pushBack) continue;
    ++gaps;
    EXPECT_GE(gap, c.minGap - kFrame - 1e-4);
    EXPECT_LE(gap, c.maxGap + kFrame + 1e-4);
  }
  EXPECT_GT(gaps, 500);
  (void)greens;
}

INSTANTIATE_TEST_SUITE_P(Difficulty, RedLightCpu,
                         ::testing::Values(CpuCase{"facil", 30.0f, 0.15f, 0.25f},
                                           CpuCase{"normal", 15.0f, 0.10f, 0.20f},
                                           CpuCase{"dificil", 5.0f, 0.05f, 0.15f}),
                         [](const auto& param) { return std::string(param.param.difficulty); });

/// FNV-1a over every event line.
uint64_t HashEvents(const testing_support::EventRecorder& r) {
  uint64_t h = 1469598103934665603ull;
  for (const auto& ev : r.events) {
    for (char ch : ev.dump()) {
      h ^= static_cast<unsigned char>(ch);
      h *= 1099511628211ull;
    }
  }
  return h;
}

TEST_F(RedLightTest, ASeededScriptedMatchLogsTheSameEventsEveryTime) {
  // Both players tap their buttons in turn, with no regard for the light: steps and faults.
  std::string script = "wait 4\n";
  for (int i = 0; i < 150; ++i) {
    const char* side = i % 2 == 0 ? "right" : "left";
    script += std::string("click redlight.p1.") + side + "\nclick redlight.p2." + side + "\n";
  }
  script += "wait 6\n";
  uint64_t hashes[3];
  const uint64_t seeds[3] = {5, 5, 6};
  for (int run = 0; run < 3; ++run) {
    Boot("players2", "normal", seeds[run]);
    ASSERT_TRUE(RunScript(*e, script));
    EXPECT_GT(Count("sound", "audio_paso"), 50u);
    EXPECT_GT(Count("sound", "audio_falta"), 0u);
    hashes[run] = HashEvents(*recorder);
    TearDown();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_NE(hashes[0], hashes[2]) << "a different seed should change the light";
}

}  // namespace

// Tag on the real scene, headless: points for wearing the cap, the winning point, the steal with
// its stun and invincibility, boots, mud, the cap clearing boots, the stick's constant speed, the
// radar, the playground's navigation mesh and the CPU runner's rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/trail_renderer.h"
#include "engine/nav/nav_surface.h"
#include "games/joystick/ctrl_joystick.h"
#include "tag_fixture.h"

using testing_support::TagTest;

namespace {

using engine::Vec2;
constexpr double kFrame = 1.0 / 60.0;

// Two open spots of the playground well apart from everything (the starts of the runners).
constexpr Vec2 kOpenA{0.0f, -7.5f};
constexpr Vec2 kOpenB{0.0f, 7.5f};

TEST_F(TagTest, TheCapScoresAtOnceThenOnceASecondUntilTheFortyFifthPointEndsTheMatch) {
  Start("players2");
  EXPECT_EQ(recorder->ErrorTexts(), "");
  ClearBoots();
  // More than a second into the match, so the first point is due at once.
  Frames(70);
  Put(1, game()->goGorra->transform().position());
  ASSERT_TRUE(RunWhile([&] { return !runner(1)->conGorra; }, 5));
  const double pickedAt = e->time().time();
  EXPECT_FALSE(game()->goGorra->activeSelf()) << "the worn cap leaves the ground";
  EXPECT_TRUE(runner(1)->goGorraOro->activeSelf());
  EXPECT_EQ(Count("sound", "audio_item"), 1u);
  Frames(1);
  EXPECT_EQ(Score(1), 1) << "the first point comes at once";
  Frames(55);
  EXPECT_EQ(Score(1), 1);
  Frames(10);
  EXPECT_EQ(Score(1), 2) << "the next one a second later";

  ASSERT_TRUE(RunWhile([&] { return !game()->terminado(); }, 60 * 50));
  EXPECT_EQ(Score(1), 45);
  EXPECT_EQ(Score(2), 0);
  const std::vector<double> points = SoundTimes("audio_punto");
  ASSERT_EQ(points.size(), 45u) << "the winning point plays its sound too";
  // "More than a second" on a 60 Hz clock: the 60th or 61st frame, as the float times round.
  for (size_t i = 1; i < points.size(); ++i)
    EXPECT_NEAR(points[i] - points[i - 1], 1.0 + kFrame * 0.5, kFrame * 0.5 + 1e-3);
  EXPECT_LT(points.front() - pickedAt, 2 * kFrame);
  Frames(30);
  const auto results = recorder->OfKind("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["winner"], 1);
  EXPECT_EQ(Score(1), 45) << "no point after the end";
}

TEST_F(TagTest, AStealStunsTheWearerAndProtectsTheTakerForTwoAndAHalfSeconds) {
  Start("players2");
  ClearBoots();
  Put(2, game()->goGorra->transform().position());
  ASSERT_TRUE(RunWhile([&] { return !runner(2)->conGorra; }, 5));
  Put(2, kOpenB);
  Put(1, kOpenB + Vec2{0.9f, 0.0f});
  ASSERT_TRUE(RunWhile([&] { return !runner(1)->conGorra; }, 5));
  const double stolenAt = e->time().time();
  EXPECT_FALSE(runner(2)->conGorra);
  EXPECT_TRUE(runner(2)->stunned);
  EXPECT_TRUE(runner(2)->goPartStunned->activeSelf());
  EXPECT_TRUE(runner(1)->invencible);
  EXPECT_EQ(Count("sound", "audio_choque"), 1u);
  EXPECT_EQ(Count("sound", "audio_mareado"), 1u);

  // The stunned runner stands still however its stick is pushed.
  std::optional<Vec2> stick = StickCentre("tag.p2.stick");
  ASSERT_TRUE(stick);
  Frame(
      {{.type = engine::InputEvent::Type::kTouchDown, .finger = 9, .x = stick->x, .y = stick->y}});
  Frame({{.type = engine::InputEvent::Type::kTouchMove,
          .finger = 9,
          .x = stick->x + 0.1f,
          .y = stick->y}});
  const Vec2 held = Pos(2);
  Frames(30);
  EXPECT_EQ(Speed(2), 0.0f);
  EXPECT_LT(Vec2::Distance(Pos(2), held), 0.05f);

  // A bump back within the 2.5 s changes nothing.
  Put(1, kOpenA);
  Frames(3);
  Put(1, Pos(2) + Vec2{0.0f, 0.9f});
  Frames(3);
  EXPECT_TRUE(runner(1)->conGorra);
  EXPECT_EQ(Count("sound", "audio_choque"), 1u);
  Put(1, kOpenA);

  ASSERT_TRUE(RunWhile([&] { return runner(2)->stunned; }, 120));
  EXPECT_NEAR(e->time().time() - stolenAt, 2.5, 2 * kFrame);
  EXPECT_FALSE(runner(1)->invencible);
  EXPECT_FALSE(runner(2)->goPartStunned->activeSelf());
  Frames(2);
  EXPECT_NEAR(Speed(2), 10.0f, 1e-3f) << "the stick steers again";
  Frame({{.type = engine::InputEvent::Type::kTouchUp,
          .finger = 9,
          .x = stick->x + 0.1f,
          .y = stick->y}});

  // Now the cap can be taken back.
  Put(2, Pos(1) + Vec2{0.9f, 0.0f});
  ASSERT_TRUE(RunWhile([&] { return !runner(2)->conGorra; }, 5));
  EXPECT_TRUE(runner(1)->stunned);
}

// Two runners left touching after a steal: when the taker's protection runs out, the one still
// touching takes the cap back then, as a new bump would; a hand's breadth apart, nothing happens.
struct StillTouchingCase {
  const char* name;
  float gap;  // between the two bodies after the steal, world units
  bool takenBack;
};

class TagStillTouchingTest : public TagTest,
                             public ::testing::WithParamInterface<StillTouchingCase> {};

TEST_P(TagStillTouchingTest, TheCapGoesToWhoeverStillTouchesTheWearerWhenItsProtectionEnds) {
  Start("players2");
  ClearBoots();
  game()->goGorra->SetActive(false);
  runner(1)->PonerCorona();
  Put(1, kOpenB);
  Frames(2);
  // Runner 2 bumps into the wearer and takes the cap.
  Put(2, kOpenB + Vec2{0.95f, 0.0f});
  ASSERT_TRUE(RunWhile([&] { return !runner(2)->conGorra; }, 5));
  const double stolenAt = e->time().time();
  ASSERT_TRUE(runner(2)->invencible);
  Put(2, Pos(1) + Vec2{1.0f + GetParam().gap, 0.0f});
  Frames(3);
  ASSERT_TRUE(runner(2)->conGorra) << "a touch during the protection changes nothing";

  ASSERT_TRUE(RunWhile([&] { return runner(2)->invencible; }, 200));
  Frames(2);
  EXPECT_NEAR(e->time().time() - stolenAt, 2.5, 4 * kFrame);
  EXPECT_EQ(runner(1)->conGorra, GetParam().takenBack) << GetParam().name;
  EXPECT_EQ(runner(2)->conGorra, !GetParam().takenBack);
  EXPECT_EQ(runner(2)->stunned, GetParam().takenBack);
  EXPECT_EQ(runner(1)->invencible, GetParam().takenBack);
  EXPECT_EQ(Count("sound", "audio_choque"), GetParam().takenBack ? 2u : 1u);
  EXPECT_EQ(Count("sound", "audio_mareado"), GetParam().takenBack ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Gaps, TagStillTouchingTest,
                         ::testing::Values(StillTouchingCase{"touching", -0.002f, true},
                                           StillTouchingCase{"apart", 0.1f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TagTest, ASecondBootRestartsItsFiveSecondsAtTheSameDoubledSpeed) {
  Start("players2");
  ClearBoots();
  BootAt(kOpenA);
  ASSERT_TRUE(RunWhile([&] { return !runner(1)->conZapato; }, 5));
  EXPECT_TRUE(game()->lGOBotas.empty()) << "the boot leaves the ground";
  EXPECT_TRUE(runner(1)->trailBota->gameObject().activeSelf());
  const double first = e->time().time();
  const std::optional<Vec2> stick = StickCentre("tag.p1.stick");
  ASSERT_TRUE(stick);
  Frame(
      {{.type = engine::InputEvent::Type::kTouchDown, .finger = 3, .x = stick->x, .y = stick->y}});
  Frame({{.type = engine::InputEvent::Type::kTouchMove,
          .finger = 3,
          .x = stick->x + 0.1f,
          .y = stick->y}});
  Frames(2);
  EXPECT_NEAR(Speed(1), 20.0f, 1e-3f);
  Frame({{.type = engine::InputEvent::Type::kTouchUp,
          .finger = 3,
          .x = stick->x + 0.1f,
          .y = stick->y}});
  ASSERT_TRUE(RunWhile([&] { return e->time().time() < first + 3.0; }, 400));
  Put(1, kOpenA);
  BootAt(kOpenA);
  ASSERT_TRUE(RunWhile([&] { return !game()->lGOBotas.empty(); }, 5));
  const double second = e->time().time();
  EXPECT_NEAR(runner(1)->tZapatoRestante, 5.0f, 2 * kFrame);
  ASSERT_TRUE(RunWhile([&] { return runner(1)->conZapato; }, 60 * 8));
  EXPECT_NEAR(e->time().time() - second, 5.0, 2 * kFrame)
      << "5 s from the second boot, not 8 in all";
  EXPECT_FALSE(runner(1)->trailBota->gameObject().activeSelf());
  EXPECT_EQ(Count("sound", "audio_item"), 2u);
}

TEST_F(TagTest, TwoOverlappingMudPatchesSlowUntilTheRunnerLeavesBoth) {
  Start("players2");
  ClearBoots();
  // The two patches north-west of the sandbox overlap between x = -5.8 and -5.0.
  const std::optional<Vec2> stick = StickCentre("tag.p1.stick");
  ASSERT_TRUE(stick);
  Put(1, {-5.4f, 14.6f});
  Frames(2);
  ASSERT_EQ(runner(1)->numBarrosTocando, 2);
  // Standing in mud: the sound repeats, the splash waits for a step.
  Frames(120);
  EXPECT_FALSE(runner(1)->goPartLodo->activeSelf());
  const std::vector<double> mud = SoundTimes("audio_barro");
  ASSERT_EQ(mud.size(), 4u);
  for (size_t i = 1; i < mud.size(); ++i)
    EXPECT_NEAR(mud[i] - mud[i - 1], 0.5 + kFrame * 0.5, kFrame * 0.5 + 1e-3);
  // Walk east out of the western patch: still in the other one.
  Frame(
      {{.type = engine::InputEvent::Type::kTouchDown, .finger = 4, .x = stick->x, .y = stick->y}});
  Frame({{.type = engine::InputEvent::Type::kTouchMove,
          .finger = 4,
          .x = stick->x + 0.1f,
          .y = stick->y}});
  Frames(2);
  EXPECT_NEAR(Speed(1), 5.0f, 1e-3f);
  EXPECT_TRUE(runner(1)->goPartLodo->activeSelf());
  ASSERT_TRUE(RunWhile([&] { return runner(1)->numBarrosTocando == 2; }, 60));
  EXPECT_EQ(runner(1)->numBarrosTocando, 1);
  Frames(1);
  EXPECT_NEAR(Speed(1), 5.0f, 1e-3f) << "one patch still slows";
  EXPECT_TRUE(runner(1)->goPartLodo->activeSelf());
  ASSERT_TRUE(RunWhile([&] { return runner(1)->numBarrosTocando > 0; }, 120));
  Frames(1);
  EXPECT_NEAR(Speed(1), 10.0f, 1e-3f);
  EXPECT_FALSE(runner(1)->goPartLodo->activeSelf());
}

TEST_F(TagTest, ABootMadeAtTheCapsSpotDisappearsAtOnce) {
  Start("players2");
  ClearBoots();
  Frames(2);
  const Vec2 cap = game()->goGorra->transform().position();
  // Only the cap's spot to choose from.
  std::vector<engine::GameObject*> spots = game()->lPuntosPosibles;
  for (engine::GameObject* s : spots) {
    if (Vec2::Distance(s->transform().position(), cap) < 1e-3f) game()->lPuntosPosibles = {s};
  }
  ASSERT_EQ(game()->lPuntosPosibles.size(), 1u);
  game()->CrearBotaRandom();
  ASSERT_EQ(game()->lGOBotas.size(), 1u);
  engine::GameObject* boot = game()->lGOBotas[0];
  EXPECT_EQ(boot->transform().position(), cap);
  Frames(1);
  EXPECT_TRUE(game()->lGOBotas.empty());
  // Destroyed objects are freed at the end of their frame: look for the boot, never through it.
  EXPECT_TRUE(e->FindObjectsWithTag("bota_tag").empty());
  EXPECT_TRUE(game()->goGorra->activeSelf()) << "the cap stays";
  EXPECT_EQ(Count("sound", "audio_item"), 0u);
}

TEST_F(TagTest, AnyDeflectionOfTheStickRunsAtFullSpeed) {
  Start("players2");
  ClearBoots();
  const std::optional<Vec2> stick = StickCentre("tag.p1.stick");
  ASSERT_TRUE(stick);
  // movMax is 100 canvas units: 50 px of a 540-px-wide window.
  const float full = 50.0f / 540.0f;
  for (const float deflection : {0.2f, 0.5f, 1.0f, 2.0f}) {
    Put(1, kOpenA);
    Frame({{.type = engine::InputEvent::Type::kTouchDown,
            .finger = 5,
            .x = stick->x,
            .y = stick->y}});
    Frame({{.type = engine::InputEvent::Type::kTouchMove,
            .finger = 5,
            .x = stick->x + full * deflection,
            .y = stick->y}});
    Frames(2);
    EXPECT_NEAR(Speed(1), 10.0f, 1e-3f) << deflection;
    EXPECT_GT(runner(1)->body->velocity().x, 9.9f) << "it runs to the right";
    Frame(
        {{.type = engine::InputEvent::Type::kTouchUp, .finger = 5, .x = stick->x, .y = stick->y}});
    Frames(1);
    EXPECT_EQ(Speed(1), 0.0f) << "a released stick stops the runner";
  }
}

TEST_F(TagTest, TheRadarShowsTheChaserTheWayToTheWearerFromSixUnits) {
  Start("players2");
  ClearBoots();
  Put(1, kOpenA);
  Put(2, kOpenA + Vec2{7.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(game()->lRadares[0]->activeSelf()) << "nobody wears the cap";
  EXPECT_FALSE(game()->lRadares[1]->activeSelf());
  runner(2)->PonerCorona();
  game()->goGorra->SetActive(false);
  struct Case {
    Vec2 offset;
    bool shows;
    float rotation;  // of player 1's arrow: 0 = up, -90 = right
  };
  const Case cases[] = {{{5.0f, 0.0f}, false, 0.0f},
                        {{5.9f, 0.0f}, false, 0.0f},
                        {{6.0f, 0.0f}, true, -90.0f},
                        {{7.0f, 0.0f}, true, -90.0f},
                        {{0.0f, -7.0f}, true, 180.0f}};
  for (const Case& c : cases) {
    Put(2, kOpenA + c.offset);
    Frames(1);
    EXPECT_EQ(game()->lRadares[0]->activeSelf(), c.shows) << c.offset.x << "," << c.offset.y;
    EXPECT_FALSE(game()->lRadares[1]->activeSelf()) << "the wearer has no arrow";
    if (c.shows) {
      EXPECT_NEAR(
          std::remainder(game()->lRadares[0]->transform().localRotation - c.rotation, 360.0f), 0.0f,
          0.5f);
    }
  }
  // The other way round: player 1 wears it, player 2's arrow points at them.
  runner(2)->conGorra = false;
  runner(1)->PonerCorona();
  Put(2, kOpenA + Vec2{0.0f, -7.0f});
  Frames(1);
  EXPECT_FALSE(game()->lRadares[0]->activeSelf());
  ASSERT_TRUE(game()->lRadares[1]->activeSelf());
  EXPECT_NEAR(std::remainder(game()->lRadares[1]->transform().localRotation, 360.0f), 0.0f, 0.5f);
}

TEST_F(TagTest, TheNavigationMeshReachesEverySpotAndBothStarts) {
  Start("solo");
  const auto* surface = e->FindObjectOfType<engine::NavSurface>();
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(surface->navMesh().built());
  std::vector<Vec2> points = {kOpenA, kOpenB};
  for (engine::GameObject* s : game()->lPuntosPosibles) points.push_back(s->transform().position());
  for (engine::GameObject* s : cpu()->lPuntosEscape) points.push_back(s->transform().position());
  for (const Vec2 p : points) {
    EXPECT_TRUE(surface->navMesh().IsWalkable(p)) << p.x << "," << p.y;
    const engine::NavPath path = surface->navMesh().FindPath(kOpenA, p);
    EXPECT_EQ(path.status, engine::NavPath::Status::kComplete) << p.x << "," << p.y;
  }
}

TEST_F(TagTest, TheSticksAreListedAndPlayerTwosIsGoneAgainstTheCpu) {
  Start("players2");
  EXPECT_TRUE(StickCentre("tag.p1.stick"));
  EXPECT_TRUE(StickCentre("tag.p2.stick"));
  EXPECT_FALSE(cpu()->enabled());
  TearDown();
  Start("solo");
  EXPECT_TRUE(StickCentre("tag.p1.stick"));
  EXPECT_FALSE(StickCentre("tag.p2.stick"));
  EXPECT_TRUE(cpu()->enabled());
}

TEST_F(TagTest, KeysSteerLikeAFullyDeflectedStick) {
  using T = engine::InputEvent::Type;
  struct Case {
    const char* mode;
    engine::Key key;
    int player;
    Vec2 direction;  // world
  };
  // Each stick's keys act in its own frame and each view is turned like its stick, so an up key
  // runs towards the top of its player's own view (world +y for both).
  const Case cases[] = {
      {"players2", engine::Key::kW, 1, {0, 1}},  {"players2", engine::Key::kD, 1, {1, 0}},
      {"players2", engine::Key::kUp, 2, {0, 1}}, {"players2", engine::Key::kUp, 1, {0, 0}},
      {"solo", engine::Key::kW, 1, {0, 1}},      {"solo", engine::Key::kLeft, 1, {-1, 0}}};
  for (const Case& c : cases) {
    Start(c.mode);
    ClearBoots();
    Put(c.player, c.player == 1 ? kOpenA : kOpenB);
    Frame({{.type = T::kKeyDown, .key = c.key}});
    Frames(3);
    const Vec2 v = runner(c.player)->body->velocity();
    EXPECT_NEAR(v.x, c.direction.x * 10.0f, 1e-3f) << c.mode << " " << static_cast<int>(c.key);
    EXPECT_NEAR(v.y, c.direction.y * 10.0f, 1e-3f) << c.mode << " " << static_cast<int>(c.key);
    Frame({{.type = T::kKeyUp, .key = c.key}});
    TearDown();
  }
}

// ---- the CPU runner -----------------------------------------------------------------------------

struct VisionCase {
  const char* difficulty;
  float vision;
  float speed;
};

class TagCpuTest : public TagTest, public ::testing::WithParamInterface<VisionCase> {};

TEST_P(TagCpuTest, TheDifficultySetsVisionAndSpeedAndABootPullsAChasingCpu) {
  Start("solo", GetParam().difficulty);
  Frames(2);
  IA_Corredor* ia = cpu();
  EXPECT_EQ(ia->distanciaVision, GetParam().vision);
  EXPECT_EQ(ia->estadoAct, IA_Corredor::estado::buscando);
  ClearBoots();

  // A cap 8 units away is seen from normal up. It waits out of reach meanwhile, and the CPU is
  // well along a path, so the "within 1 unit" rule picks no new destination in the frame looked at.
  game()->goGorra->transform().SetPosition({100.0f, 100.0f});
  ASSERT_TRUE(RunWhile([&] { return ia->agente->remainingDistance() <= 3.0f; }, 120));
  ASSERT_EQ(ia->estadoAct, IA_Corredor::estado::buscando);
  const Vec2 cap = Pos(2) + Vec2{8.0f, 0.0f};
  game()->goGorra->transform().SetPosition(cap);
  Frame();
  EXPECT_EQ(ia->goPosObj == cap, GetParam().vision >= 8.0f) << GetParam().difficulty;
  EXPECT_NEAR(ia->agente->speed, GetParam().speed * runner(2)->fMultiplicadorVelocidad, 1e-4f);

  // The player wears the cap: the CPU chases, and a boot 5 units away pulls it off.
  game()->goGorra->SetActive(false);
  runner(1)->PonerCorona();
  // The player far off, at the escape spot furthest from the CPU.
  Vec2 far = Pos(2);
  for (engine::GameObject* s : ia->lPuntosEscape) {
    if (Vec2::Distance(s->transform().position(), Pos(2)) > Vec2::Distance(far, Pos(2)))
      far = s->transform().position();
  }
  Put(1, far);
  Frame();
  EXPECT_EQ(ia->estadoAct, IA_Corredor::estado::persiguiendo);
  EXPECT_EQ(ia->goPosObj, Pos(1));
  engine::GameObject* boot = BootAt(Pos(2) + Vec2{5.0f, 0.0f});
  Frame();
  EXPECT_EQ(ia->goPosObj, boot->transform().position());

  // The CPU wears the cap: it escapes and ignores the boot.
  runner(1)->conGorra = false;
  runner(1)->goGorraOro->SetActive(false);
  runner(2)->PonerCorona();
  Frame();
  EXPECT_EQ(ia->estadoAct, IA_Corredor::estado::escapando);
  boot->transform().SetPosition(Pos(2) + Vec2{5.0f, 0.0f});
  for (int i = 0; i < 10; ++i) {
    Frame();
    EXPECT_NE(ia->goPosObj, boot->transform().position());
  }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, TagCpuTest,
                         ::testing::Values(VisionCase{"facil", 7.0f, 8.0f},
                                           VisionCase{"normal", 11.0f, 10.0f},
                                           VisionCase{"dificil", 16.0f, 11.0f}),
                         [](const auto& param) { return std::string(param.param.difficulty); });

TEST_F(TagTest, AStunnedCpuStandsStillForTwoAndAHalfSeconds) {
  Start("solo", "dificil");
  ClearBoots();
  Frames(30);
  runner(2)->PonerCorona();
  runner(2)->QuitarCorona();
  const double stunnedAt = e->time().time();
  Frames(1);
  const Vec2 held = Pos(2);
  while (e->time().time() < stunnedAt + 2.4) {
    Frame();
    ASSERT_EQ(cpu()->agente->speed, 0.0f);
    ASSERT_LT(Vec2::Distance(Pos(2), held), 1e-3f);
  }
  ASSERT_TRUE(RunWhile([&] { return runner(2)->stunned; }, 20));
  // It gets up to speed over most of a second (the agent's acceleration).
  Frames(30);
  EXPECT_GT(Vec2::Distance(Pos(2), held), 0.5f) << "it runs again";
}

TEST_F(TagTest, TheCpuTurnsOnThePlayerTheFrameAfterTheSteal) {
  Start("solo", "normal");
  ClearBoots();
  game()->goGorra->SetActive(false);
  runner(2)->PonerCorona();
  Put(1, kOpenA);
  Frames(20);
  ASSERT_EQ(cpu()->estadoAct, IA_Corredor::estado::escapando);
  Put(1, Pos(2) + Vec2{0.9f, 0.0f});
  ASSERT_TRUE(RunWhile([&] { return !runner(1)->conGorra; }, 5));
  EXPECT_EQ(cpu()->estadoAct, IA_Corredor::estado::persiguiendo);
  EXPECT_EQ(cpu()->goPosObj, Pos(1));
  EXPECT_TRUE(runner(2)->stunned);
}

// The CPU chasing a protected wearer stops at the wearer's edge, touching, without shoving them;
// the moment the protection runs out it has the cap.
TEST_F(TagTest, TheCpuChaseEndsTouchingTheWearerAndTakesTheCapWhenItsProtectionEnds) {
  Start("solo", "dificil");
  ClearBoots();
  game()->goGorra->SetActive(false);
  Put(1, kOpenA);
  runner(1)->PonerCorona();
  runner(1)->invencible = true;
  Put(2, kOpenA + Vec2{6.0f, 0.0f});
  Frames(2);
  ASSERT_EQ(cpu()->estadoAct, IA_Corredor::estado::persiguiendo);
  const float touch = runner(2)->DistanciaToque(*runner(1));
  ASSERT_TRUE(RunWhile([&] { return Vec2::Distance(Pos(1), Pos(2)) > touch + 0.01f; }, 120))
      << "the CPU never reached the wearer";
  const Vec2 held = Pos(1);
  for (int i = 0; i < 120; ++i) {
    Frame();
    ASSERT_LT(Vec2::Distance(Pos(1), held), 0.01f) << "the CPU shoves the wearer, frame " << i;
    ASSERT_TRUE(runner(2)->Tocando(*runner(1))) << "the CPU backed off, frame " << i;
  }
  EXPECT_TRUE(runner(1)->conGorra);

  runner(1)->invencible = false;
  Frames(2);
  EXPECT_TRUE(runner(2)->conGorra);
  EXPECT_TRUE(runner(1)->stunned);
  EXPECT_EQ(Count("sound", "audio_choque"), 1u);
  EXPECT_EQ(cpu()->estadoAct, IA_Corredor::estado::escapando);
}

}  // namespace

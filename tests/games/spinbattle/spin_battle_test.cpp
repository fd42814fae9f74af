// Spin Battle on the real scene: leaving the floor, the point and the return in game time, the
// winning score, both tops out in one frame, the impact effect and its sound, the CPU per
// difficulty, steering by sticks and keys, and nothing moving during the countdown.
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/particle_burst.h"
#include "engine/physics/collision_2d.h"
#include "spin_battle_fixture.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::Vec2;
using testing_support::SpinBattleTest;

// 1.5 / 60 is 0.025 s, so an event one 60 Hz frame late passes and one two frames late (0.033 s)
// fails.
constexpr double kTolerance = 1.5 / 60.0;  // a routine resumes in the first frame its wait is over

// ---- leaving, scoring, returning ---------------------------------------------------------------

TEST_F(SpinBattleTest, ATopOffTheFloorGivesOnePointAt1_4sEvenIfItComesBackAndReturnsAt1_9s) {
  Boot("players2");
  PlayThroughCountdown();
  Frames(10);
  // Copied before the exit, to compare with where the top stands when it returns.
  const Ctrl_Peonza::Vec3 start = top(1)->vPosIni;
  Place(1, {0.4f, -4.3f});
  ASSERT_TRUE(RunUntil([this] { return top(1)->fuera; }, 1.0));
  const double left = Now();
  // It slides back onto the floor before the point: the point comes anyway, once.
  RunUntil([&] { return Now() >= left + 0.5; });
  // Half a second after the exit, so ahead of the sound at 0.6 s: coming back must not cancel a
  // sequence that has begun.
  Place(1, {0.0f, -1.0f});

  ASSERT_TRUE(RunUntil([&] { return !SoundTimes("audio_desaparecer").empty(); }, 2.0));
  EXPECT_NEAR(SoundTimes("audio_desaparecer")[0], left + 0.6, kTolerance);
  // The list already holds one entry before any point, so the point of this exit is the second
  // entry, index 1. It goes to player 2 because player 1's top left.
  ASSERT_TRUE(RunUntil([&] { return Scores().size() > 1; }, 2.0));
  EXPECT_NEAR(Scores()[1]["gt"].get<double>(), left + 1.4, kTolerance);
  EXPECT_EQ(Scores()[1]["p1"], 0);
  EXPECT_EQ(Scores()[1]["p2"], 1);
  Frame();
  EXPECT_FALSE(top(1)->img->activeSelf()) << "hidden while it is being reset";
  EXPECT_TRUE(top(1)->fuera);

  // The flag drops 0.5 s after the point (1.9 - 1.4); until then the top counts as out although it
  // was put back on the floor.
  ASSERT_TRUE(RunUntil([&] { return !top(1)->fuera; }, 1.0));
  EXPECT_NEAR(Now(), left + 1.9, kTolerance);
  EXPECT_TRUE(top(1)->img->activeSelf());
  EXPECT_NEAR(At(1).x, start.x, 1e-3f);
  EXPECT_NEAR(At(1).y, start.y, 1e-3f);
  // At 60 Hz this is 2 s, longer than the 1.4 s a second exit would need to score, so a repeated
  // point would show up here.
  Frames(120);
  EXPECT_EQ(Scores().size(), 2u) << "exactly one point for one exit";
  EXPECT_FALSE(game()->terminado());
}

// Points are added directly, with no top leaving the floor, so only the winning score is under
// test.
TEST_F(SpinBattleTest, TheFifthPointEndsTheMatchAndTheFourthDoesNot) {
  Boot("players2");
  PlayThroughCountdown();
  for (int i = 1; i <= 4; ++i) {
    game()->AddPuntos(2, 1);
    EXPECT_FALSE(game()->terminado()) << i << " points";
  }
  game()->AddPuntos(2, 1);
  EXPECT_TRUE(game()->terminado());
  // The match counts as over as soon as the point is added, but the result may be recorded some
  // frames later, hence the wait.
  ASSERT_TRUE(RunUntil([&] { return !recorder->OfKind("result").empty(); }, 2.0));
  EXPECT_EQ(recorder->OfKind("result")[0]["winner"], 2);
}

TEST_F(SpinBattleTest, BothTopsLeavingInOneFrameAtFourAllScoreBothAndDraw) {
  Boot("players2");
  PlayThroughCountdown();
  for (int i = 0; i < 4; ++i) {
    game()->AddPuntos(1, 1);
    game()->AddPuntos(2, 1);
  }
  // Both tops are moved before the single frame runs, so both exits are noticed together and both
  // points fall due together. Ending the match on the first fifth point would give 5-4 and a
  // winner instead of 5-5.
  Place(1, {0.0f, -4.3f});
  Place(2, {0.0f, 4.3f});
  Frame();
  ASSERT_TRUE(top(1)->fuera);
  ASSERT_TRUE(top(2)->fuera);
  ASSERT_TRUE(RunUntil([&] { return !recorder->OfKind("result").empty(); }, 3.0));
  const engine::Json last = Scores().back();
  EXPECT_EQ(last["p1"], 5);
  EXPECT_EQ(last["p2"], 5);
  EXPECT_EQ(recorder->OfKind("result")[0]["winner"], 0)
      << "level scores at the end of the frame are a draw";
  // Leaves time for a second result to turn up, as two winning points must still report one
  // result.
  Frames(60);
  EXPECT_EQ(recorder->OfKind("result").size(), 1u);
}

// ---- contacts ----------------------------------------------------------------------------------

TEST_F(SpinBattleTest, TopsThatMeetFlashAtTheMidpointAndClack) {
  Boot("players2");
  PlayThroughCountdown();
  Frames(30);
  // The tops start 2 units apart and close at 6 units/s, so they touch within a third of a second.
  // Equal and opposite speeds keep their midpoint at the origin, where both effects are expected.
  Place(1, {-1.0f, 0.0f});
  Place(2, {1.0f, 0.0f});
  top(1)->body->SetVelocity({3.0f, 0.0f});
  top(2)->body->SetVelocity({-3.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return !SoundTimes("audio_choque").empty(); }, 1.0))
      << "no impact sound";
  for (int player = 1; player <= 2; ++player) {
    const engine::GameObject* effect = top(player)->goPartChoque;
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_NEAR(effect->transform().position().x, 0.0f, 0.1f);
    EXPECT_NEAR(effect->transform().position().y, 0.0f, 0.1f);
  }
  EXPECT_LT(At(1).x, -0.4f) << "the tops bounce apart";
}

// The collision handler is called directly with an empty collision, so the timing of the contacts
// is exact and does not depend on physics.
TEST_F(SpinBattleTest, ABurstOfContactsClacksOnceButReplaysTheSparksEachTime) {
  Boot("players2");
  PlayThroughCountdown();
  Frames(30);
  auto* sparks = top(1)->goPartChoque->GetComponent<engine::ParticleBurst>();
  ASSERT_NE(sparks, nullptr);
  const double first = Now();
  // Four contacts of three frames make 12 frames, about 0.2 s, so all of them fall inside the 0.25
  // s in which only one clack may sound. The live particles must equal one burst exactly, which
  // rules out new sparks piling up on old ones.
  for (int contact = 0; contact < 4; ++contact) {
    top(1)->OnCollisionEnter2D(engine::Collision2D{});
    Frame();
    EXPECT_EQ(sparks->aliveCount(), sparks->settings.burstCount)
        << "contact " << contact << " replays the burst";
    Frames(2);
  }
  ASSERT_LT(Now(), first + 0.25);
  EXPECT_EQ(SoundTimes("audio_choque").size(), 1u);
  RunUntil([&] { return Now() > first + 0.26; });
  top(1)->OnCollisionEnter2D(engine::Collision2D{});
  Frame();
  EXPECT_EQ(SoundTimes("audio_choque").size(), 2u) << "a contact after 0.25 s clacks again";
}

// ---- the CPU -----------------------------------------------------------------------------------

struct CpuCase {
  const char* difficulty;
  float fuerza;
  // Seconds between two aims; the expected number of direction changes is worked out from it too.
  float espera;
};

TEST_F(SpinBattleTest, TheCpuReAimsAtItsIntervalWithItsShareOfTheForce) {
  for (const CpuCase c : {CpuCase{"facil", 0.4f, 0.8f}, CpuCase{"normal", 0.6f, 0.4f},
                          CpuCase{"dificil", 0.8f, 0.05f}}) {
    Boot("solo", c.difficulty);
    EXPECT_TRUE(top(2)->cpuControlled) << c.difficulty;
    EXPECT_FALSE(top(1)->cpuControlled) << c.difficulty;
    EXPECT_FLOAT_EQ(top(2)->fuerzaCPU, c.fuerza) << c.difficulty;
    EXPECT_FLOAT_EQ(top(2)->fEsperaCpu, c.espera) << c.difficulty;
    PlayThroughCountdown();
    const double started = Now();
    // Player 1's top drifts sideways, so every re-aim changes the direction.
    top(1)->body->SetVelocity({1.5f, 0.0f});
    // Seconds after the countdown at which the CPU's direction was seen to change. A re-aim that
    // yields the same direction would go uncounted.
    std::vector<double> changes;
    Ctrl_Peonza::Vec3 last = top(2)->vDirCpu;
    EXPECT_EQ(last.x, 0.0f);
    EXPECT_EQ(last.y, 0.0f);
    while (Now() < started + 1.65) {
      Frame();
      const Ctrl_Peonza::Vec3 now = top(2)->vDirCpu;
      if (now.x != last.x || now.y != last.y) changes.push_back(Now() - started);
      last = now;
    }
    ASSERT_FALSE(changes.empty()) << c.difficulty;
    EXPECT_NEAR(changes[0], c.espera, 2.5 / 60.0)
        << c.difficulty << ": no steering before the first re-aim";
    // Whole intervals in 1.65 s: 2 for 0.8 s and 4 for 0.4 s. For 0.05 s the float lies slightly
    // above 0.05, so the quotient falls just short of 33 and is cut to 32; the margin of one
    // absorbs that.
    const int expected = static_cast<int>(1.65 / c.espera);
    EXPECT_NEAR(static_cast<int>(changes.size()), expected, 1) << c.difficulty;
    EXPECT_NEAR(std::hypot(last.x, last.y), 1.0f, 1e-4f) << c.difficulty << ": a unit direction";
    // Ends this scene before the next pass boots another. The test framework calls it once more
    // after the body, so it has to bear being called twice.
    TearDown();
  }
}

TEST_F(SpinBattleTest, WhilePlayerOnesTopIsOutTheCpuDrivesBackToTheCentreAtFullForce) {
  Boot("solo", "facil");
  PlayThroughCountdown();
  // Lets the CPU aim at player 1 first, so the drive to the centre has to replace an aim already
  // set. With 0.8 s between aims on this difficulty, the 19 frames below end before the next
  // regular one.
  RunUntil([&] { return top(2)->vDirCpu.y != 0.0f; }, 2.0);
  // Level with the centre and to its right, so the way back is purely along negative x.
  Place(2, {2.0f, 0.0f});
  Place(1, {-1.0f, -4.3f});  // out, and down-left of the CPU: aiming at it would go down-left
  Frame();
  ASSERT_TRUE(top(1)->fuera);
  Frames(18);
  const Vec2 v = top(2)->body->velocity();
  EXPECT_LT(v.x, 0.0f);
  EXPECT_NEAR(v.y, 0.0f, 0.05f) << "straight at the centre";
  // 0.3 s of the pull alone would give about 0.7 units/s; the full steering adds far more.
  EXPECT_GT(-v.x, 2.0f);
}

// ---- steering
// ------------------------------------------------------------------------------------

TEST_F(SpinBattleTest, EachPlayerSteersTheirOwnTopWithTheirStickInTheSameFrame) {
  Boot("players2");
  PlayThroughCountdown();
  const Vec2 c1 = StickCentre(1), c2 = StickCentre(2);
  // A push by the stick's full travel should read as 1, which the checks on movY rely on.
  const float travel = stick(1)->movMax;
  Frame({Touch(InputEvent::Type::kTouchDown, 1, c1), Touch(InputEvent::Type::kTouchDown, 2, c2)});
  // Player 1 pushes up the screen (away from themselves); player 2, sitting opposite, pushes away
  // from themselves too, which is down the screen.
  Frame({Touch(InputEvent::Type::kTouchMove, 1, c1 + Vec2{0.0f, -travel}),
         Touch(InputEvent::Type::kTouchMove, 2, c2 + Vec2{0.0f, travel})});
  EXPECT_NEAR(stick(1)->movY(), 1.0f, 1e-3f);
  EXPECT_NEAR(stick(2)->movY(), 1.0f, 1e-3f) << "player 2's own frame";
  const Vec2 from1 = At(1), from2 = At(2);
  Frames(20);
  // Both sticks read +1, yet the tops go opposite ways in the world: player 1's up, player 2's
  // down.
  EXPECT_GT(At(1).y - from1.y, 0.3f);
  EXPECT_LT(At(2).y - from2.y, -0.3f);
  EXPECT_NEAR(At(1).x, from1.x, 0.05f);
  EXPECT_NEAR(At(2).x, from2.x, 0.05f);
}

struct KeyCase {
  const char* mode;
  Key key;
  // The player whose top the key should push; 3 minus this gives the other one.
  int player;
  Vec2 direction;  // world (screen) direction of the push
};

TEST_F(SpinBattleTest, KeysPushInScreenDirectionsAndAloneThePlayerHasBothSets) {
  const KeyCase cases[] = {
      {"players2", Key::kD, 1, {1, 0}},  {"players2", Key::kW, 1, {0, 1}},
      {"players2", Key::kUp, 2, {0, 1}}, {"players2", Key::kLeft, 2, {-1, 0}},
      {"solo", Key::kUp, 1, {0, 1}},     {"solo", Key::kRight, 1, {1, 0}},
  };
  for (const KeyCase& c : cases) {
    const std::string what = std::string(c.mode) + " " + engine::KeyName(c.key);
    Boot(c.mode);
    PlayThroughCountdown();
    const Vec2 from = At(c.player);
    const Vec2 other = At(3 - c.player);
    // No key-up follows, so the key stays down through the 20 frames of the push.
    Frame({{.type = InputEvent::Type::kKeyDown, .key = c.key}});
    Frames(20);
    // The dot product below measures travel along the push: for the left key, a move of (-0.3,
    // 0.1) counts as 0.3.
    const Vec2 moved = At(c.player) - from;
    // The pull to the centre adds its own share along y; the push decides the sign.
    EXPECT_GT(Vec2::Dot(moved, c.direction), 0.15f) << what;
    if (c.direction.x != 0.0f) {
      EXPECT_GT(std::abs(moved.x), std::abs(moved.y)) << what;
    }
    // Against the CPU the other top steers itself, so its sideways drift proves nothing there.
    if (std::string(c.mode) == "players2") {
      const Vec2 otherMoved = At(3 - c.player) - other;
      EXPECT_LT(std::abs(otherMoved.x), 0.02f) << what << ": the other top only feels the pull";
    }
    TearDown();
  }
}

TEST_F(SpinBattleTest, NeitherTopMovesDuringTheCountdownWhateverTheSticksSay) {
  Boot("players2");
  // A time scale of zero marks the frozen part of the countdown; positions are taken only after
  // that.
  ASSERT_TRUE(RunUntil([&] { return e->time().timeScale() == 0.0f; }, 1.0));
  Frame();
  ASSERT_FALSE(game()->iniciado);
  const Vec2 c1 = StickCentre(1);
  const Vec2 from1 = At(1), from2 = At(2);
  Frame({Touch(InputEvent::Type::kTouchDown, 1, c1),
         {.type = InputEvent::Type::kKeyDown, .key = Key::kLeft}});
  Frame({Touch(InputEvent::Type::kTouchMove, 1, c1 + Vec2{200.0f, 0.0f})});
  Frames(90);
  // Confirms that the whole push fell within the countdown; otherwise unmoved tops would mean
  // nothing.
  ASSERT_FALSE(game()->iniciado);
  // Compared exactly, without a tolerance, since even the pull to the centre must not act yet.
  EXPECT_EQ(At(1), from1);
  EXPECT_EQ(At(2), from2);
}

// ---- automation
// ----------------------------------------------------------------------------------

TEST_F(SpinBattleTest, TheDumpListsBothSticksAndPlayerTwosIsOffAgainstTheCpu) {
  for (const char* mode : {"players2", "solo"}) {
    Boot(mode);
    PlayThroughCountdown();
    int found = 0;
    for (const engine::Json& w : e->ui().Dump()) {
      // Widgets without an id give an empty string and are skipped.
      const std::string id = w.value("id", "");
      if (id != "spin.p1.stick" && id != "spin.p2.stick") continue;
      ++found;
      EXPECT_EQ(w["kind"], "joystick");
      EXPECT_GT(w["rect"][2].get<float>(), 0.0f);
      const bool p2 = id == "spin.p2.stick";
      EXPECT_EQ(w["interactable"].get<bool>(), !(p2 && std::string(mode) == "solo"))
          << mode << " " << id;
    }
    // Player 2's stick must stay listed against the CPU, only not interactable, so both modes find
    // two.
    EXPECT_EQ(found, 2) << mode;
    TearDown();
  }
}

}  // namespace

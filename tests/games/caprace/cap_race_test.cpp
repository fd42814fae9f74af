// Cap Race on the real scene, headless: the layout draw, the shot's force, rest and explosion,
// road contact, the crash throttle, the minimap, touches of two players, keys, and the CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "cap_race_fixture.h"
#include "engine/physics/shape_colliders_2d.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

using testing_support::CapRaceTest;

namespace {

// At three units of force per canvas unit of drag, this lets a drag be off by about a third of a
// unit.
constexpr float kForceTolerance = 1.0f;

// Player 1's half is the bottom of the canvas; a drag towards the player (down) shoots up.
constexpr engine::Vec2 kP1From{540.0f, 1300.0f};

TEST_F(CapRaceTest, TheThreeLayoutsComeUpAboutEquallyAndOnlyTheChosenOneIsActive) {
  Boot("players2");
  std::map<int, int> counts;
  // The count is compared as a difference, so lines logged while the scene boots do not matter.
  const size_t logsBefore = CountLog(">>Mapa ->");
  constexpr int kDraws = 600;
  for (int i = 0; i < kDraws; ++i) {
    game()->MapaAleatorio();
    const int k = game()->mapaActual();
    ++counts[k];
    int active = 0;
    for (size_t m = 0; m < 3; ++m) {
      // Layouts are numbered from 1 but the lists are indexed from 0: layout 2 is entry 1.
      const bool on = static_cast<int>(m) + 1 == k;
      EXPECT_EQ(game()->lMapas[m]->activeSelf(), on);
      EXPECT_EQ(game()->lChecksCollecion[m]->activeSelf(), on);
      active += game()->lMapas[m]->activeSelf() ? 1 : 0;
    }
    // This also catches a layout number outside 1 to 3: no entry would match it and the count
    // would be 0.
    ASSERT_EQ(active, 1);
    // lCheckpoints has to be switched together with the layout, because the minimap test and the
    // CPU's choice of target both work with that list.
    const auto& expected = k == 1   ? game()->lCheckpoints1
                           : k == 2 ? game()->lCheckpoints2
                                    : game()->lCheckpoints3;
    ASSERT_EQ(game()->lCheckpoints, expected);
  }
  EXPECT_EQ(CountLog(">>Mapa ->") - logsBefore, static_cast<size_t>(kDraws));
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [k, n] : counts) {
    // With equal odds the mean is 600 / 3 = 200 and the standard deviation about 11.5, so the
    // limits lie more than four deviations away on either side.
    EXPECT_GT(n, 150) << "layout " << k;
    EXPECT_LT(n, 250) << "layout " << k;
  }
  // Different seeds start on different layouts.
  std::map<int, int> firsts;
  // The scene booted above must be torn down before the next Boot; GoogleTest's own TearDown then
  // ends the last one. The seeds are fixed, so the same twelve draws are made on each run.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    TearDown();
    Boot("players2", "normal", seed);
    ++firsts[game()->mapaActual()];
  }
  EXPECT_EQ(firsts.size(), 3u);
  EXPECT_EQ(recorder->ErrorTexts(), "") << "the scene and its layouts load cleanly";
}

struct ForceCase {
  float drag;
  float force;
};

class CapRaceForceTest : public CapRaceTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(CapRaceForceTest, ADragGivesThreeTimesItsLengthUpToTheCap) {
  Boot("players2");
  PlayThroughCountdown();
  const size_t shots = Count("sound", "audio_tiro");
  Drag(4, kP1From, kP1From + engine::Vec2{0.0f, GetParam().drag});
  // The shot must have been taken before its force is read, otherwise the checks below would judge
  // a value that this drag did not set.
  ASSERT_EQ(Count("sound", "audio_tiro"), shots + 1);
  const engine::Vec2 f = cap(1)->ultimaFuerza();
  EXPECT_NEAR(f.Length(), GetParam().force, kForceTolerance);
  EXPECT_NEAR(f.x, 0.0f, kForceTolerance);
  EXPECT_GT(f.y, 0.0f) << "pulling back towards the player shoots up the track";
  // Both stay hidden from the shot until the cap has come to rest and may be aimed again.
  EXPECT_FALSE(cap(1)->goIndicadorTirar->activeSelf());
  EXPECT_FALSE(cap(1)->goFlecha->activeSelf());
}

// One drag below the limit, one exactly on it and one beyond: 150 x 3 = 450, 300 x 3 = 900, and
// 500 x 3 = 1500 is cut to 900.
INSTANTIATE_TEST_SUITE_P(Drags, CapRaceForceTest,
                         ::testing::Values(ForceCase{150.0f, 450.0f}, ForceCase{300.0f, 900.0f},
                                           ForceCase{500.0f, 900.0f}));

// Both drags fit a scale of 0.4 + drag / 100: 100 gives 1.4 and 250 gives 2.9. The rotation is
// folded with std::remainder, so an angle just below 360 degrees counts as close to 0.
TEST_F(CapRaceTest, TheArrowGrowsWithTheDragAndPointsWhereTheCapWillGo) {
  Boot("players2");
  PlayThroughCountdown();
  Frame({Touch(T::kTouchDown, 4, kP1From)});
  Frame({Touch(T::kTouchMove, 4, kP1From + engine::Vec2{0.0f, 100.0f})});
  ASSERT_TRUE(cap(1)->tirando);
  ASSERT_TRUE(cap(1)->goFlecha->activeSelf());
  EXPECT_NEAR(cap(1)->goFlecha->transform().localScale.x, 1.4f, 0.02f);
  // Pointing up the screen: the arrow's own +y, unturned.
  EXPECT_NEAR(std::remainder(cap(1)->goFlecha->transform().localRotation, 360.0f), 0.0f, 0.5f);
  Frame({Touch(T::kTouchMove, 4, kP1From + engine::Vec2{0.0f, 250.0f})});
  EXPECT_NEAR(cap(1)->goFlecha->transform().localScale.x, 2.9f, 0.02f);
  Frame({Touch(T::kTouchUp, 4, kP1From + engine::Vec2{0.0f, 250.0f})});
  EXPECT_FALSE(cap(1)->tirando);
}

// A press and release on the same spot is still a shot, with force 0. It takes the indicator away
// like any other, and the cap has to pass the rest check before it may aim again. The two waits
// bracket that check: 25 frames are about 0.42 s, 35 frames about 0.58 s.
TEST_F(CapRaceTest, AZeroShotIsWatchedAfterHalfASecondAndRestsAtOnce) {
  Boot("players2");
  PlayThroughCountdown();
  const size_t ready = Count("sound", "audio_posibleTirar");
  Drag(4, kP1From, kP1From);
  EXPECT_EQ(cap(1)->ultimaFuerza().Length(), 0.0f);
  EXPECT_EQ(Count("sound", "audio_tiro"), 1u);
  EXPECT_FALSE(cap(1)->goIndicadorTirar->activeSelf());
  Frames(25);
  EXPECT_FALSE(cap(1)->moviendo) << "watched only 0.5 s after the shot";
  EXPECT_EQ(Count("sound", "audio_posibleTirar"), ready);
  Frames(10);
  EXPECT_FALSE(cap(1)->moviendo);
  EXPECT_EQ(Count("sound", "audio_posibleTirar"), ready + 1);
  EXPECT_TRUE(cap(1)->goIndicadorTirar->activeSelf());
  // A single line shows that the rest was judged once and not again on later frames.
  EXPECT_EQ(CountLog(">>distancia 0"), 1u);
  EXPECT_TRUE(cap(1)->PuedeApuntar());
}

// The two positions lie on either side of the point where the cap loses contact with the road.
// What decides is whether the cap touches the road at all, not whether its centre is on it.
struct RestCase {
  float x;  // centre of the cap, right of layout 1's first straight (which ends at x = 1.4)
  bool explodes;
};

class CapRaceRestTest : public CapRaceTest, public ::testing::WithParamInterface<RestCase> {};

// The cap is put beside the road and given a shot of force 0, which starts the rest check without
// moving it. The check then either accepts the place as the new valid rest or blows the cap up and
// returns it to the previous one.
TEST_P(CapRaceRestTest, ACapRestingOffTheRoadExplodesAndComesBackWhileOneTouchingItStays) {
  Boot("players2");
  // The layout drawn at boot is random, while the x values of the cases only make sense beside
  // layout 1's first straight.
  ChooseLayout(1);
  PlayThroughCountdown();
  // Read before the cap is moved: this is the place an exploded cap must return to.
  const engine::Vec2 home = cap(1)->vPosUltimaValida;
  PlaceCap(1, {GetParam().x, 3.0f});
  // The number of road contacts already foretells the outcome: none means an explosion.
  EXPECT_EQ(cap(1)->iTocandoCarreteras > 0, !GetParam().explodes);
  Drag(4, kP1From, kP1From);  // a shot of force 0: the cap is judged where it lies
  Frames(35);
  EXPECT_EQ(Count("sound", "audio_explosion"), GetParam().explodes ? 1u : 0u);
  if (!GetParam().explodes) {
    EXPECT_TRUE(cap(1)->PuedeApuntar());
    EXPECT_NEAR(cap(1)->vPosUltimaValida.x, GetParam().x, 1e-4f)
        << "a rest touching the road is a valid rest";
    return;
  }
  // The rest check comes half a second after the shot, so at this point the explosion is only a
  // few frames old.
  ASSERT_TRUE(cap(1)->explotando());
  EXPECT_FALSE(cap(1)->goCirculo->activeSelf());
  EXPECT_TRUE(cap(1)->goPartExplosion->activeSelf());
  EXPECT_FALSE(cap(1)->GetComponent<engine::CircleCollider2D>()->enabled());
  // An exploding cap takes no aim and no CPU shot.
  const size_t shots = Count("sound", "audio_tiro");
  // Both ways to a shot are tried, a finger's drag and a direct call of the CPU's method, because
  // each has to refuse an exploding cap by itself.
  Drag(5, kP1From, kP1From + engine::Vec2{0.0f, 300.0f});
  cap(1)->TiroCPU(0.0f, 900.0f);
  EXPECT_EQ(Count("sound", "audio_tiro"), shots);
  EXPECT_FALSE(cap(1)->tirando);
  // These 80 frames are 1.33 s. With the drag's own frames and the few since the explosion they
  // come to roughly 1.5 s, and the 15 frames further down carry the test past the return.
  Frames(60 + 20);
  EXPECT_TRUE(cap(1)->explotando()) << "back only 1.5 s after the explosion";
  Frames(15);
  EXPECT_FALSE(cap(1)->explotando());
  EXPECT_NEAR((cap(1)->transform().position() - home).Length(), 0.0f, 1e-4f);
  EXPECT_TRUE(cap(1)->goCirculo->activeSelf());
  EXPECT_TRUE(cap(1)->goIndicadorTirar->activeSelf());
  EXPECT_TRUE(cap(1)->GetComponent<engine::CircleCollider2D>()->enabled());
  // The collider has only just been enabled again, so physics gets two frames to count the road
  // contact that aiming is checked with.
  Frames(2);
  EXPECT_GT(cap(1)->iTocandoCarreteras, 0);
  EXPECT_TRUE(cap(1)->PuedeApuntar());
}

// The straight ends at 1.4, so the centres are 0.2 and 0.45 outside it: the first cap still
// overlaps the edge, the second is clear of it.
INSTANTIATE_TEST_SUITE_P(Edges, CapRaceRestTest,
                         ::testing::Values(RestCase{1.6f, false}, RestCase{1.85f, true}));

// The calls come at 0 s, 0.3 s and 0.9 s. The second is swallowed; the third is more than half a
// second after both earlier calls, so it sounds whichever of them the interval is measured from.
TEST_F(CapRaceTest, CrashesCloserThanHalfASecondSoundOnce) {
  Boot("players2");
  PlayThroughCountdown();
  // A quiet second first, so that no crash sound from the start of the match can swallow the first
  // call.
  Frames(60);
  const size_t before = Count("sound", "audio_choque");
  game()->SonidoChoque();
  Frames(18);  // 0.3 s
  game()->SonidoChoque();
  EXPECT_EQ(Count("sound", "audio_choque"), before + 1);
  Frames(36);  // 0.6 s
  game()->SonidoChoque();
  EXPECT_EQ(Count("sound", "audio_choque"), before + 2);
}

// Checkpoints are indexed from the finish backwards. With n = 10, passing index 9 puts the marker
// at 0.1 of the way, index 5 at 0.5 and index 0 at 1, the end of the minimap.
TEST_F(CapRaceTest, PassingCheckpointIMovesTheMarkerToOneMinusIOverN) {
  Boot("players2");
  PlayThroughCountdown();
  Ctrl_MiniMapa* mini = game()->miniMapa;
  ASSERT_NE(mini, nullptr);
  ASSERT_EQ(mini->lCopias.size(), 1u);
  const float x0 = mini->goInicio->transform().localPosition.x;
  const float x1 = mini->goFIn->transform().localPosition.x;
  EXPECT_EQ(mini->lChapas[0]->transform().localPosition.x, x0) << "both markers begin at the start";
  const size_t n = game()->lCheckpoints.size();
  // Taken in racing order, from the checkpoint farthest from the finish to the one nearest it, so
  // the marker moves forward each time.
  for (size_t i : {n - 1, n / 2, size_t{0}}) {
    game()->ChapaCheckPoint(2, game()->lCheckpoints[i]);
    const float rel = 1.0f - static_cast<float>(i) / static_cast<float>(n);
    EXPECT_NEAR(mini->lChapas[1]->transform().localPosition.x, x0 + (x1 - x0) * rel, 1e-3f) << i;
    EXPECT_NEAR(mini->lCopias[0]->posRel(2), rel, 1e-6f) << "the other half's copy follows";
  }
  EXPECT_EQ(mini->lChapas[0]->transform().localPosition.x, x0) << "player 1's marker stays";
}

TEST_F(CapRaceTest, ASlidingCapTakesNoAim) {
  Boot("players2");
  PlayThroughCountdown();
  Drag(4, kP1From, kP1From + engine::Vec2{0.0f, 300.0f});
  // Five frames are far less than the half second before the rest check, so the cap is still in
  // its slide when the next finger lands.
  Frames(5);
  ASSERT_GT(cap(1)->Velocidad(), 0.0f);
  Frame({Touch(T::kTouchDown, 6, kP1From)});
  Frame({Touch(T::kTouchMove, 6, kP1From + engine::Vec2{0.0f, 200.0f})});
  EXPECT_FALSE(cap(1)->tirando);
  Frame({Touch(T::kTouchUp, 6, kP1From + engine::Vec2{0.0f, 200.0f})});
  // The one shot is the drag that started the slide; lifting the second finger adds none.
  EXPECT_EQ(Count("sound", "audio_tiro"), 1u);
}

// The drags differ in length on purpose, 150 and 300: if the fingers were mixed up, the forces 450
// and 900 would appear on the wrong caps.
TEST_F(CapRaceTest, TwoPlayersAimAndShootAtOnceEachWithTheirOwnFinger) {
  Boot("players2");
  PlayThroughCountdown();
  // Player 2 sits at the top: pulling towards themselves is up the screen.
  const engine::Vec2 p2From{540.0f, 600.0f};
  Frame({Touch(T::kTouchDown, 1, kP1From), Touch(T::kTouchDown, 2, p2From)});
  Frame({Touch(T::kTouchMove, 1, kP1From + engine::Vec2{0.0f, 150.0f}),
         Touch(T::kTouchMove, 2, p2From - engine::Vec2{0.0f, 300.0f})});
  EXPECT_TRUE(cap(1)->tirando);
  EXPECT_TRUE(cap(2)->tirando);
  EXPECT_EQ(shooter(1)->touchAct.fingerId, 1);
  EXPECT_EQ(shooter(2)->touchAct.fingerId, 2);
  Frame({Touch(T::kTouchUp, 1, kP1From + engine::Vec2{0.0f, 150.0f}),
         Touch(T::kTouchUp, 2, p2From - engine::Vec2{0.0f, 300.0f})});
  EXPECT_EQ(Count("sound", "audio_tiro"), 2u);
  EXPECT_NEAR(cap(1)->ultimaFuerza().y, 450.0f, kForceTolerance);
  // The drags run in opposite directions on the canvas, +150 and -300 in y, yet both forces are
  // positive in y, because player 2's input is turned round before it becomes a force.
  EXPECT_NEAR(cap(2)->ultimaFuerza().y, 900.0f, kForceTolerance)
      << "the turned player shoots away from themselves too";
  EXPECT_NEAR(cap(2)->ultimaFuerza().x, 0.0f, kForceTolerance);
}

// A finger belongs to the half it went down on. Player 1 must not pick it up on entering, and
// player 2 keeps it outside their own half, so the lift still fires player 2's shot.
TEST_F(CapRaceTest, AFingerThatBeganElsewhereIsNeverClaimed) {
  Boot("players2");
  PlayThroughCountdown();
  // Lands on player 2's half, slides into player 1's and lifts there.
  Frame({Touch(T::kTouchDown, 3, {540.0f, 800.0f})});
  Frame({Touch(T::kTouchMove, 3, {540.0f, 1400.0f})});
  Frame({Touch(T::kTouchMove, 3, {540.0f, 1500.0f})});
  EXPECT_FALSE(cap(1)->tirando);
  EXPECT_TRUE(cap(2)->tirando);
  Frame({Touch(T::kTouchUp, 3, {540.0f, 1500.0f})});
  EXPECT_EQ(cap(1)->ultimaFuerza().Length(), 0.0f);
  EXPECT_GT(cap(2)->ultimaFuerza().Length(), 0.0f);
}

TEST_F(CapRaceTest, AFingerThatVanishesCancelsTheAimWithoutAShot) {
  Boot("players2");
  PlayThroughCountdown();
  Frame({Touch(T::kTouchDown, 4, kP1From)});
  Frame({Touch(T::kTouchMove, 4, kP1From + engine::Vec2{0.0f, 200.0f})});
  ASSERT_TRUE(cap(1)->tirando);
  // The followed record no longer matches any touch in the list (the system took the finger).
  shooter(1)->touchAct.fingerId = 999;
  // Finger 4 is still down here, but the shooter now looks for 999 and finds no such touch, which
  // has to end the aim.
  Frame();
  EXPECT_FALSE(cap(1)->tirando);
  EXPECT_FALSE(cap(1)->goFlecha->activeSelf());
  EXPECT_TRUE(cap(1)->goIndicadorTirar->activeSelf());
  // The real finger lifts only now. As its aim has already been dropped, the lift must not count
  // as a release.
  Frame({Touch(T::kTouchUp, 4, kP1From + engine::Vec2{0.0f, 200.0f})});
  EXPECT_EQ(Count("sound", "audio_tiro"), 0u);
  // A cancelled touch (the app lost focus) is dropped the same way.
  Frames(2);
  Frame({Touch(T::kTouchDown, 5, kP1From)});
  Frame({Touch(T::kTouchMove, 5, kP1From + engine::Vec2{0.0f, 200.0f})});
  ASSERT_TRUE(cap(1)->tirando);
  Frame({{.type = T::kFocusLost}});
  EXPECT_FALSE(cap(1)->tirando);
  EXPECT_EQ(Count("sound", "audio_tiro"), 0u);
  EXPECT_TRUE(cap(1)->PuedeApuntar());
}

// The aim turns at 140 degrees a second and the charge grows by 300 canvas units of drag a second.
// Half a second of each gives 70 degrees and a drag of 150, which becomes a force of 450 just as a
// finger's drag would.
TEST_F(CapRaceTest, KeysTurnTheAimAndAHeldChargeShootsOnRelease) {
  Boot("players2");
  PlayThroughCountdown();
  // Hold A for half a second: the aim turns counter-clockwise from straight up.
  Frame({{.type = T::kKeyDown, .key = engine::Key::kA}});
  // Together with the frame that carried the key press these make 30 frames, half a second.
  Frames(29);
  Frame({{.type = T::kKeyUp, .key = engine::Key::kA}});
  // 1.5707964 is a quarter turn in radians, straight up, and 57.29578 turns radians into degrees.
  // The tolerance below is the turn of one frame, 140 / 60, since the press or release may gain or
  // lose a frame.
  const float turned = (shooter(1)->keyAngulo() - 1.5707964f) * 57.29578f;
  EXPECT_NEAR(turned, 140.0f * 0.5f, 140.0f / 60.0f + 0.01f);
  EXPECT_TRUE(cap(1)->goFlecha->activeSelf()) << "the arrow previews the keyboard's aim";
  // Hold Space for half a second: half the longest drag.
  Frame({{.type = T::kKeyDown, .key = engine::Key::kSpace}});
  EXPECT_TRUE(cap(1)->tirando);
  Frames(29);
  EXPECT_NEAR(shooter(1)->keyCarga(), 150.0f, 6.0f);
  Frame({{.type = T::kKeyUp, .key = engine::Key::kSpace}});
  EXPECT_FALSE(cap(1)->tirando);
  EXPECT_EQ(Count("sound", "audio_tiro"), 1u);
  const engine::Vec2 f = cap(1)->ultimaFuerza();
  // The charge may be off by 6 units of drag, which is 18 of force after the factor of three,
  // hence the wider tolerance of 20.
  EXPECT_NEAR(f.Length(), 450.0f, 20.0f);
  EXPECT_NEAR(std::atan2(f.y, f.x), shooter(1)->keyAngulo(), 0.01f);
  EXPECT_EQ(cap(2)->ultimaFuerza().Length(), 0.0f) << "player 1's keys move player 1's cap only";
}

TEST_F(CapRaceTest, PlayerTwosKeysShootAwayFromThemAndTheMouseDragsLikeAFinger) {
  Boot("players2");
  PlayThroughCountdown();
  Frame({{.type = T::kKeyDown, .key = engine::Key::kEnter}});
  // At 300 a second, 70 frames would charge about 350, so this runs into the longest drag of 300
  // and a force of 900.
  Frames(70);
  Frame({{.type = T::kKeyUp, .key = engine::Key::kEnter}});
  const engine::Vec2 f2 = cap(2)->ultimaFuerza();
  EXPECT_NEAR(f2.Length(), 900.0f, 2.0f) << "a charge held past one second is a full shot";
  EXPECT_NEAR(f2.x, 0.0f, 2.0f);
  EXPECT_GT(f2.y, 0.0f) << "up the track, away from player 2";

  // Mouse events are built by hand here, so the canvas points are first converted with Fraction.
  const engine::Vec2 from = Fraction(kP1From), to = Fraction(kP1From + engine::Vec2{0.0f, 150.0f});
  Frame({{.type = T::kMouseDown, .x = from.x, .y = from.y}});
  Frame({{.type = T::kMouseMove, .x = to.x, .y = to.y}});
  Frame({{.type = T::kMouseUp, .x = to.x, .y = to.y}});
  EXPECT_NEAR(cap(1)->ultimaFuerza().y, 450.0f, kForceTolerance);
}

TEST_F(CapRaceTest, ThePauseDropsAnAimSoNothingHeldUnderItIsShot) {
  Boot("players2");
  PlayThroughCountdown();
  Frame({Touch(T::kTouchDown, 4, kP1From)});
  Frame({Touch(T::kTouchMove, 4, kP1From + engine::Vec2{0.0f, 200.0f})});
  ASSERT_TRUE(cap(1)->tirando);
  game()->CLickPausa();
  // The aim has to be gone while the finger is still down; the lift that follows then has nothing
  // to release.
  Frames(2);
  EXPECT_FALSE(cap(1)->tirando);
  Frame({Touch(T::kTouchUp, 4, kP1From + engine::Vec2{0.0f, 200.0f})});
  EXPECT_EQ(Count("sound", "audio_tiro"), 0u);
}

TEST_F(CapRaceTest, NoShotIsTakenBeforeTheCountdownEnds) {
  Boot("players2");
  Frames(30);
  // Makes sure the input below really falls inside the countdown; after it, the same drag and key
  // would shoot.
  ASSERT_FALSE(game()->iniciado);
  Drag(4, kP1From, kP1From + engine::Vec2{0.0f, 300.0f});
  Frame({{.type = T::kKeyDown, .key = engine::Key::kSpace}});
  Frames(5);
  Frame({{.type = T::kKeyUp, .key = engine::Key::kSpace}});
  EXPECT_EQ(Count("sound", "audio_tiro"), 0u);
  EXPECT_FALSE(cap(1)->tirando);
}

// ---- CPU ----------------------------------------------------------------------------------------

TEST_F(CapRaceTest, TheCpuTargetsTheReachableCheckpointNearestTheFinish) {
  Boot("solo");
  Ctrl_TiradorChapas* cpu = shooter(2);
  // A copy, because the tunable itself is changed further down. At this distance the CPU shoots
  // with the full force of 900.
  const float reach = game()->tunables.distMaxFuerzaMax;
  EXPECT_FLOAT_EQ(reach, 5.968358f);
  for (int k = 1; k <= 3; ++k) {
    ChooseLayout(k);
    const auto& checks = game()->lCheckpoints;
    // Every third checkpoint is sampled. Index 0 is left out because nothing lies ahead of it.
    for (size_t j = 1; j < checks.size(); j += 3) {
      PlaceCap(2, checks[j]->transform().position());
      const engine::Vec2 at = cap(2)->transform().position();
      // The list runs from the finish backwards, so the first entry within reach is the one
      // nearest the finish. The size of the list stands for none found and would fail the check
      // below.
      size_t expected = checks.size();
      for (size_t i = 0; i < checks.size(); ++i) {
        if ((checks[i]->transform().position() - at).Length() <= reach) {
          expected = i;
          break;
        }
      }
      // The cap sits on checkpoint j, at distance 0, so j is within reach in any case; strictly
      // less means that a checkpoint ahead is reachable too and the CPU cannot get stuck there.
      ASSERT_LT(expected, j) << "layout " << k << ": a checkpoint ahead is always within reach";
      EXPECT_EQ(cpu->CalcularCheckPointObj(), checks[expected]) << "layout " << k << " from " << j;
    }
  }
  // A target exactly at the reach is reachable; just beyond it is not.
  const auto& checks = game()->lCheckpoints;
  PlaceCap(2, checks.back()->transform().position());
  const float exact =
      (checks[checks.size() - 2]->transform().position() - cap(2)->transform().position()).Length();
  game()->tunables.distMaxFuerzaMax = exact;
  EXPECT_EQ(cpu->CalcularCheckPointObj(), checks[checks.size() - 2]);
  // The next smaller float puts the neighbour just out of reach. What remains is the checkpoint
  // under the cap, at distance 0.
  game()->tunables.distMaxFuerzaMax = std::nextafter(exact, 0.0f);
  EXPECT_EQ(cpu->CalcularCheckPointObj(), checks.back());
  // Nothing in reach: no target.
  PlaceCap(2, {400.0f, 400.0f});
  EXPECT_EQ(cpu->CalcularCheckPointObj(), nullptr);
}

TEST_F(CapRaceTest, TheCpuShootsAtItsTargetWithForceInProportionToTheDistance) {
  Boot("solo");
  Ctrl_TiradorChapas* cpu = shooter(2);
  EXPECT_TRUE(cpu->cpuControlled);
  EXPECT_FALSE(cpu->imagen->enabled()) << "the CPU's region shows nothing";
  EXPECT_FALSE(cpu->dumpInteractable());
  // Normal's table, then no random error so the shot can be checked exactly.
  EXPECT_FLOAT_EQ(cpu->fEsperaMin, 0.75f);
  EXPECT_FLOAT_EQ(cpu->errorAnguloMax, 20.0f);
  // Equal limits of 1 leave the random factor on the force no room, and a largest angle error of 0
  // does the same for the direction.
  cpu->fuerzaErrorMin = cpu->fuerzaErrorMax = 1.0f;
  cpu->errorAnguloMax = 0.0f;
  // Worked out before the countdown ends: the cap does not move until the CPU's first shot, so the
  // CPU will pick this same target.
  const engine::GameObject* target = cpu->CalcularCheckPointObj();
  ASSERT_NE(target, nullptr);
  const engine::Vec2 d = target->transform().position() - cap(2)->transform().position();
  PlayThroughCountdown();
  for (int i = 0; i < 60 * 3 && Count("sound", "audio_tiro") == 0; ++i) Frame();
  ASSERT_EQ(Count("sound", "audio_tiro"), 1u);
  const engine::Vec2 f = cap(2)->ultimaFuerza();
  // The force grows in a straight line up to 900 at the full reach; a target at half of it,
  // 2.984179 away, would get 450.
  EXPECT_NEAR(f.Length(), 900.0f * d.Length() / 5.968358f, 0.05f);
  EXPECT_NEAR(std::atan2(f.y, f.x), std::atan2(d.y, d.x), 1e-4f);
  EXPECT_GE(CountLog(">>Tirada CPU"), 1u);
}

TEST_F(CapRaceTest, TheCpuWithNothingInReachWaitsAndTriesAgain) {
  Boot("solo", "dificil");
  PlayThroughCountdown();
  PlaceCap(2, {400.0f, 400.0f});
  Frames(60 * 3);
  // Two lines show that the CPU came back for another try after the first found no target.
  EXPECT_GE(CountLog(">>Tirada CPU sin objetivo"), 2u);
  EXPECT_EQ(Count("sound", "audio_tiro"), 0u);
}

TEST_F(CapRaceTest, AtDificilTheCpuSometimesShootsAgainWhileStillSliding) {
  Boot("solo", "dificil", 11);
  PlayThroughCountdown();
  std::vector<double> shots;
  // Forty seconds of play at most, ended early if the CPU finishes.
  for (int i = 0; i < 60 * 40 && !game()->terminado(); ++i) Frame();
  shots = SoundTimes("audio_tiro");  // player 1 never shoots: every shot is the CPU's
  ASSERT_GE(shots.size(), 3u);
  int doubles = 0;
  // A cap is first watched half a second after its shot, so two shots closer together than that
  // mean the second did not wait for the first to come to rest.
  for (size_t i = 1; i < shots.size(); ++i) doubles += shots[i] - shots[i - 1] < 0.5 ? 1 : 0;
  EXPECT_GE(doubles, 1) << "a second shot whose pause ended before the first was watched";
}

struct CpuRaceCase {
  const char* difficulty;
  int layout;
};

class CapRaceCpuRaceTest : public CapRaceTest, public ::testing::WithParamInterface<CpuRaceCase> {};

// Player 1 never moves, so the match can only end through the CPU's cap. The limit is three
// minutes of game time, counted in frames.
TEST_P(CapRaceCpuRaceTest, TheCpuAloneReachesTheFinish) {
  Boot("solo", GetParam().difficulty, 5);
  ChooseLayout(GetParam().layout);
  PlayThroughCountdown();
  for (int i = 0; i < 60 * 180 && !game()->terminado(); ++i) Frame();
  ASSERT_TRUE(game()->terminado()) << "the CPU never finished layout " << GetParam().layout;
  // The result event may follow the end of the match by a frame or so.
  Frames(2);
  const auto results = recorder->OfKind("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["winner"], 2);
  EXPECT_EQ(recorder->ErrorTexts(), "");
}

// Two difficulties on each of the three layouts, so a checkpoint chain the CPU cannot follow shows
// up by layout number.
INSTANTIATE_TEST_SUITE_P(Layouts, CapRaceCpuRaceTest,
                         ::testing::Values(CpuRaceCase{"facil", 1}, CpuRaceCase{"facil", 2},
                                           CpuRaceCase{"facil", 3}, CpuRaceCase{"dificil", 1},
                                           CpuRaceCase{"dificil", 2}, CpuRaceCase{"dificil", 3}));

// No frame runs between the first two calls, so they count as one step and the winner is 0, a
// draw. By the third call the result has been settled, and it must neither change nor be reported
// again.
TEST_F(CapRaceTest, TwoCapsInTheFinishInOneStepDrawAndALaterOneChangesNothing) {
  Boot("players2");
  PlayThroughCountdown();
  game()->ChapaMeta(1);
  game()->ChapaMeta(2);
  Frames(3);
  game()->ChapaMeta(2);
  Frames(3);
  const auto results = recorder->OfKind("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["winner"], 0);
}

}  // namespace

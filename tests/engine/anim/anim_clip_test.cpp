/*
 * Checks clips in two ways: by sampling their tracks directly at chosen times, and by letting an
 * Animator play one on real objects. Clips are built by chaining calls on AnimClip::Make, and each
 * track then answers Sample with a Vec2 whose x also carries rotation in degrees and on/off as 1
 * or 0. The last test goes through Engine frames, so it also covers path lookup from the animated
 * object to itself and its child.
 */
#include "engine/anim/anim_clip.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/engine.h"

namespace engine {
namespace {

struct EaseRow {
  Ease ease;
  float t;
  float expected;  // eased progress; the track runs 0 → 10 over one second
};

class ClipEaseTest : public ::testing::TestWithParam<EaseRow> {};

TEST_P(ClipEaseTest, SampleFollowsTheCurve) {
  const EaseRow& row = GetParam();
  // y runs the opposite way from x, so a curve applied to one component or to the magnitude only
  // would show up.
  AnimClip clip = AnimClip::Make(1.0f).Position("", {{0, {0, 0}}, {1, {10, -10}}}, row.ease);
  Vec2 v = clip.tracks().at(0).Sample(row.t);
  EXPECT_NEAR(v.x, 10.0f * row.expected, 1e-4f);
  EXPECT_NEAR(v.y, -10.0f * row.expected, 1e-4f);
}

// kIn is t squared: 0.25 gives 0.0625, so x is 0.625. kOutBack overshoots: at 0.5 it is 1.087698,
// so x passes its last key (10.877) before settling on 10. kStep keeps the first key right up to t
// = 1.
INSTANTIATE_TEST_SUITE_P(
    EveryEase, ClipEaseTest,
    ::testing::Values(EaseRow{Ease::kLinear, 0.0f, 0.0f}, EaseRow{Ease::kLinear, 0.25f, 0.25f},
                      EaseRow{Ease::kLinear, 0.75f, 0.75f}, EaseRow{Ease::kLinear, 1.0f, 1.0f},
                      EaseRow{Ease::kIn, 0.25f, 0.0625f}, EaseRow{Ease::kIn, 0.5f, 0.25f},
                      EaseRow{Ease::kIn, 0.75f, 0.5625f}, EaseRow{Ease::kIn, 1.0f, 1.0f},
                      EaseRow{Ease::kOut, 0.25f, 0.4375f}, EaseRow{Ease::kOut, 0.5f, 0.75f},
                      EaseRow{Ease::kOut, 0.75f, 0.9375f}, EaseRow{Ease::kOut, 1.0f, 1.0f},
                      EaseRow{Ease::kInOut, 0.25f, 0.125f}, EaseRow{Ease::kInOut, 0.5f, 0.5f},
                      EaseRow{Ease::kInOut, 0.75f, 0.875f}, EaseRow{Ease::kInOut, 1.0f, 1.0f},
                      EaseRow{Ease::kOutBack, 0.0f, 0.0f},
                      EaseRow{Ease::kOutBack, 0.25f, 0.817410f},
                      EaseRow{Ease::kOutBack, 0.5f, 1.087698f},
                      EaseRow{Ease::kOutBack, 0.75f, 1.064137f},
                      EaseRow{Ease::kOutBack, 1.0f, 1.0f}, EaseRow{Ease::kStep, 0.0f, 0.0f},
                      EaseRow{Ease::kStep, 0.5f, 0.0f}, EaseRow{Ease::kStep, 0.999f, 0.0f},
                      EaseRow{Ease::kStep, 1.0f, 1.0f}));

TEST(AnimClip, SpansBetweenKeysAndHoldsOutsideThem) {
  // Keys out of order on purpose: the builder sorts them.
  AnimClip clip = AnimClip::Make(3.0f).Rotation("", {{3, 90}, {1, 30}, {2, 60}});
  const AnimTrack& track = clip.tracks().at(0);
  // At 1.5 the track is halfway from 30 to 60, hence 45. Times 0 and 9 lie outside the keys and
  // hold the nearest one.
  struct {
    float t, deg;
  } rows[] = {{0, 30}, {1, 30}, {1.5f, 45}, {2, 60}, {2.5f, 75}, {3, 90}, {9, 90}};
  for (auto r : rows) EXPECT_NEAR(track.Sample(r.t).x, r.deg, 1e-4f) << "t=" << r.t;
}

TEST(AnimClip, ActiveTrackStepsAndEventsStaySortedInsideTheClip) {
  AnimClip clip = AnimClip::Make(1.0f)
                      .Active("a", {{0, false}, {0.5f, true}})
                      .Event(0.7f, [] {})
                      .Event(-1.0f, [] {})
                      .Event(5.0f, [] {})
                      .Event(0.2f, [] {});
  const AnimTrack& track = clip.tracks().at(0);
  // Exact comparison is meant: an on/off track jumps at its key and never gives a value in
  // between.
  EXPECT_EQ(track.Sample(0.49f).x, 0.0f);
  EXPECT_EQ(track.Sample(0.5f).x, 1.0f);
  std::vector<float> times;
  for (const AnimEvent& e : clip.events()) times.push_back(e.time);
  // Events outside the clip are moved to its ends, -1 to 0 and 5 to 1, rather than dropped.
  EXPECT_EQ(times, (std::vector<float>{0.0f, 0.2f, 0.7f, 1.0f}));
}

// The animator writes the sampled values on the real transforms of the object and its child.
TEST(AnimClip, AnimatorWritesEachTransformTrack) {
  Engine e;
  GameObject* root = e.CreateObject("Root");
  GameObject* child = e.CreateObject("Arrow", root);
  auto* anim = root->AddComponent<Animator>();
  anim->AddState("Show", AnimClip::Make(1.0f)
                             .Position("Arrow", {{0, {0, 0}}, {1, {4, 2}}})
                             .Scale("", {{0, {1, 1}}, {1, {2, 3}}}, Ease::kIn)
                             .Rotation("Arrow", {{0, 0}, {1, 180}}, Ease::kOut));
  e.RunFrame(0.0, {});
  for (int i = 0; i < 5; ++i) e.RunFrame(0.1, {});  // 0.5 s of clip time
  // Halfway through, the linear position is half of (4, 2). The kIn scale has covered 0.25 of its
  // way, giving 1.25 and 1.5, and the kOut rotation 0.75 of 180, giving 135.
  EXPECT_NEAR(child->transform().localPosition.x, 2.0f, 1e-3f);
  EXPECT_NEAR(child->transform().localPosition.y, 1.0f, 1e-3f);
  EXPECT_NEAR(root->transform().localScale.x, 1.25f, 1e-3f);
  EXPECT_NEAR(root->transform().localScale.y, 1.5f, 1e-3f);
  EXPECT_NEAR(child->transform().localRotation, 135.0f, 1e-2f);
}

}  // namespace
}  // namespace engine

#include "engine/anim/trail_renderer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

class TrailTest : public ::testing::Test {
 protected:
  TrailRenderer* Make(TrailSettings s) {
    obj = e.CreateObject("Boot");
    auto* t = obj->AddComponent<TrailRenderer>(s);
    e.RunFrame(0.0, {});
    return t;
  }
  /// Runs `frames` frames of 1/60 s, moving the object `step` units along x before each.
  void Move(int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      obj->transform().localPosition.x += step;
      e.RunFrame(1.0 / 60.0, {});
    }
  }
  Engine e;
  GameObject* obj = nullptr;
};

TEST_F(TrailTest, DropsPointsOlderThanItsTime) {
  auto* trail = Make({.time = 0.5f, .minVertexDistance = 0.05f});
  Move(60, 0.1f);  // 1 s at 6 units/s: 61 points recorded, the last 0.5 s of them alive
  EXPECT_GE(trail->pointCount(), 30);
  EXPECT_LE(trail->pointCount(), 31);
  const float x = obj->transform().localPosition.x;
  EXPECT_GE(trail->point(0).x, x - 3.0f - 1e-3f);
  EXPECT_FLOAT_EQ(trail->point(trail->pointCount() - 1).x, x);
  Move(31, 0.0f);  // standing still: the old points expire, only the object's own remains
  ASSERT_EQ(trail->pointCount(), 1);
  EXPECT_FLOAT_EQ(trail->point(0).x, x);
  trail->BuildStrip();
  EXPECT_TRUE(trail->stripVertices().empty());
}

TEST_F(TrailTest, RecordsOnlyAfterTheMinimumDistance) {
  auto* trail = Make({.time = 10.0f, .minVertexDistance = 0.5f});
  EXPECT_EQ(trail->pointCount(), 1);
  Move(4, 0.1f);  // 0.4 units
  EXPECT_EQ(trail->pointCount(), 1);
  Move(1, 0.1f);  // 0.5 units from the first point
  EXPECT_EQ(trail->pointCount(), 2);
}

TEST_F(TrailTest, NotEmittingAddsNothingAndOldPointsStillExpire) {
  auto* trail = Make({.time = 0.25f});
  Move(10, 0.1f);
  trail->emitting = false;
  int before = trail->pointCount();
  Move(5, 0.1f);
  EXPECT_LE(trail->pointCount(), before);
  Move(20, 0.1f);
  EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(TrailTest, GameTimeStopsExpiryAtTimeScaleZero) {
  auto* trail = Make({.time = 0.25f});
  Move(10, 0.1f);
  int before = trail->pointCount();
  e.time().SetTimeScale(0.0f);
  Move(60, 0.0f);
  EXPECT_EQ(trail->pointCount(), before);
}

TEST_F(TrailTest, StripTapersFromTheObjectToTheTail) {
  auto* trail = Make({.time = 1.0f,
                      .minVertexDistance = 0.01f,
                      .startWidth = 0.4f,
                      .endWidth = 0.0f,
                      .startColor = colors::kWhite,
                      .endColor = colors::kWhite.WithAlpha(0.0f)});
  Move(30, 0.1f);
  trail->BuildStrip();
  const auto& v = trail->stripVertices();
  const auto& c = trail->stripColors();
  // The object sits on the newest point: one segment fewer than points, two triangles each.
  ASSERT_EQ(v.size(), static_cast<size_t>(trail->pointCount() - 1) * 6);
  ASSERT_EQ(c.size(), v.size());
  EXPECT_NEAR(Vec2::Distance(v[0], v[1]), 0.4f, 1e-4f);  // at the object: full width
  EXPECT_EQ(c[0], colors::kWhite);
  // The far end is half a second old: half width, half faded.
  EXPECT_NEAR(Vec2::Distance(v[v.size() - 2], v[v.size() - 1]), 0.2f, 0.01f);
  EXPECT_NEAR(c.back().a, 0.5f, 0.01f);
  // Every vertex lies across the ribbon from the line the object moved along (y = 0).
  for (const Vec2& p : v) EXPECT_LE(std::fabs(p.y), 0.2f + 1e-4f);
}

TEST_F(TrailTest, ClearAndShowingAgainStartFresh) {
  auto* trail = Make({.time = 5.0f});
  Move(10, 0.1f);
  trail->Clear();
  EXPECT_EQ(trail->pointCount(), 0);
  Move(10, 0.1f);
  obj->SetActive(false);
  obj->transform().localPosition = {50, 0};
  obj->SetActive(true);
  EXPECT_EQ(trail->pointCount(), 0);
  e.RunFrame(1.0 / 60.0, {});
  EXPECT_EQ(trail->pointCount(), 1);
  EXPECT_EQ(trail->point(0), (Vec2{50, 0}));
}

TEST_F(TrailTest, OldestPointGivesWayWhenFull) {
  auto* trail = Make({.time = 10.0f, .minVertexDistance = 0.01f, .maxPoints = 8});
  Move(20, 0.1f);
  EXPECT_EQ(trail->pointCount(), 8);
  EXPECT_NEAR(trail->point(0).x, 1.3f, 1e-4f);
}

}  // namespace
}  // namespace engine

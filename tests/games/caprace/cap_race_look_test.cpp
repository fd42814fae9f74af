// A Cap Race match as the players see it, in both modes and in English and German: the start,
// two aims with their arrows, a slide, an explosion and the result. Checks that every frame is a
// full picture; with RECESS_SCREENSHOT_DIR set the frames are also written there as PNGs.
#include <gtest/gtest.h>

#include <string>

#include "cap_race_fixture.h"
#include "support/screen_check.h"

using testing_support::CapRaceTest;
using testing_support::ColourVariety;
using testing_support::Shot;

namespace {

struct LookCase {
  const char* mode;
  const char* language;
};

class CapRaceLookTest : public CapRaceTest, public ::testing::WithParamInterface<LookCase> {
 protected:
  std::string Name(const std::string& what) const {
    return std::string("caprace_") + GetParam().mode + "_" + GetParam().language + "_" + what;
  }
  void Look(const std::string& what) {
    Shot(*e, Name(what));
    EXPECT_GT(ColourVariety(*e), 20u) << what;
  }
};

TEST_P(CapRaceLookTest, AMatchFromStartToResultLooksFinished) {
  const bool two = std::string(GetParam().mode) == "players2";
  Boot(GetParam().mode, "normal", 3, GetParam().language);
  // The key chips show as on a desktop (the CPU's half has none).
  for (const auto& object : e->objects()) {
    engine::Transform* pad = object->transform().parent();
    if (object->name == "Tecla" && pad && (two || pad->gameObject().name == "Tirador1"))
      object->SetActive(true);
  }
  PlayThroughCountdown();
  Frames(20);
  Look("start");

  // Both players pull back at once (against the CPU only player 1).
  const engine::Vec2 p1{540.0f, 1300.0f}, p2{540.0f, 600.0f};
  std::vector<engine::InputEvent> down{Touch(T::kTouchDown, 1, p1)},
      move{Touch(T::kTouchMove, 1, p1 + engine::Vec2{-60.0f, 220.0f})},
      up{Touch(T::kTouchUp, 1, p1 + engine::Vec2{-60.0f, 220.0f})};
  if (two) {
    down.push_back(Touch(T::kTouchDown, 2, p2));
    move.push_back(Touch(T::kTouchMove, 2, p2 - engine::Vec2{40.0f, 160.0f}));
    up.push_back(Touch(T::kTouchUp, 2, p2 - engine::Vec2{40.0f, 160.0f}));
  }
  Frame(down);
  Frame(move);
  Frames(2);
  Look("aim");
  Frame(up);
  Frames(30);
  Look("slide");

  RunUntilReady(1);
  PlaceCap(1, cap(1)->transform().position() + engine::Vec2{2.6f, 0.0f});
  Frame({Touch(T::kTouchDown, 3, p1)});
  Frame({Touch(T::kTouchUp, 3, p1)});
  Frames(40);
  Look("explosion");

  Frames(60 * 4);
  game()->ChapaMeta(two ? 2 : 1);
  Frames(60 * 2);
  Look("result");
}

INSTANTIATE_TEST_SUITE_P(Modes, CapRaceLookTest,
                         ::testing::Values(LookCase{"players2", "EN"}, LookCase{"solo", "EN"},
                                           LookCase{"players2", "DE"}, LookCase{"solo", "DE"}),
                         [](const ::testing::TestParamInfo<LookCase>& p) {
                           return std::string(p.param.mode) + "_" + p.param.language;
                         });

}  // namespace

// A Tag match as the players see it, in both modes and in English and German: the start, a chase
// with the radar, mud, a boot's trail and a stunned runner, and the result. Checks that each
// frame is a full picture; with RECESS_SCREENSHOT_DIR set the frames are also written there as
// PNGs for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/screen_check.h"
#include "tag_fixture.h"

using testing_support::ColourVariety;
using testing_support::Shot;
using testing_support::TagTest;

namespace {

using engine::Vec2;

struct LookCase {
  const char* mode;
  const char* language;
};

class TagLookTest : public TagTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(TagLookTest, StartChaseStunAndResult) {
  const std::string name = std::string("tag_") + GetParam().mode + "_" + GetParam().language;
  Start(GetParam().mode, "normal", 7, GetParam().language);
  for (const auto& object : e->objects()) {
    if (object->name == "Tecla") object->SetActive(true);
  }
  Frames(70);
  Shot(*e, name + "_start");
  EXPECT_GT(ColourVariety(*e), 20u);

  // Player 2 wears the cap by the mud; player 1, booted, is far off and sees the radar.
  ClearBoots();
  Put(2, game()->goGorra->transform().position());
  Frames(3);
  Put(2, {-4.0f, 14.5f});
  Put(1, {2.0f, 4.5f});
  BootAt({2.0f, 4.5f});
  Frames(20);
  Shot(*e, name + "_chase");
  EXPECT_GT(ColourVariety(*e), 20u);

  // Player 1 takes the cap: player 2 sees stars.
  Put(1, Pos(2) + Vec2{0.0f, -0.9f});
  Frames(20);
  EXPECT_TRUE(runner(1)->conGorra);
  Shot(*e, name + "_stun");

  game()->AddPuntos(1, game()->tunables.puntosGanar);
  Frames(60);
  Shot(*e, name + "_result");
  EXPECT_GT(ColourVariety(*e), 20u);
}

INSTANTIATE_TEST_SUITE_P(Modes, TagLookTest,
                         ::testing::Values(LookCase{"players2", "EN"}, LookCase{"solo", "EN"},
                                           LookCase{"players2", "DE"}, LookCase{"solo", "DE"}),
                         [](const auto& param) {
                           return std::string(param.param.mode) + "_" + param.param.language;
                         });

}  // namespace

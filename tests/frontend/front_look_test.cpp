// Renders the settings panel and the consent window as a player sees them, in each of the eight
// languages, and checks that each frame shows a finished panel laid out soundly
// (support/layout_check.h). With RECESS_SCREENSHOT_DIR set the frames are also written there as
// PNGs for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"
#include "front_fixture.h"
#include "support/layout_check.h"
#include "support/screen_check.h"

using testing_support::FrontTest;
using testing_support::RunFrames;

using testing_support::Shot;

namespace {

/// Distinct colours on a coarse grid: a finished screen has many, a blank one one or two.
/// Saves the frame as `shot` (with RECESS_SCREENSHOT_DIR set), checks its layout and says how
/// varied it is.
size_t ColourVariety(engine::Engine& e, const std::string& shot) {
  Shot(e, shot);
  const auto problems = testing_support::LayoutProblems(e);
  EXPECT_TRUE(problems.empty()) << shot << ":" << testing_support::JoinLines(problems);
  return testing_support::ColourVariety(e);
}

class FrontLookTest : public FrontTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FrontLookTest, SettingsPanelDrawsEveryRow) {
  Start({std::string("PP_language=") + GetParam(), "musica=0"});
  settings()->Mostrar();
  RunFrames(*e, 40);
  ColourVariety(*e, std::string("settings_loading_") + GetParam());
  // The promotion picture cannot be had here (nothing listens on its port): the placeholder.
  Ctrl_BotonRemoteConfigMoreGames* promo = moreGames("settings.more_games");
  ASSERT_NE(promo, nullptr);
  for (int i = 0; i < 5000 && !promo->pictureShown(); ++i) {
    RunFrames(*e, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(promo->usingPlaceholder());
  EXPECT_GT(ColourVariety(*e, std::string("settings_") + GetParam()), 14u);
}

TEST_P(FrontLookTest, ConsentWindowDrawsItsText) {
  localeCountry = "ES";
  Start({std::string("PP_language=") + GetParam()});
  RunFrames(*e, 10);
  ASSERT_EQ(PanelState("consent"), true);
  EXPECT_GT(ColourVariety(*e, std::string("consent_") + GetParam()), 8u);
}

INSTANTIATE_TEST_SUITE_P(Languages, FrontLookTest,
                         ::testing::Values("EN", "ES", "FR", "PT", "RU", "DE", "IT", "ID"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace

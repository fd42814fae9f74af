// A Spin Battle match in progress as the players see it, in both modes, key chips shown: the frame
// is a full picture and its widgets keep the layout rules. With RECESS_SCREENSHOT_DIR set the
// frames are also written there as PNGs for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "spin_battle_fixture.h"
#include "support/layout_check.h"
#include "support/screen_check.h"

namespace {

using engine::InputEvent;
using engine::Vec2;
using testing_support::ColourVariety;
using testing_support::LayoutProblems;
using testing_support::Shot;
using testing_support::SpinBattleTest;

void ShowKeyHints(engine::Engine& e) {
  for (const auto& object : e.objects()) {
    if (object->name == "Tecla") object->SetActive(true);
  }
}

TEST_F(SpinBattleTest, AMatchInProgressLooksFinishedInBothModes) {
  for (const char* mode : {"players2", "solo"}) {
    SCOPED_TRACE(mode);
    Boot(mode);
    ShowKeyHints(*e);
    PlayThroughCountdown();
    const Vec2 c1 = StickCentre(1);
    Frame({Touch(InputEvent::Type::kTouchDown, 1, c1)});
    Frame({Touch(InputEvent::Type::kTouchMove, 1, c1 + Vec2{30.0f, -100.0f})});
    Frames(50);
    Shot(*e, std::string("spinbattle_") + mode + "_play");
    EXPECT_GT(ColourVariety(*e), 20u);
    std::string problems;
    for (const std::string& p : LayoutProblems(*e)) problems += "\n" + p;
    EXPECT_EQ(problems, "");
    TearDown();
  }
}

}  // namespace

// Tug of War's pull keys are also the keys that press a focused button (Enter, Space, a pad's A):
// a player still mashing or holding them when the match ends must not replay it or leave it,
// while a deliberate press on the result's focused button still replays. On the real scene,
// seeded, in both modes.
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/pads.h"
#include "engine/ui/focus_navigator.h"
#include "support/script_driver.h"
#include "tug_war_fixture.h"

namespace testing_support {
namespace {

struct MashCase {
  const char* name;
  const char* mode;
  const char* press;  // one press of the mashed key, script syntax
};

void PrintTo(const MashCase& c, std::ostream* os) {
  *os << c.name;
}

class TugWarKeysTest : public TugWarTest {
 protected:
  engine::PadHub pads{true};

  bool Script(const std::string& text) { return RunScript(*e, text, 60 * 120, &pads); }

  /// `seconds` of the key pressed about eight times a second.
  bool Mash(const std::string& press, double seconds) {
    std::string text;
    for (int i = 0; i < static_cast<int>(seconds * 8); ++i) text += press + "\nframes 6\n";
    return Script(text);
  }
  size_t Results() const { return recorder->OfKind("result").size(); }
  size_t SceneLoads() const { return recorder->OfKind("scene").size(); }
  bool Shown(const std::string& panel) const {
    bool shown = false;
    for (const auto& ev : recorder->OfKind("panel"))
      if (ev["id"] == panel) shown = ev["visible"].get<bool>();
    return shown;
  }
  bool ButtonsShown() const { return Shown("result.buttons"); }
  engine::FocusNavigator* navigator() const {
    engine::GameObject* canvas = e->Find("FocusCanvas");
    return canvas ? canvas->GetComponent<engine::FocusNavigator>() : nullptr;
  }
};

class TugWarResultKeysTest : public TugWarKeysTest,
                             public ::testing::WithParamInterface<MashCase> {};

TEST_P(TugWarResultKeysTest, KeysMashedThroughTheEndPressNothingButADeliberatePressReplays) {
  const MashCase& c = GetParam();
  Boot(c.mode);
  if (std::string(c.press).starts_with("pad")) {
    ASSERT_TRUE(Script("pad attach 1\nframes 2"));
  }
  PlayThroughCountdown();
  const size_t loads = SceneLoads();

  // Mash until the match is decided (against the CPU it wins by itself; two people mashing the
  // same rhythm never get anywhere, so that match is ended in the middle of the mashing).
  for (int second = 0; second < 60 && Results() == 0; ++second) {
    ASSERT_TRUE(Mash(c.press, 1.0));
    if (second == 8 && Results() == 0 && !game()->vsCPU) game()->Terminar();
  }
  ASSERT_EQ(Results(), 1u) << "the match never ended";
  // ... and on, well past the moment the result's buttons come up.
  ASSERT_TRUE(Mash(c.press, 9.0));
  ASSERT_TRUE(ButtonsShown());
  ASSERT_NE(navigator(), nullptr);
  EXPECT_EQ(navigator()->focusedId(), "result.replay");
  EXPECT_EQ(SceneLoads(), loads) << "the mashed key replayed or left the match";
  EXPECT_EQ(Results(), 1u);

  // A press after the keys have been still for a moment is meant: it replays.
  ASSERT_TRUE(Script("wait 1\n" + std::string(c.press) + "\nframes 5"));
  ASSERT_EQ(SceneLoads(), loads + 1) << "the deliberate press did nothing";
  EXPECT_EQ(recorder->OfKind("scene").back()["name"], "TugWar");
}

INSTANTIATE_TEST_SUITE_P(PullKeys, TugWarResultKeysTest,
                         ::testing::Values(MashCase{"solo_space", "solo", "key space"},
                                           MashCase{"solo_enter", "solo", "key enter"},
                                           MashCase{"solo_pad_a", "solo", "pad press 1 a"},
                                           MashCase{"players2_space", "players2", "key space"},
                                           MashCase{"players2_both_keys", "players2",
                                                    "key space\nframes 3\nkey enter"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A key held down across the end presses nothing when it is let go, nor when it is pressed again
// at once; the ring shows where the focus is, and the next press after a still moment replays.
TEST_F(TugWarKeysTest, AKeyHeldThroughTheEndAndPressedAgainAtOnceOnlyShowsTheRing) {
  Boot("solo");
  PlayThroughCountdown();
  const size_t loads = SceneLoads();
  ASSERT_TRUE(Script("key space\nframes 2"));
  std::vector<engine::InputEvent> down{
      {.type = engine::InputEvent::Type::kKeyDown, .key = engine::Key::kSpace}};
  e->RunFrame(1.0 / 60.0, down);
  for (int i = 0; i < 60 * 60 && !ButtonsShown(); ++i) Frame();
  ASSERT_TRUE(ButtonsShown()) << "the CPU never won";
  // The interstitial that may come before the buttons is closed with a tap.
  if (Shown("ad.interstitial")) {
    ASSERT_TRUE(Script("wait 2.5\nclick ad.close\nframes 3"));
  }
  ASSERT_FALSE(Shown("ad.interstitial"));
  Frames(60);
  std::vector<engine::InputEvent> up{
      {.type = engine::InputEvent::Type::kKeyUp, .key = engine::Key::kSpace}};
  e->RunFrame(1.0 / 60.0, up);
  ASSERT_TRUE(Script("frames 10\nkey space\nframes 5"));
  EXPECT_EQ(SceneLoads(), loads);
  EXPECT_TRUE(navigator()->ringShown());
  ASSERT_TRUE(Script("wait 1\nkey enter\nframes 5"));
  EXPECT_EQ(SceneLoads(), loads + 1);
}

}  // namespace
}  // namespace testing_support

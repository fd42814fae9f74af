// Whole-number sliders: dragging, the change handler and programmatic values.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

// A 600-unit slider centred on the canvas with an 80-unit handle: the handle's centre travels
// over x = 280..800, so value v of 0..4 sits at 280 + 130·v.
class SliderTest : public UITest {
 protected:
  Slider* Make(GameObject* parent = nullptr) {
    slider = CreateSlider(e, "Difficulty", parent ? *parent : root(),
                          {.id = "difficulty.slider",
                           .rect = RectSettings::At({0.5f, 0.5f}, {0, 0}, {600, 40}),
                           .minValue = 0,
                           .maxValue = 4,
                           .value = 0,
                           .onValueChanged = [this](int v) { changes.push_back(v); }});
    return slider;
  }
  static Vec2 At(float value) { return {280 + 130 * value, 960}; }

  Slider* slider = nullptr;
  std::vector<int> changes;
};

TEST_F(SliderTest, DraggingSetsWholeValuesAndReportsEachChangeOnce) {
  Make();
  Frame({Down(At(0))});
  Frame({Move(At(0.4f))});  // rounds to 0: no change
  Frame({Move(At(1.3f))});
  Frame({Move(At(1.45f))});  // still 1
  Frame({Move(At(2.6f))});
  Frame({Move({1070, 900})});  // beyond the end, and off the slider vertically
  Frame({Up({1070, 900})});
  EXPECT_EQ(changes, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(slider->value, 4);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1.0f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
}

TEST_F(SliderTest, PressOnTheTrackJumpsToTheValueThere) {
  Make();
  Tap(At(3));
  EXPECT_EQ(changes, std::vector<int>{3});
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.75f);
  EXPECT_TRUE(LoggedClicks().empty());
}

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyWhenAskedAndChanged) {
  Make();
  slider->SetValue(2, false);
  slider->SetValue(2, true);
  slider->SetValue(9, true);
  slider->SetValue(-3, true);
  EXPECT_EQ(changes, (std::vector<int>{4, 0}));
  EXPECT_EQ(slider->value, 0);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresDrags) {
  Make()->interactable = false;
  Frame({Down(At(0))});
  Frame({Move(At(3))});
  Frame({Up(At(3))});
  EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, GroupTurnedOffMidDragFreezesTheValue) {
  GameObject* panel = CreateUIObject(e, "Difficulty panel", root());
  auto* group = panel->AddComponent<CanvasGroup>();
  Make(panel);
  Frame({Down(At(0))});
  Frame({Move(At(1))});
  group->interactable = false;
  Frame({Move(At(3))});
  Frame({Up(At(3))});
  EXPECT_EQ(changes, std::vector<int>{1});
}

TEST_F(SliderTest, SliderInATurnedHalfGrowsTowardsItsPlayersRight) {
  GameObject* top = CreateUIObject(e, "P2", root(), RectSettings::Stretch());
  top->transform().localRotation = 180;
  Make(top);
  // Turned about the canvas centre, the slider's start is now at the screen's right.
  Frame({Down({800, 960})});
  Frame({Move({410, 960})});
  Frame({Up({410, 960})});
  EXPECT_EQ(changes, std::vector<int>{3});
}

TEST_F(SliderTest, FindSliderDrivesTheValueLikeADrag) {
  Make();
  Slider* found = e.ui().FindSlider("difficulty.slider");
  ASSERT_EQ(found, slider);
  found->SetValue(2);
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_EQ(e.ui().FindSlider("nope"), nullptr);
}

}  // namespace
}  // namespace engine::uitest

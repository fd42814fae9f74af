// A slowly turning decoration tells the window how seldom it needs redrawing; a fast one does not
// hold the window back.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rotate_ui.h"
#include "engine/ui/ui_factory.h"

namespace {

struct PaceCase {
  float degreesPerSecond;
  float rimPixels;
  float stepPixels;
  double pace;
};

TEST(RotateUI, RedrawPaceMovesTheRimByTheStep) {
  const PaceCase cases[] = {
      {6.0f, 350.0f, 2.0f, 2.0 / (6.0 * 3.14159265358979 / 180.0 * 350.0)},
      {-6.0f, 350.0f, 2.0f, 2.0 / (6.0 * 3.14159265358979 / 180.0 * 350.0)},
      {180.0f, 100.0f, 1.0f, 1.0 / (3.14159265358979 * 100.0)},
      {0.0f, 350.0f, 2.0f, 0.0},
      {6.0f, 0.0f, 2.0f, 0.0},
  };
  for (const PaceCase& c : cases) {
    EXPECT_NEAR(engine::RotateUI::RedrawPace(c.degreesPerSecond, c.rimPixels, c.stepPixels), c.pace,
                1e-9)
        << c.degreesPerSecond << " deg/s, rim " << c.rimPixels;
  }
}

TEST(RotateUI, SlowTurnsArePacedAndFastOnesAreNot) {
  engine::Engine e;
  engine::Canvas* canvas = engine::CreateCanvas(e);
  engine::GameObject* slow = engine::CreateUIObject(
      e, "Slow", canvas->gameObject(), engine::RectSettings::At({0.5f, 0.5f}, {}, {1400, 1400}));
  engine::GameObject* fast = engine::CreateUIObject(
      e, "Fast", canvas->gameObject(), engine::RectSettings::At({0.5f, 0.5f}, {}, {120, 120}));
  slow->AddComponent<engine::RotateUI>()->rotationSpeed = 6.0f;
  fast->AddComponent<engine::RotateUI>()->rotationSpeed = 220.0f;
  for (int i = 0; i < 3; ++i) e.RunFrame(1.0 / 60.0, {});
  // Several frames between redraws for the slow sun; every frame for the spinner.
  EXPECT_GT(slow->redrawPace, 3.0 / 60.0);
  EXPECT_EQ(fast->redrawPace, 0.0);
  EXPECT_NEAR(slow->transform().localRotation, 3 * 6.0f / 60.0f, 1e-4f);
}

}  // namespace

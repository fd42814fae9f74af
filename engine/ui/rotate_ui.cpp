/*
 * Turns an object on every update and derives from its on-screen size how seldom the window needs
 * redrawing. UISystem::DrawObject picks the result up from redrawPace.
 */
#include "engine/ui/rotate_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
constexpr double kMinPace = 2.0 / 60.0;
}  // namespace

double RotateUI::RedrawPace(float degreesPerSecond, float rimPixels, float stepPixels) {
  const double speed = std::fabs(static_cast<double>(degreesPerSecond)) * 3.14159265358979 / 180.0 *
                       static_cast<double>(rimPixels);
  // At 10 degrees per second and a 300 pixel rim, speed is about 52 pixels per second, so a 2
  // pixel step lasts 0.038 s.
  if (!(speed > 0.0) || !(stepPixels > 0.0f)) return 0.0;
  return static_cast<double>(stepPixels) / speed;
}

void RotateUI::Update() {
  transform().Rotate(rotationSpeed * engine().time().deltaTime());
  // Stays 0 without a RectTransform or with stretched anchors, which ends in a pace of 0.
  float rim = 0.0f;
  if (const auto* rect = gameObject().GetComponent<RectTransform>();
      rect && rect->anchorMin == rect->anchorMax) {
    rim = 0.5f * std::max(rect->sizeDelta.x, rect->sizeDelta.y) * engine().screen().canvasScale();
  }
  // A turn that would need redrawing more than every other frame anyway is shown at full rate.
  const double pace = RedrawPace(rotationSpeed, rim, rimStepPixels);
  gameObject().redrawPace = pace >= kMinPace ? pace : 0.0;
}

}  // namespace engine

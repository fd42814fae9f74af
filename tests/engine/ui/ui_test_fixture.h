// A headless engine with one canvas, and touches given in canvas units so that tests read in the
// same space as the layouts they check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"

namespace engine::uitest {

class UIFixture {
 public:
  explicit UIFixture(int windowWidth = 540, int windowHeight = 960)
      : e(EngineSettings{.windowWidth = windowWidth, .windowHeight = windowHeight}) {
    e.events().echoErrors = false;
    e.events().AddObserver([this](const Json& event) { events.push_back(event); });
    canvas = CreateCanvas(e);
  }

  GameObject& root() { return canvas->gameObject(); }

  /// A button at `rect` whose clicks are counted in `clicks[id]` order.
  Button* AddButton(const std::string& id, const RectSettings& rect, GameObject* parent = nullptr) {
    return CreateButton(e, id, parent ? *parent : root(),
                        {.id = id, .rect = rect, .onClick = [this, id] { handled.push_back(id); }});
  }

  InputEvent Touch(InputEvent::Type type, int64_t finger, Vec2 canvasPoint) const {
    Vec2 f = e.screen().ScreenToWindowFraction(e.screen().CanvasToScreen(canvasPoint));
    return {.type = type, .finger = finger, .x = f.x, .y = f.y};
  }
  InputEvent Down(Vec2 p, int64_t finger = 1) const {
    return Touch(InputEvent::Type::kTouchDown, finger, p);
  }
  InputEvent Move(Vec2 p, int64_t finger = 1) const {
    return Touch(InputEvent::Type::kTouchMove, finger, p);
  }
  InputEvent Up(Vec2 p, int64_t finger = 1) const {
    return Touch(InputEvent::Type::kTouchUp, finger, p);
  }

  void Frame(const std::vector<InputEvent>& input = {}) { e.RunFrame(1.0 / 60.0, input); }
  /// Down in one frame, up in the next.
  void Tap(Vec2 canvasPoint, int64_t finger = 1) {
    Frame({Down(canvasPoint, finger)});
    Frame({Up(canvasPoint, finger)});
  }

  /// Ids of the `click` events logged so far.
  std::vector<std::string> LoggedClicks() const {
    std::vector<std::string> ids;
    for (const Json& ev : events) {
      if (ev["kind"] == "click") ids.push_back(ev["id"].get<std::string>());
    }
    return ids;
  }

  // Declared before the engine, which still writes events (and may click) while it shuts down.
  std::vector<Json> events;
  /// Ids of buttons made by AddButton whose onClick ran, in order.
  std::vector<std::string> handled;
  Engine e;
  Canvas* canvas = nullptr;
};

/// The same fixture as a GoogleTest fixture.
class UITest : public ::testing::Test, public UIFixture {};

}  // namespace engine::uitest

#include "session/match_input.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace match_input {

bool TapWouldBeTaken(engine::Engine& engine, const engine::Button& button) {
  engine::UISystem& ui = engine.ui();
  if (!ui.IsClickable(button)) return false;
  return ui.SelectableAt(ui.ScreenCenter(button)) == &button;
}

bool TouchWouldReach(engine::Engine& engine, const engine::GameObject& control) {
  if (!control.activeInHierarchy()) return false;
  engine::UISystem& ui = engine.ui();
  const std::optional<engine::Rect> rect = ui.ScreenRect(control);
  if (!rect) return true;
  return TouchAtWouldReach(engine, control, {rect->x + rect->w * 0.5f, rect->y + rect->h * 0.5f});
}

bool TouchAtWouldReach(engine::Engine& engine, const engine::GameObject& control,
                       engine::Vec2 screenPosition) {
  if (!control.activeInHierarchy()) return false;
  engine::UISystem& ui = engine.ui();
  const engine::Graphic* hit = ui.Raycast(screenPosition);
  if (!hit) return !ui.IsPointerOverUI(screenPosition);
  for (const engine::Transform* t = &hit->gameObject().transform(); t; t = t->parent()) {
    if (&t->gameObject() == &control) return true;
  }
  return false;
}

}  // namespace match_input

void KeyTaps::Bind(engine::Button* button, std::vector<engine::Key> keys) {
  assert(button && "KeyTaps::Bind needs the button the keys tap; the scene builder passed none.");
  bindings.push_back({button, std::move(keys)});
}

void KeyTaps::Update() {
  engine::Input& input = engine().input();
  for (const Binding& binding : bindings) {
    for (engine::Key key : binding.keys) {
      if (!input.GetKeyDown(key)) continue;
      if (match_input::TapWouldBeTaken(engine(), *binding.button)) binding.button->Click();
      break;
    }
  }
}

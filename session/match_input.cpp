/*
 * Decides whether a key, pad button or raw touch may act on a control, by asking the UI what lies
 * at that point. KeyTaps polls its bindings each frame and puts a press through TapWouldBeTaken
 * before it clicks. The pad functions only read input, so a caller that uses them directly has to
 * make the reach check itself.
 */
#include "session/match_input.h"

#include <algorithm>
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
  // This has to come before the rectangle lookup, since a control without a rectangle is reported
  // as reachable.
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
  const engine::UISystem::PointerHit at = ui.PointerAt(screenPosition);
  const engine::Graphic* hit = at.graphic;
  // With no graphic hit, the touch gets through only if the point is not over the UI at all.
  if (!hit) return !at.overUI;
  // Hitting a descendant counts as hitting the control, so the walk climbs from the graphic
  // towards the root.
  for (const engine::Transform* t = &hit->gameObject().transform(); t; t = t->parent()) {
    if (&t->gameObject() == &control) return true;
  }
  return false;
}

bool PadPressed(const engine::Input& input, const PadBinding& binding) {
  // An empty slot list, as PadsFor gives for the CPU, skips the loop and reports no press.
  for (int slot : binding.slots) {
    for (engine::PadButton b : binding.buttons) {
      if (input.GetPadButtonDown(slot, b)) return true;
    }
  }
  return false;
}

bool PadHeld(const engine::Input& input, const PadBinding& binding) {
  for (int slot : binding.slots) {
    for (engine::PadButton b : binding.buttons) {
      if (input.GetPadButton(slot, b)) return true;
    }
  }
  return false;
}

engine::Vec2 PadDirection(const engine::Input& input, const std::vector<int>& slots) {
  // Sticks rarely rest at exactly zero; below this they count as centred, and above it the
  // travel is stretched back to the full range.
  constexpr float kDeadZone = 0.24f;
  using engine::PadAxis;
  using engine::PadButton;
  for (int slot : slots) {
    if (!input.PadConnected(slot)) continue;
    engine::Vec2 stick{input.GetPadAxis(slot, PadAxis::kLeftX),
                       -input.GetPadAxis(slot, PadAxis::kLeftY)};
    const float length = stick.Length();
    if (length > kDeadZone) {
      // A length of 0.62 gives (0.62 - 0.24) / 0.76 = 0.5, so movement grows from zero at the edge
      // of the dead zone instead of jumping; the cap keeps a longer diagonal at full speed.
      const float scaled = std::min(1.0f, (length - kDeadZone) / (1.0f - kDeadZone));
      return stick * (scaled / length);
    }
    auto held = [&](PadButton b) { return input.GetPadButton(slot, b) ? 1.0f : 0.0f; };
    engine::Vec2 dpad{held(PadButton::kDpadRight) - held(PadButton::kDpadLeft),
                      held(PadButton::kDpadUp) - held(PadButton::kDpadDown)};
    // Right and up give (1, 1), shortened to about (0.71, 0.71). Opposite directions cancel to
    // zero, and the next slot gets its turn.
    if (dpad.SqrLength() > 0.0f) return dpad.Normalized();
  }
  return {};
}

}  // namespace match_input

void KeyTaps::Bind(engine::Button* button, std::vector<engine::Key> keys,
                   match_input::PadBinding pad) {
  assert(button && "KeyTaps::Bind needs the button the keys tap; the scene builder passed none.");
  bindings.push_back({button, std::move(keys), std::move(pad)});
}

void KeyTaps::Update() {
  engine::Input& input = engine().input();
  if (input.idle()) return;  // no key or pad button went down
  for (const Binding& binding : bindings) {
    const bool pressed = std::any_of(binding.keys.begin(), binding.keys.end(),
                                     [&](engine::Key k) { return input.GetKeyDown(k); }) ||
                         match_input::PadPressed(input, binding.pad);
    // Several keys of one binding going down together make a single click.
    if (pressed && match_input::TapWouldBeTaken(engine(), *binding.button)) binding.button->Click();
  }
}

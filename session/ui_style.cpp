/*
 * Turns rectangles, text and colours into engine widgets with the game's shared look. The
 * localised builders sit on top of the plain ones: CodeLabel calls Label and CodeButton calls
 * PillButton, and each then adds a SetText component, carrying the text code, to the object that
 * holds the Text. No state is kept here between calls.
 */
#include "session/ui_style.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "localisation/set_text.h"

namespace style {

namespace {
/// Least room a pill button's label keeps at each end, canvas units.
constexpr float kLabelInset = 12.0f;
}  // namespace

engine::RectSettings Centered(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::RectSettings r = engine::RectSettings::At(anchor, position, size);
  // Set after At so that it replaces the pivot At chose; position then runs from the anchor to the
  // rectangle's centre.
  r.pivot = {0.5f, 0.5f};
  return r;
}

engine::Text* CodeLabel(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                        const engine::RectSettings& rect, const std::string& code, float size,
                        engine::Color color, bool bold) {
  // The label starts empty because SetText on the same object supplies the words.
  engine::Text* text = Label(e, parent, name, rect, "", size, color, bold);
  text->gameObject().AddComponent<SetText>(code);
  return text;
}

engine::Button* CodeButton(engine::Engine& e, engine::GameObject& parent, const std::string& id,
                           const engine::RectSettings& rect, const std::string& code,
                           engine::Color color, std::function<void()> onClick) {
  // A placeholder label makes the builder create the label child; SetText then owns its text.
  engine::Button* button = PillButton(e, parent, id, rect, " ", color, std::move(onClick));
  // If no label child is found, the button is still returned, but without localised text.
  if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
    text->gameObject().AddComponent<SetText>(code);
  }
  return button;
}

engine::Text* Label(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                    const engine::RectSettings& rect, const std::string& text, float size,
                    engine::Color color, bool bold) {
  // Long text may shrink to half the requested size: a 96 unit title can go down to 48.
  engine::TextStyle ts{.size = size, .color = color, .bold = bold, .minSize = size * 0.5f};
  return engine::CreateLabel(e, name, parent, {.rect = rect, .text = text, .style = ts});
}

engine::Button* PillButton(engine::Engine& e, engine::GameObject& parent, const std::string& id,
                           const engine::RectSettings& rect, const std::string& label,
                           engine::Color color, std::function<void()> onClick) {
  // Half the shorter side makes the ends semicircles: 400 by 120 gives a radius of 60. The size is
  // read from sizeDelta, so rect needs fixed anchors; with stretched ones sizeDelta is only a
  // difference from the parent's size.
  const float radius = std::min(rect.sizeDelta.x, rect.sizeDelta.y) * 0.5f;
  engine::Button* button =
      engine::CreateButton(e, id, parent,
                           {.id = id,
                            .rect = rect,
                            .color = color,
                            .cornerRadius = radius,
                            .label = label,
                            .labelStyle = {.size = kButton,
                                           .color = engine::colors::kWhite,
                                           .bold = true,
                                           .minSize = 28.0f,
                                           .outline = engine::Color{0, 0, 0, 0.25f},
                                           .outlineWidth = 3.0f},
                            .onClick = std::move(onClick)});
  // The label keeps clear of the rounded ends, so a long word shrinks before it touches them.
  if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
    // A radius of 60 gives an inset of 24 at each end; below a radius of 30 the 12 unit floor
    // takes over.
    const float inset = std::max(kLabelInset, radius * 0.4f);
    // The anchors span the whole button, so a negative sizeDelta narrows the label: with an inset
    // of 24, a 400 wide button leaves 352 for text.
    text->gameObject().GetComponent<engine::RectTransform>()->Apply(
        {.anchorMin = {0.0f, 0.0f},
         .anchorMax = {1.0f, 1.0f},
         .pivot = {0.5f, 0.5f},
         .sizeDelta = {-2.0f * inset, 0.0f}});
  }
  return button;
}

// Stretch fills the parent, so the backdrop covers the screen only when the parent does.
engine::Image* Backdrop(engine::Engine& e, engine::GameObject& parent, engine::Color color) {
  return engine::CreateImage(e, "Backdrop", parent,
                             {.rect = engine::RectSettings::Stretch(), .color = color});
}

// Unlike a pill button's, the corner radius does not follow the card's size.
engine::Image* Card(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                    const engine::RectSettings& rect, engine::Color color, float radius) {
  return engine::CreateImage(e, name, parent,
                             {.rect = rect, .color = color, .cornerRadius = radius});
}

}  // namespace style

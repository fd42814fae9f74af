#include "session/ui_style.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "localisation/set_text.h"

namespace style {

engine::RectSettings Centered(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::RectSettings r = engine::RectSettings::At(anchor, position, size);
  r.pivot = {0.5f, 0.5f};
  return r;
}

engine::Text* CodeLabel(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                        const engine::RectSettings& rect, const std::string& code, float size,
                        engine::Color color, bool bold) {
  engine::Text* text = Label(e, parent, name, rect, "", size, color, bold);
  text->gameObject().AddComponent<SetText>(code);
  return text;
}

engine::Button* CodeButton(engine::Engine& e, engine::GameObject& parent, const std::string& id,
                           const engine::RectSettings& rect, const std::string& code,
                           engine::Color color, std::function<void()> onClick) {
  // A placeholder label makes the builder create the label child; SetText then owns its text.
  engine::Button* button = PillButton(e, parent, id, rect, " ", color, std::move(onClick));
  if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
    text->gameObject().AddComponent<SetText>(code);
  }
  return button;
}

engine::Text* Label(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                    const engine::RectSettings& rect, const std::string& text, float size,
                    engine::Color color, bool bold) {
  engine::TextStyle ts{.size = size, .color = color, .bold = bold, .minSize = size * 0.5f};
  return engine::CreateLabel(e, name, parent, {.rect = rect, .text = text, .style = ts});
}

engine::Button* PillButton(engine::Engine& e, engine::GameObject& parent, const std::string& id,
                           const engine::RectSettings& rect, const std::string& label,
                           engine::Color color, std::function<void()> onClick) {
  const float radius = std::min(rect.sizeDelta.x, rect.sizeDelta.y) * 0.5f;
  return engine::CreateButton(e, id, parent,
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
}

engine::Image* Backdrop(engine::Engine& e, engine::GameObject& parent, engine::Color color) {
  return engine::CreateImage(e, "Backdrop", parent,
                             {.rect = engine::RectSettings::Stretch(), .color = color});
}

engine::Image* Card(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                    const engine::RectSettings& rect, engine::Color color, float radius) {
  return engine::CreateImage(e, name, parent,
                             {.rect = rect, .color = color, .cornerRadius = radius});
}

}  // namespace style

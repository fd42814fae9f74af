/*
 * Turns catalogue rows and a few shared styles into the widgets that the menu panels are put
 * together from. The row lookup feeds the icon and colour helpers, and the larger builders are
 * layered on the plain panel and picture ones. Each builder attaches its result to the parent it
 * is given and returns a pointer for further wiring. No state is kept here between calls. Children
 * added later lie over earlier ones, so the order of calls decides what covers what.
 */
#include "frontend/menu_kit.h"

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/menu_panel.h"
#include "localisation/set_text.h"
#include "localisation/text_codes.h"
#include "session/game_catalogue.h"
#include "session/ui_style.h"

namespace menu_scene {

using engine::Color;
using engine::GameObject;
using engine::RectSettings;
namespace tc = text_codes;

// The index counts from 0 and is not checked, so callers must keep it within the catalogue. A game
// number, which starts at 1, has to be lowered by one first.
const GameInfo& Row(int index) {
  return GameCatalogue()[static_cast<size_t>(index)];
}

std::string IconOf(int index) {
  return std::string(Row(index).icon);
}

Color ColorOf(int index) {
  return Color::Hex(Row(index).color);
}

GameObject* Panel(engine::Engine& e, GameObject& parent, const std::string& name,
                  const RectSettings& rect) {
  return engine::CreateUIObject(e, name, parent, rect);
}

// The root is switched off before anything is added, so the panel is put together unseen. The
// optional backdrop goes in first and therefore stays behind whatever the caller adds to the
// returned object.
GameObject* ModalPanel(engine::Engine& e, GameObject& root, const std::string& name,
                       const std::string& id, MenuPanel::Look look, bool backdrop) {
  GameObject* go = Panel(e, root, name, RectSettings::Stretch());
  go->SetActive(false);
  go->SetPanelId(id);
  if (backdrop) style::Backdrop(e, *go);
  MenuPanel::Attach(*go, look);
  return go;
}

// Pictures take no taps, so one laid over a button does not block it. The fixed ratio of 1 treats
// the art as square and keeps it so in a rectangle of another shape.
engine::Image* Picture(engine::Engine& e, GameObject& parent, const std::string& name,
                       const RectSettings& rect, const std::string& art, Color tint) {
  return engine::CreateImage(e, name, parent,
                             {.rect = rect,
                              .color = tint,
                              .sprite = e.renderer().sprites().Load(art),
                              .preserveAspect = true,
                              .aspectRatio = 1.0f,
                              .raycastTarget = false});
}

// The id doubles as the object's name. Radius and icon margin derive from the width in sizeDelta:
// 120 gives a radius of 60, a full circle if the height is also 120, and a margin of 24 around a
// 72 wide icon. A stretched rectangle, whose sizeDelta holds no real width, would not work here.
engine::Button* IconButton(engine::Engine& e, GameObject& parent, const std::string& id,
                           const RectSettings& rect, Color color, const std::string& art,
                           std::function<void()> onClick) {
  engine::Button* button = engine::CreateButton(e, id, parent,
                                                {.id = id,
                                                 .rect = rect,
                                                 .color = color,
                                                 .cornerRadius = rect.sizeDelta.x * 0.5f,
                                                 .onClick = std::move(onClick)});
  Picture(e, button->gameObject(), "Icon", RectSettings::Stretch(rect.sizeDelta.x * 0.2f), art);
  return button;
}

// Call this before adding content to the parent, or the card will cover it. The shadow is made
// first and set 12 lower, so it shows only below the card. The returned image is the card and not
// the shadow, which lets the difficulty panel keep it for recolouring.
engine::Image* ShadowedCard(engine::Engine& e, GameObject& parent, Color color, float radius) {
  RectSettings shadow = RectSettings::Stretch();
  shadow.anchoredPosition = {0.0f, 12.0f};
  style::Card(e, parent, "Shadow", shadow, kShadow, radius);
  return style::Card(e, parent, "Back", RectSettings::Stretch(), color, radius);
}

void SetLabelSize(engine::Button* button, float size) {
  // The true argument includes inactive objects, which matters because panels are still hidden
  // while they are built. A button without a text is left as it is.
  if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
    text->style.size = size;
    // The lower limit moves with the size, so the text can still shrink to fit: 50 gives a minimum
    // of 25.
    text->style.minSize = size * 0.5f;
  }
}

// Everything grows with the scale, including the distance from the parent's top right corner. At
// 1.2 the band is 360 by 76.8 and its centre lies 144 left of that corner and 72 below it.
GameObject* ComingSoonRibbon(engine::Engine& e, GameObject& parent, float scale) {
  GameObject* ribbon = Panel(e, parent, "Proximamente",
                             style::Centered({1.0f, 0.0f}, {-120.0f * scale, 60.0f * scale},
                                             {300.0f * scale, 64.0f * scale}));
  // Turning the holder tilts the band and its text together.
  ribbon->transform().localRotation = 18.0f;
  // A radius of 32 is half the band's height of 64, which makes the ends fully round. The text box
  // below is therefore 32 narrower, 16 on each side.
  style::Card(e, *ribbon, "Band", RectSettings::Stretch(), style::kOrange, 32.0f * scale);
  // Clear of the band's rounded ends.
  style::CodeLabel(e, *ribbon, "Text",
                   {.anchorMin = {0.0f, 0.0f},
                    .anchorMax = {1.0f, 1.0f},
                    .pivot = {0.5f, 0.5f},
                    .sizeDelta = {-32.0f * scale, -12.0f * scale}},
                   tc::kMenuComingSoon, 42.0f * scale, engine::colors::kWhite);
  return ribbon;
}

// The minimum stays at 60 whatever size is passed, so this suits large titles only; the win panel
// asks for 116.
engine::Text* GoldTitle(engine::Engine& e, GameObject& parent, const RectSettings& rect, float size,
                        const char* code) {
  engine::Text* title = engine::CreateLabel(e, "Title", parent,
                                            {.rect = rect,
                                             .style = {.size = size,
                                                       .color = style::kGold,
                                                       .bold = true,
                                                       .minSize = 60.0f,
                                                       .outline = style::kInk,
                                                       .outlineWidth = 8.0f}});
  // The label is created without words; this component supplies them from the text code.
  title->gameObject().AddComponent<SetText>(code);
  return title;
}

}  // namespace menu_scene

// Small builders every panel of the scene "Menu" uses: plain and modal panels, pictures, round
// icon buttons, shadowed cards, the "coming soon" ribbon, the gold title, and the catalogue's icons
// and colours.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "frontend/menu_panel.h"
#include "session/game_catalogue.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace menu_scene {

/// The catalogue row at `index` (Game.game value - 1).
const GameInfo& Row(int index);

/// The menu icon of the catalogue row at `index`.
std::string IconOf(int index);

/// The colour of the catalogue row at `index`.
engine::Color ColorOf(int index);

/// The soft shadow under cards and tiles.
inline constexpr engine::Color kShadow{0.17f, 0.18f, 0.26f, 0.16f};

/// A plain UI object `name` under `parent`.
engine::GameObject* Panel(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                          const engine::RectSettings& rect);

/// A named panel, hidden, that animates in and out.
engine::GameObject* ModalPanel(engine::Engine& e, engine::GameObject& root, const std::string& name,
                               const std::string& id, MenuPanel::Look look, bool backdrop = true);

/// A picture (art under assets/art/) that keeps its aspect and takes no taps.
engine::Image* Picture(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                       const engine::RectSettings& rect, const std::string& art,
                       engine::Color tint = engine::colors::kWhite);

/// A round button showing `art`.
engine::Button* IconButton(engine::Engine& e, engine::GameObject& parent, const std::string& id,
                           const engine::RectSettings& rect, engine::Color color,
                           const std::string& art, std::function<void()> onClick);

/// A card with a soft shadow under it; returns the card's image.
engine::Image* ShadowedCard(engine::Engine& e, engine::GameObject& parent, engine::Color color,
                            float radius);

/// Sets the size of `button`'s label (its smallest fitting size is half of it).
void SetLabelSize(engine::Button* button, float size);

/// A tilted "coming soon" ribbon across the top-right corner of `parent`, `scale` times the tile
/// size.
engine::GameObject* ComingSoonRibbon(engine::Engine& e, engine::GameObject& parent, float scale);

/// A big gold title with a dark outline, the text of `code` in the player's language: the crown
/// of a won cup's podium and of the ladder-complete panel.
engine::Text* GoldTitle(engine::Engine& e, engine::GameObject& parent,
                        const engine::RectSettings& rect, float size, const char* code);

}  // namespace menu_scene

// The game list ("menu.games"): a tile per game, popping in one after another.
#include "frontend/menu_panels.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_kit.h"
#include "localisation/text_codes.h"
#include "session/game_catalogue.h"
#include "session/ui_style.h"

namespace menu_scene {

using engine::AnimClip;
using engine::Ease;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;
namespace tc = text_codes;

// Builds the hidden list and, in the same loop as the tiles, the single clip that brings them in.
// The root is inactive and its animator disabled, so nothing plays until both are switched on.
GameObject* BuildGameList(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = Panel(e, root, "ListaJuegos", RectSettings::Stretch());
  go->SetActive(false);
  go->SetPanelId("menu.games");
  style::CodeLabel(e, *go, "Title",
                   style::Centered({0.0f, 0.0f}, {540.0f, 320.0f}, {960.0f, 130.0f}),
                   tc::kMenuChooseGame, style::kTitle);

  // Tiles pop in one after another, on the animator the menu switches on for each entrance.
  AnimClip entrance = AnimClip::Make(0.3f).Alpha("Title", {{0.0f, 0.0f}, {0.15f, 1.0f}});
  // This name is part of the paths in the entrance clip, "Grid/" plus the tile's name; renaming it
  // here alone would leave the tiles unanimated.
  GameObject* grid = Panel(e, *go, "Grid", RectSettings::Stretch());
  for (int i = 0; i < 6; ++i) {
    // The loop index counts from 0, as catalogue rows do, while game numbers start at 1. Hence i +
    // 1 here and in ClickJuego, but plain i for the icon and the name.
    const auto juego = static_cast<Game::game>(i + 1);
    const std::string name(GameName(juego));
    // Two columns, three rows; the integer division i / 2 picks the row. Tile 3 lands in the right
    // column of the second row, at 800, 1040.
    const Vec2 centre{i % 2 == 0 ? 280.0f : 800.0f, 590.0f + static_cast<float>(i / 2) * 450.0f};
    GameObject* tile =
        Panel(e, *grid, name, style::Centered({0.0f, 0.0f}, centre, {480.0f, 410.0f}));
    RectSettings shadow = RectSettings::Stretch();
    shadow.anchoredPosition = {0.0f, 12.0f};
    style::Card(e, *tile, "Shadow", shadow, kShadow, 56.0f);
    // The index is captured by value because the handler runs long after the loop has ended.
    engine::Button* button =
        engine::CreateButton(e, "Button", *tile,
                             {.id = "games." + name,
                              .rect = RectSettings::Stretch(),
                              .color = engine::colors::kWhite,
                              .cornerRadius = 56.0f,
                              .onClick = [&menu, i] { menu.ClickJuego(i + 1); }});
    GameObject& face = button->gameObject();
    Picture(e, face, "Icon", style::Centered({0.5f, 0.0f}, {0.0f, 150.0f}, {250.0f, 250.0f}),
            IconOf(i));
    style::CodeLabel(e, face, "Name",
                     style::Centered({0.5f, 1.0f}, {0.0f, -62.0f}, {440.0f, 110.0f}),
                     Row(i).nameCode, 50.0f, style::kInk);
    // The ribbon only marks a game that is not in this build; its button still reports the tap to
    // the menu.
    if (!GameInBuild(juego)) ComingSoonRibbon(e, face, 1.0f);
    // Each tile waits 0.03 s longer than the one before, and the key at time 0 holds it small
    // until its turn. The last one runs from 0.15 to 0.30, just filling the 0.3 s clip, so a
    // seventh tile would need a longer clip.
    const float start = 0.03f * static_cast<float>(i);
    entrance.Scale("Grid/" + name,
                   {{0.0f, {0.6f, 0.6f}}, {start, {0.6f, 0.6f}}, {start + 0.15f, {1.0f, 1.0f}}},
                   Ease::kOutBack);
  }
  style::CodeButton(e, *go, "games.back",
                    style::Centered({0.5f, 1.0f}, {0.0f, -120.0f}, {440.0f, 130.0f}), tc::kMenuBack,
                    style::kGrey, [&menu] { menu.ClickBackGames(); });

  // Added after the loop, since the state needs the clip with all the tiles' tracks in it.
  auto* animator = go->AddComponent<engine::Animator>();
  animator->AddState("Entrada", entrance);
  animator->SetEnabled(false);
  return go;
}

}  // namespace menu_scene

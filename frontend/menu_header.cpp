// The menu's header: ranking, records, the players' tally and settings.
#include "frontend/menu_panels.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_kit.h"
#include "frontend/players_panel.h"
#include "frontend/records_panel.h"
#include "session/ui_style.h"

namespace menu_scene {

using engine::GameObject;
using engine::RectSettings;

// Adds the header's buttons and the tally under the root, and registers the badges and score texts
// with the menu so it can update them later. Badges are appended to the menu's list, so a second
// call with the same menu would leave it with four.
void BuildHeader(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = Panel(e, root, "Header", RectSettings::Stretch());
  IconButton(e, *go, "menu.ranking",
             RectSettings::At({0.0f, 0.0f}, {30.0f, 55.0f}, {120.0f, 120.0f}), style::kGold,
             "trophy_small", [&menu] { menu.MostrarRanking(); });
  IconButton(e, *go, "menu.records",
             RectSettings::At({0.0f, 0.0f}, {165.0f, 55.0f}, {120.0f, 120.0f}), style::kPurple,
             "star", [&menu] {
               // Looked up when tapped, not when built, so the records panel may be created after
               // the header; until it exists the tap does nothing. The players picker below is
               // handled the same way.
               if (menu.records) menu.records->Mostrar();
             });
  IconButton(e, *go, "menu.settings",
             RectSettings::At({1.0f, 0.0f}, {-40.0f, 45.0f}, {140.0f, 140.0f}), style::kInk, "gear",
             [&menu] { menu.ClickSettings(); });

  // The tally shows both players' looks and names; a tap opens the players picker.
  engine::Button* tally =
      engine::CreateButton(e, "menu.players", *go,
                           {.id = "menu.players",
                            .rect = RectSettings::At({0.5f, 0.0f}, {0.0f, 40.0f}, {480.0f, 150.0f}),
                            .color = style::kInk.WithAlpha(0.88f),
                            .cornerRadius = 60.0f,
                            .onClick = [&menu] {
                              if (menu.players) menu.players->Mostrar();
                            }});
  GameObject& face = tally->gameObject();
  // The badges mirror each other, 70 in from either end of the 480 wide tally. Measured from the
  // middle, the left one spans -235 to -105, which just clears the first score at -100 to -24.
  for (int i = 0; i < 2; ++i) {
    // Players are numbered from 1, so the loop index is raised by one. The list keeps player 1
    // first, the same order as the score texts.
    PlayerBadge* badge =
        BuildPlayerBadge(e, face, i == 0 ? "P1" : "P2",
                         style::Centered({i == 0 ? 0.0f : 1.0f, 0.5f},
                                         {i == 0 ? 70.0f : -70.0f, 0.0f}, {130.0f, 136.0f}),
                         i + 1, 88.0f, 30.0f);
    // The light colour keeps the name readable on the tally's dark background.
    badge->name->style.color = style::kPaper;
    badge->chosenNameOnly = true;
    badge->maxChars = 5;
    // Comes after the name settings so that the badge is brought up to date with them.
    badge->Refresh();
    menu.tallyBadges.push_back(badge);
  }
  engine::Text* p1 = style::Label(e, face, "Puntos1",
                                  style::Centered({0.5f, 0.5f}, {-62.0f, 0.0f}, {76.0f, 110.0f}),
                                  "0", 80.0f, style::kPlayer1);
  engine::Text* p2 = style::Label(e, face, "Puntos2",
                                  style::Centered({0.5f, 0.5f}, {62.0f, 0.0f}, {76.0f, 110.0f}),
                                  "0", 80.0f, style::kPlayer2);
  style::Label(e, face, "Sep", style::Centered({0.5f, 0.5f}, {0.0f, -4.0f}, {40.0f, 110.0f}), ":",
               72.0f, style::kPaper);
  // Position 0 is player 1's score and position 1 is player 2's. The assignment replaces whatever
  // the list held, where the badges above are appended.
  menu.lTxtPuntos = {p1, p2};
}

}  // namespace menu_scene

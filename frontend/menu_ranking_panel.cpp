// The ranking panel ("ranking"): the session's wins of player 1 and player 2 or the CPU.
#include "frontend/menu_panels.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_kit.h"
#include "localisation/text_codes.h"
#include "session/ui_style.h"

namespace menu_scene {

using engine::Color;
using engine::GameObject;
using engine::RectSettings;
namespace tc = text_codes;

// Builds the panel and leaves the two score labels in `menu`, showing "0" until something else
// writes to them. Closing goes through the Ctrl_Ranking on the panel's root, not through the menu.
GameObject* BuildRanking(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "Ranking", "ranking", MenuPanel::Look::kPop);
  auto* ranking = go->AddComponent<Ctrl_Ranking>();
  // The pop animation looks for a child named "Card", so this name must stay.
  GameObject* box = Panel(e, *go, "Card", style::Centered({0.5f, 0.55f}, {}, {880.0f, 1060.0f}));
  ShadowedCard(e, *box, style::kPaper, 64.0f);
  Picture(e, *box, "Trophy", style::Centered({0.5f, 0.0f}, {0.0f, 150.0f}, {200.0f, 200.0f}),
          "trophy_small");
  style::CodeLabel(e, *box, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 250.0f}, {780.0f, 120.0f}),
                   tc::kMenuRanking, style::kTitle);
  style::CodeLabel(e, *box, "Wins",
                   RectSettings::At({1.0f, 0.0f}, {-50.0f, 380.0f}, {300.0f, 60.0f}),
                   tc::kRankingWins, 40.0f, style::kInk.WithAlpha(0.6f), false)
      ->style.align = engine::TextAlign::kRight;

  struct Row {
    const char* art;
    const char* code;
    const char* sub;
    Color color;
  };
  // Row order is also score order: entry 0 is player 1, entry 1 is player 2 or the CPU. A null
  // `sub` means the row has no second line.
  const Row rows[2] = {{"runner_blue", tc::kMenuPlayer1, nullptr, style::kPlayer1},
                       {"runner_red", tc::kMenuPlayer2, tc::kMenuCpu, style::kPlayer2}};
  // Emptied first so that the labels pushed below land at indices 0 and 1 whatever the list held
  // before.
  menu.lTxtPuntosRanking.clear();
  for (int i = 0; i < 2; ++i) {
    const Row& row = rows[i];
    // Rows are 170 high and 190 apart, at y 450 and 640, which leaves a gap of 20.
    GameObject* line =
        Panel(e, *box, std::string("Fila") + std::to_string(i + 1),
              RectSettings::At({0.5f, 0.0f}, {0.0f, 450.0f + 190.0f * static_cast<float>(i)},
                               {780.0f, 170.0f}));
    style::Card(e, *line, "Back", RectSettings::Stretch(), row.color.WithAlpha(0.14f), 40.0f);
    Picture(e, *line, "Icon", style::Centered({0.0f, 0.5f}, {85.0f, 0.0f}, {120.0f, 120.0f}),
            row.art);
    // A row with a second line moves its name up 22 to make room for the smaller text 36 below the
    // middle; a row without one keeps its name centred.
    const float nameY = row.sub ? -22.0f : 0.0f;
    engine::Text* name = style::CodeLabel(
        e, *line, "Nombre", style::Centered({0.0f, 0.5f}, {360.0f, nameY}, {400.0f, 80.0f}),
        row.code, 56.0f, style::kInk);
    // The box is 400 wide around x 360, so left-aligned text starts at 160, clear of the icon that
    // ends at 145.
    name->style.align = engine::TextAlign::kLeft;
    if (row.sub) {
      engine::Text* sub = style::CodeLabel(
          e, *line, "Sub", style::Centered({0.0f, 0.5f}, {360.0f, 36.0f}, {400.0f, 50.0f}), row.sub,
          38.0f, style::kInk.WithAlpha(0.6f), false);
      sub->style.align = engine::TextAlign::kLeft;
    }
    // The score takes the row's full colour, while the card behind it uses the same colour at
    // alpha 0.14.
    engine::Text* points = style::Label(
        e, *line, "Puntos", style::Centered({1.0f, 0.5f}, {-90.0f, 0.0f}, {160.0f, 130.0f}), "0",
        100.0f, row.color);
    menu.lTxtPuntosRanking.push_back(points);
  }
  // Captures the component pointer by value, since the local variable is gone by the time of a
  // tap.
  style::CodeButton(
      e, *box, "ranking.close", RectSettings::At({0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 150.0f}),
      tc::kCommonClose, style::kPlayer1, [ranking] { ranking->ClickCerrarRanking(); });
  return go;
}

}  // namespace menu_scene

// The game card ("card"): the chosen game's picture, name and summary, and how to play it.
#include "frontend/menu_panels.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_kit.h"
#include "localisation/text_codes.h"
#include "session/ui_style.h"

namespace menu_scene {

using engine::GameObject;
using engine::RectSettings;
namespace tc = text_codes;

// One card serves all games: it is built once, hidden, and its controller keeps pointers to the
// parts that differ from game to game. Back goes to that controller, while the play and tutorial
// buttons go straight to the menu, which must outlive them.
GameObject* BuildGameCard(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "OpcionesJuego", "card", MenuPanel::Look::kPop);
  auto* card = go->AddComponent<Ctrl_MenuJuegoAct>();
  GameObject* box =
      Panel(e, *go, "Card", style::Centered({0.5f, 0.0f}, {0.0f, 1060.0f}, {920.0f, 1400.0f}));
  ShadowedCard(e, *box, style::kPaper, 64.0f);
  // Catalogue row 0 only supplies a valid colour and picture to start with. The 872 wide hero
  // leaves 24 on each side of the 920 card, equal to its offset from the top.
  card->bgImage =
      style::Card(e, *box, "Hero", RectSettings::At({0.5f, 0.0f}, {0.0f, 24.0f}, {872.0f, 540.0f}),
                  ColorOf(0), 48.0f);
  // Sits inside the hero with 40 free above and below: the hero covers 24 to 564, the picture 64
  // to 524.
  card->imgFondo =
      Picture(e, *box, "Picture", RectSettings::At({0.5f, 0.0f}, {0.0f, 64.0f}, {460.0f, 460.0f}),
              IconOf(0));
  IconButton(e, *box, "card.back", RectSettings::At({0.0f, 0.0f}, {48.0f, 48.0f}, {120.0f, 120.0f}),
             style::kInk.WithAlpha(0.85f), "back_arrow", [card] { card->ClickBack(); });
  card->txtNombre =
      style::Label(e, *box, "Nombre",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 590.0f}, {840.0f, 140.0f}), "", 84.0f);
  card->txtResumen = style::Label(e, *box, "Resumen",
                                  RectSettings::At({0.5f, 0.0f}, {0.0f, 735.0f}, {820.0f, 150.0f}),
                                  "", 54.0f, style::kInk.WithAlpha(0.8f), false);
  // The three buttons stack with gaps of 20: 910 to 1060, 1080 to 1230, 1250 to 1365, which leaves
  // 35 to the card's bottom at 1400.
  style::CodeButton(e, *box, "card.two_players",
                    RectSettings::At({0.5f, 0.0f}, {0.0f, 910.0f}, {780.0f, 150.0f}),
                    tc::kMenuTwoPlayers, style::kPlayer1, [&menu] { menu.ClickPlay2Players(); });
  style::CodeButton(e, *box, "card.vs_cpu",
                    RectSettings::At({0.5f, 0.0f}, {0.0f, 1080.0f}, {780.0f, 150.0f}),
                    tc::kMenuVsCpu, style::kPlayer2, [&menu] { menu.ClickPlayVsCPU(); });
  engine::Button* tutorial = style::CodeButton(
      e, *box, "card.tutorial", RectSettings::At({0.5f, 0.0f}, {0.0f, 1250.0f}, {600.0f, 115.0f}),
      tc::kMenuTutorial, style::kPurple, [&menu] { menu.ClickVerTutorial(); });
  // Has to follow the button's creation, because it looks up the label inside it.
  SetLabelSize(tutorial, 50.0f);
  // Created for every game, unlike in the game list, since the same card is reused; the controller
  // holds the ribbon so it can be shown or hidden. Being added last, it lies over the hero.
  card->goProximamente = ComingSoonRibbon(e, *box, 1.2f);
  return go;
}

}  // namespace menu_scene

// The rating prompt ("rate").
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

// Both answers go to the menu's ClickRate, true for yes and false for no; neither handler hides
// the panel itself. `menu` is held by reference and must outlive the buttons.
GameObject* BuildRate(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "Rate", "rate", MenuPanel::Look::kPop);
  GameObject* box = Panel(e, *go, "Card", style::Centered({0.5f, 0.55f}, {}, {880.0f, 900.0f}));
  ShadowedCard(e, *box, style::kPaper, 64.0f);
  // Lays the stars out in a shallow arch, 140 apart and centred on the card. Y grows downwards, so
  // a negative lift raises a star: the middle one sits at y 120, its neighbours at 138 and the
  // outer two at 150.
  for (int i = 0; i < 5; ++i) {
    const float x = -280.0f + 140.0f * static_cast<float>(i);
    const float lift = (i == 2) ? -30.0f : (i == 1 || i == 3) ? -12.0f : 0.0f;
    Picture(e, *box, "Star" + std::to_string(i),
            style::Centered({0.5f, 0.0f}, {x, 150.0f + lift}, {130.0f, 130.0f}), "star");
  }
  style::CodeLabel(e, *box, "Pregunta",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 260.0f}, {780.0f, 260.0f}),
                   tc::kRateQuestion, 62.0f);
  style::CodeButton(e, *box, "rate.yes",
                    RectSettings::At({0.5f, 1.0f}, {0.0f, -220.0f}, {640.0f, 150.0f}), tc::kRateYes,
                    style::kGreen, [&menu] { menu.ClickRate(true); });
  engine::Button* no = style::CodeButton(
      e, *box, "rate.no", RectSettings::At({0.5f, 1.0f}, {0.0f, -60.0f}, {480.0f, 120.0f}),
      tc::kRateNo, style::kGrey, [&menu] { menu.ClickRate(false); });
  // A smaller label suits the lower button; this also sets its smallest fitting size to 25.
  SetLabelSize(no, 50.0f);
  return go;
}

}  // namespace menu_scene

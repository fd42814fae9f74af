// The panel shown once the last ladder level is won ("challenge_win").
#include "frontend/menu_panels.h"

#include <string>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/ui/rotate_ui.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_kit.h"
#include "localisation/text_codes.h"
#include "session/ui_style.h"

namespace menu_scene {

using engine::GameObject;
using engine::RectSettings;
namespace tc = text_codes;

// Assembles the panel from the menu kit and hands back its root, still inactive as ModalPanel left
// it; showing it is up to the caller. Positions inside the card are measured from its top edge
// with y running down, except the close button, which hangs from the bottom edge.
GameObject* BuildChallengeWin(engine::Engine& e, GameObject& root) {
  GameObject* go = ModalPanel(e, root, "ChallengeWin", "challenge_win", MenuPanel::Look::kPop);
  GameObject* box = Panel(e, *go, "Card", style::Centered({0.5f, 0.55f}, {}, {900.0f, 1180.0f}));
  ShadowedCard(e, *box, style::kPaper, 64.0f);
  // Rays and trophy share one centre, 300 below the card's top. The rays have a holder of their
  // own so that the rotation turns only the burst while the trophy, a sibling added later, stays
  // upright. At 760 across they reach 80 above the card's edge.
  GameObject* rays =
      Panel(e, *box, "Rays", style::Centered({0.5f, 0.0f}, {0.0f, 300.0f}, {760.0f, 760.0f}));
  Picture(e, *rays, "Burst", RectSettings::Stretch(), "sunburst",
          engine::colors::kWhite.WithAlpha(0.55f));
  rays->AddComponent<engine::RotateUI>()->rotationSpeed = 20.0f;
  Picture(e, *box, "Trophy", style::Centered({0.5f, 0.0f}, {0.0f, 300.0f}, {380.0f, 380.0f}),
          "trophy_small");
  GoldTitle(e, *box, RectSettings::At({0.5f, 0.0f}, {0.0f, 560.0f}, {820.0f, 160.0f}), 116.0f,
            tc::kChallengeCompleteTitle);
  style::CodeLabel(e, *box, "Text",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 730.0f}, {800.0f, 240.0f}),
                   tc::kChallengeCompleteText, 54.0f, style::kInk, false);
  // The text box ends at 730 + 240 = 970 and this button starts at 1180 - 60 - 150 = 970, so a
  // shorter card or a taller text would make them overlap.
  style::CodeButton(e, *box, "challenge_win.close",
                    RectSettings::At({0.5f, 1.0f}, {0.0f, -60.0f}, {560.0f, 150.0f}),
                    tc::kCommonClose, style::kGreen, [go] {
                      HideMenuPanel(go);
                      if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
                    });
  return go;
}

}  // namespace menu_scene

// The start panel ("menu.start"): the logo over a slowly turning sun, Play, the cup, the
// challenge ladder and the more-games button.
#include "frontend/menu_panels.h"

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rotate_ui.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/cup_screens.h"
#include "frontend/menu_kit.h"
#include "frontend/more_games.h"
#include "localisation/text_codes.h"
#include "session/ui_style.h"

namespace menu_scene {

using engine::GameObject;
using engine::RectSettings;
namespace tc = text_codes;

GameObject* BuildStartPanel(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = Panel(e, root, "MenuIni", RectSettings::Stretch());
  go->SetPanelId("menu.start");
  MenuPanel::Attach(*go, MenuPanel::Look::kFade);

  // A soft, slowly turning sun behind the logo.
  GameObject* rays = Panel(e, *go, "Rays", style::Centered({0.5f, 0.33f}, {}, {1400.0f, 1400.0f}));
  Picture(e, *rays, "Burst", RectSettings::Stretch(), "sunburst",
          engine::colors::kWhite.WithAlpha(0.22f));
  // Faint and wide: it turns in steps of a few pixels, a few times a second, which keeps a
  // window on a software renderer at a small share of a core.
  auto* turn = rays->AddComponent<engine::RotateUI>();
  turn->rotationSpeed = 3.0f;
  turn->rimStepPixels = 4.0f;
  for (int i = 0; i < 3; ++i) {
    const float d = 1000.0f - 220.0f * static_cast<float>(i);
    engine::CreateImage(e, "Glow", *go,
                        {.rect = style::Centered({0.5f, 0.33f}, {}, {d, d}),
                         .color = style::kGold.WithAlpha(0.12f + 0.06f * static_cast<float>(i)),
                         .cornerRadius = d * 0.5f,
                         .raycastTarget = false});
  }
  Picture(e, *go, "Logo", style::Centered({0.5f, 0.33f}, {}, {920.0f, 460.0f}), "logo")
      ->aspectRatio = 2.0f;
  engine::CreateLabel(e, "Title", *go,
                      {.rect = style::Centered({0.5f, 0.515f}, {}, {1000.0f, 220.0f}),
                       .text = "Recess",
                       .style = {.size = 180.0f,
                                 .color = style::kPlayer2,
                                 .bold = true,
                                 .outline = style::kInk,
                                 .outlineWidth = 10.0f}});

  engine::Button* play =
      style::CodeButton(e, *go, "menu.games", style::Centered({0.5f, 0.635f}, {}, {780.0f, 200.0f}),
                        tc::kMenuPlay, style::kGreen, [&menu] { menu.ClickGames(); });
  SetLabelSize(play, 96.0f);
  style::CodeButton(e, *go, "menu.cup", style::Centered({0.5f, 0.735f}, {}, {780.0f, 150.0f}),
                    tc::kPartyCup, style::kPurple, [&menu] {
                      if (menu.cup) menu.cup->ClickAbrir();
                    });
  style::CodeButton(e, *go, "menu.challenge", style::Centered({0.5f, 0.825f}, {}, {780.0f, 150.0f}),
                    tc::kMenuChallenge, style::kOrange, [&menu] { menu.ClickChallenge(); });
  engine::Button* more = BuildMoreGamesButton(
      e, *go, style::Centered({0.5f, 0.91f}, {}, {600.0f, 120.0f}), "menu.more_games");
  if (more) {
    std::function<void()> remote = more->onClick;
    more->onClick = [&menu, remote] {
      menu.ClickMoreGamesRemote();
      if (remote) remote();
    };
  }
  return go;
}

}  // namespace menu_scene

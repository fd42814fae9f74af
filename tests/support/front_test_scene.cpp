// A small scene holding the front end's service widgets the way the menu does: the settings
// panel, a more-games button and the consent window over everything.
#include "support/front_test_scene.h"

#include "engine/engine.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "frontend/consent_window.h"
#include "frontend/more_games.h"
#include "frontend/settings_panel.h"
#include "session/ui_style.h"

namespace testing_support {

namespace {

void BuildFrontTestScene(engine::Engine& e) {
  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "FrontCanvas"});
  engine::GameObject& root = canvas->gameObject();
  engine::CreateImage(e, "Background", root, {.color = style::kPaper});
  BuildMoreGamesButton(e, root,
                       engine::RectSettings::At({0.5f, 0.0f}, {0.0f, 80.0f}, {800.0f, 220.0f}),
                       "menu.more_games");
  frontTestSettings = BuildSettingsPanel(e, root);
  BuildConsentWindow(e, root);
}

engine::SceneRegistrar reg(kFrontTestScene, &BuildFrontTestScene);

}  // namespace

}  // namespace testing_support

// The main menu scene.
#include "engine/engine.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "session/ui_style.h"

namespace {

void BuildMenu(engine::Engine& e) {
  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "MenuCanvas"});
  engine::CreateImage(e, "Background", canvas->gameObject(), {.color = style::kPaper});
}

engine::SceneRegistrar reg("Menu", &BuildMenu);

}  // namespace

// Placeholder settings panel: a card with a title and a close button, so the menu's settings
// button has something to open until the full panel lands.
#include "frontend/settings_panel.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_factory.h"
#include "localisation/text_codes.h"
#include "session/ui_style.h"

void Ctrl_Settings::Mostrar() {
  gameObject().SetActive(true);
}

void Ctrl_Settings::CerrarSettings() {
  gameObject().SetActive(false);
}

Ctrl_Settings* BuildSettingsPanel(engine::Engine& e, engine::GameObject& canvasRoot) {
  using engine::RectSettings;
  engine::GameObject* go =
      engine::CreateUIObject(e, "Settings", canvasRoot, RectSettings::Stretch());
  go->SetPanelId("settings");
  go->SetActive(false);
  auto* settings = go->AddComponent<Ctrl_Settings>();
  style::Backdrop(e, *go);
  engine::GameObject* card =
      engine::CreateUIObject(e, "Card", *go, RectSettings::At({0.5f, 0.5f}, {}, {820.0f, 600.0f}));
  style::Card(e, *card, "Back", RectSettings::Stretch());
  style::CodeLabel(e, *card, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 60.0f}, {700.0f, 140.0f}),
                   text_codes::kMenuSettings, style::kTitle);
  style::CodeButton(
      e, *card, "settings.close", RectSettings::At({0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 150.0f}),
      text_codes::kCommonClose, style::kPlayer1, [settings] { settings->CerrarSettings(); });
  return settings;
}

// The scene "Menu": the background, then each panel from its own file (menu_panels.h), in drawing
// order (later ones lie on top): start panel · game list · game card · difficulty panel ·
// challenge ladder · header (ranking, tally, settings) · ladder-complete panel · rating prompt ·
// ranking panel · the party's cup, records and players panels · settings panel · consent window.
// Panels that open over others are MenuPanels (animated in and out); the start panel and the
// game list replace each other, and the list plays its entrance on the menu's own animator.
#include "audio/sound_bank.h"
#include "engine/engine.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "frontend/consent_window.h"
#include "frontend/ctrl_menu.h"
#include "frontend/cup_screens.h"
#include "frontend/menu_kit.h"
#include "frontend/menu_panels.h"
#include "frontend/players_panel.h"
#include "frontend/records_panel.h"
#include "frontend/settings_panel.h"
#include "session/ui_style.h"

namespace {

using menu_scene::BuildChallengeWin;
using menu_scene::BuildDifficultyPanel;
using menu_scene::BuildGameCard;
using menu_scene::BuildGameList;
using menu_scene::BuildHeader;
using menu_scene::BuildLadder;
using menu_scene::BuildRanking;
using menu_scene::BuildRate;
using menu_scene::BuildStartPanel;
using menu_scene::ColorOf;

using engine::GameObject;
using engine::Vec2;

// ---- background -------------------------------------------------------------------------------

void BuildBackground(engine::Engine& e, GameObject& root) {
  engine::CreateImage(e, "Background", root, {.color = style::kPaper});
  // Soft confetti of the six game colours around the edges.
  struct Blob {
    Vec2 anchor;
    Vec2 size;
    int color;
  };
  // Anchors are fractions of the screen, and the last number is a catalogue row from 0 to 5. Each
  // row appears once, so all six game colours are present.
  const Blob blobs[] = {{{0.02f, 0.12f}, {260, 260}, 0}, {{0.98f, 0.2f}, {200, 200}, 4},
                        {{0.05f, 0.58f}, {150, 150}, 2}, {{0.97f, 0.66f}, {240, 240}, 3},
                        {{0.1f, 0.95f}, {220, 220}, 1},  {{0.9f, 0.97f}, {180, 180}, 5}};
  for (const Blob& b : blobs) {
    // The sizes are square, so a radius of half the width turns each blob into a circle. Centres
    // close to the edges let part of the larger ones run off the screen.
    engine::CreateImage(e, "Blob", root,
                        {.rect = style::Centered(b.anchor, {}, b.size),
                         .color = ColorOf(b.color).WithAlpha(0.16f),
                         .cornerRadius = b.size.x * 0.5f,
                         .raycastTarget = false});
  }
}

// ---- party: players, records, cup ------------------------------------------------------------

void BuildPartyPanels(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  menu.cup = BuildCupScreens(e, root, menu);
  menu.records = BuildRecordsPanel(e, root);
  menu.players = BuildPlayersPanel(e, root);
  menu.players->shownElsewhere = menu.tallyBadges;
}

// ---- the scene --------------------------------------------------------------------------------

void BuildMenu(engine::Engine& e) {
  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "MenuCanvas"});
  GameObject& root = canvas->gameObject();

  // The controller is made first so that every button can point at it; its Start runs on the
  // first frame, after the whole scene exists.
  GameObject* controller = e.CreateObject("Menu");
  auto* menu = controller->AddComponent<Ctrl_Menu>();
  menu->audio_cancion = SoundBank::Get().audio_cancionMenu;

  BuildBackground(e, root);
  menu->goMenuIni = BuildStartPanel(e, root, *menu);
  menu->goListaJuegos = BuildGameList(e, root, *menu);
  menu->goOpcionesJuego = BuildGameCard(e, root, *menu);
  menu->goDificultadesCPU = BuildDifficultyPanel(e, root, *menu);
  menu->goNiveles = BuildLadder(e, root, *menu);
  BuildHeader(e, root, *menu);
  menu->goChallengeWin = BuildChallengeWin(e, root);
  menu->goRate = BuildRate(e, root, *menu);
  menu->goRanking = BuildRanking(e, root, *menu);
  BuildPartyPanels(e, root, *menu);
  menu->settings = BuildSettingsPanel(e, root);
  if (menu->settings) menu->goSettings = &menu->settings->gameObject();
  BuildConsentWindow(e, root);
}

// An object at namespace scope is constructed without being called from anywhere, and its
// constructor is given the name "Menu" and the builder. Nothing is built at that point; BuildMenu
// needs the engine passed to it.
engine::SceneRegistrar reg("Menu", &BuildMenu);

}  // namespace

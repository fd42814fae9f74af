// The scene "Menu". Sections, in drawing order (later ones lie on top):
//   background · start panel · game list · game card · difficulty panel · challenge ladder ·
//   header (ranking, tally, settings) · ladder-complete panel · rating prompt · ranking panel ·
//   settings panel · consent window.
// Panels that open over others are MenuPanels (animated in and out); the start panel and the
// game list replace each other, and the list plays its entrance on the menu's own animator.
#include <string>

#include "audio/audio_manager.h"
#include "audio/sound_bank.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rotate_ui.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/consent_window.h"
#include "frontend/ctrl_boton_nivel.h"
#include "frontend/ctrl_menu.h"
#include "frontend/cup_screens.h"
#include "frontend/menu_panel.h"
#include "frontend/more_games.h"
#include "frontend/players_panel.h"
#include "frontend/records_panel.h"
#include "frontend/settings_panel.h"
#include "localisation/set_text.h"
#include "localisation/text_codes.h"
#include "session/game_catalogue.h"
#include "session/ui_style.h"

namespace {

using engine::AnimClip;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;
namespace tc = text_codes;

/// The catalogue row at `index` (Game.game value - 1).
const GameInfo& Row(int index) {
  return GameCatalogue()[static_cast<size_t>(index)];
}
std::string IconOf(int index) {
  return std::string(Row(index).icon);
}
Color ColorOf(int index) {
  return Color::Hex(Row(index).color);
}

/// Per difficulty step: the face, the panel's background, the slider's fill.
constexpr const char* kFaceArt[3] = {"face_easy", "face_medium", "face_hard"};
constexpr Color kDifficultyBackgrounds[3] = {Color::Hex(0xE2F6E6), Color::Hex(0xFFF1CC),
                                             Color::Hex(0xFFDDE3)};
constexpr Color kDifficultyFills[3] = {Color::Hex(0x7BD389), Color::Hex(0xFFC93C),
                                       Color::Hex(0xFF4D6D)};

constexpr float kHeaderHeight = 220.0f;
constexpr Color kShadow{0.17f, 0.18f, 0.26f, 0.16f};
constexpr Color kSheet = Color::Hex(0xFFEFD2);

GameObject* Panel(engine::Engine& e, GameObject& parent, const std::string& name,
                  const RectSettings& rect) {
  return engine::CreateUIObject(e, name, parent, rect);
}

/// A named panel, hidden, that animates in and out.
GameObject* ModalPanel(engine::Engine& e, GameObject& root, const std::string& name,
                       const std::string& id, MenuPanel::Look look, bool backdrop = true) {
  GameObject* go = Panel(e, root, name, RectSettings::Stretch());
  go->SetActive(false);
  go->SetPanelId(id);
  if (backdrop) style::Backdrop(e, *go);
  MenuPanel::Attach(*go, look);
  return go;
}

engine::Image* Picture(engine::Engine& e, GameObject& parent, const std::string& name,
                       const RectSettings& rect, const std::string& art,
                       Color tint = engine::colors::kWhite) {
  return engine::CreateImage(e, name, parent,
                             {.rect = rect,
                              .color = tint,
                              .sprite = e.renderer().sprites().Load(art),
                              .preserveAspect = true,
                              .aspectRatio = 1.0f,
                              .raycastTarget = false});
}

/// A round button showing `art`.
engine::Button* IconButton(engine::Engine& e, GameObject& parent, const std::string& id,
                           const RectSettings& rect, Color color, const std::string& art,
                           std::function<void()> onClick) {
  engine::Button* button = engine::CreateButton(e, id, parent,
                                                {.id = id,
                                                 .rect = rect,
                                                 .color = color,
                                                 .cornerRadius = rect.sizeDelta.x * 0.5f,
                                                 .onClick = std::move(onClick)});
  Picture(e, button->gameObject(), "Icon", RectSettings::Stretch(rect.sizeDelta.x * 0.2f), art);
  return button;
}

/// A card with a soft shadow under it; returns the card's image.
engine::Image* ShadowedCard(engine::Engine& e, GameObject& parent, Color color, float radius) {
  RectSettings shadow = RectSettings::Stretch();
  shadow.anchoredPosition = {0.0f, 12.0f};
  style::Card(e, parent, "Shadow", shadow, kShadow, radius);
  return style::Card(e, parent, "Back", RectSettings::Stretch(), color, radius);
}

void SetLabelSize(engine::Button* button, float size) {
  if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
    text->style.size = size;
    text->style.minSize = size * 0.5f;
  }
}

// ---- background -------------------------------------------------------------------------------

void BuildBackground(engine::Engine& e, GameObject& root) {
  engine::CreateImage(e, "Background", root, {.color = style::kPaper});
  // Soft confetti of the six game colours around the edges.
  struct Blob {
    Vec2 anchor;
    Vec2 size;
    int color;
  };
  const Blob blobs[] = {{{0.02f, 0.12f}, {260, 260}, 0}, {{0.98f, 0.2f}, {200, 200}, 4},
                        {{0.05f, 0.58f}, {150, 150}, 2}, {{0.97f, 0.66f}, {240, 240}, 3},
                        {{0.1f, 0.95f}, {220, 220}, 1},  {{0.9f, 0.97f}, {180, 180}, 5}};
  for (const Blob& b : blobs) {
    engine::CreateImage(e, "Blob", root,
                        {.rect = style::Centered(b.anchor, {}, b.size),
                         .color = ColorOf(b.color).WithAlpha(0.16f),
                         .cornerRadius = b.size.x * 0.5f,
                         .raycastTarget = false});
  }
}

// ---- start panel
// ----------------------------------------------------------------------------------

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

// ---- game list
// --------------------------------------------------------------------------------------

/// A tilted "coming soon" ribbon across the top-right corner of `parent`, `scale` times the tile
/// size.
GameObject* ComingSoonRibbon(engine::Engine& e, GameObject& parent, float scale) {
  GameObject* ribbon = Panel(e, parent, "Proximamente",
                             style::Centered({1.0f, 0.0f}, {-120.0f * scale, 60.0f * scale},
                                             {300.0f * scale, 64.0f * scale}));
  ribbon->transform().localRotation = 18.0f;
  style::Card(e, *ribbon, "Band", RectSettings::Stretch(), style::kOrange, 32.0f * scale);
  // Clear of the band's rounded ends.
  style::CodeLabel(e, *ribbon, "Text",
                   {.anchorMin = {0.0f, 0.0f},
                    .anchorMax = {1.0f, 1.0f},
                    .pivot = {0.5f, 0.5f},
                    .sizeDelta = {-32.0f * scale, -12.0f * scale}},
                   tc::kMenuComingSoon, 42.0f * scale, engine::colors::kWhite);
  return ribbon;
}

GameObject* BuildGameList(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = Panel(e, root, "ListaJuegos", RectSettings::Stretch());
  go->SetActive(false);
  go->SetPanelId("menu.games");
  style::CodeLabel(e, *go, "Title",
                   style::Centered({0.0f, 0.0f}, {540.0f, 320.0f}, {960.0f, 130.0f}),
                   tc::kMenuChooseGame, style::kTitle);

  // Tiles pop in one after another, on the animator the menu switches on for each entrance.
  AnimClip entrance = AnimClip::Make(0.3f).Alpha("Title", {{0.0f, 0.0f}, {0.15f, 1.0f}});
  GameObject* grid = Panel(e, *go, "Grid", RectSettings::Stretch());
  for (int i = 0; i < 6; ++i) {
    const auto juego = static_cast<Game::game>(i + 1);
    const std::string name(GameName(juego));
    const Vec2 centre{i % 2 == 0 ? 280.0f : 800.0f, 590.0f + static_cast<float>(i / 2) * 450.0f};
    GameObject* tile =
        Panel(e, *grid, name, style::Centered({0.0f, 0.0f}, centre, {480.0f, 410.0f}));
    RectSettings shadow = RectSettings::Stretch();
    shadow.anchoredPosition = {0.0f, 12.0f};
    style::Card(e, *tile, "Shadow", shadow, kShadow, 56.0f);
    engine::Button* button =
        engine::CreateButton(e, "Button", *tile,
                             {.id = "games." + name,
                              .rect = RectSettings::Stretch(),
                              .color = engine::colors::kWhite,
                              .cornerRadius = 56.0f,
                              .onClick = [&menu, i] { menu.ClickJuego(i + 1); }});
    GameObject& face = button->gameObject();
    Picture(e, face, "Icon", style::Centered({0.5f, 0.0f}, {0.0f, 150.0f}, {250.0f, 250.0f}),
            IconOf(i));
    style::CodeLabel(e, face, "Name",
                     style::Centered({0.5f, 1.0f}, {0.0f, -62.0f}, {440.0f, 110.0f}),
                     Row(i).nameCode, 50.0f, style::kInk);
    if (!GameInBuild(juego)) ComingSoonRibbon(e, face, 1.0f);
    const float start = 0.03f * static_cast<float>(i);
    entrance.Scale("Grid/" + name,
                   {{0.0f, {0.6f, 0.6f}}, {start, {0.6f, 0.6f}}, {start + 0.15f, {1.0f, 1.0f}}},
                   Ease::kOutBack);
  }
  style::CodeButton(e, *go, "games.back",
                    style::Centered({0.5f, 1.0f}, {0.0f, -120.0f}, {440.0f, 130.0f}), tc::kMenuBack,
                    style::kGrey, [&menu] { menu.ClickBackGames(); });

  auto* animator = go->AddComponent<engine::Animator>();
  animator->AddState("Entrada", entrance);
  animator->SetEnabled(false);
  return go;
}

// ---- game card
// --------------------------------------------------------------------------------------

GameObject* BuildGameCard(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "OpcionesJuego", "card", MenuPanel::Look::kPop);
  auto* card = go->AddComponent<Ctrl_MenuJuegoAct>();
  GameObject* box =
      Panel(e, *go, "Card", style::Centered({0.5f, 0.0f}, {0.0f, 1060.0f}, {920.0f, 1400.0f}));
  ShadowedCard(e, *box, style::kPaper, 64.0f);
  card->bgImage =
      style::Card(e, *box, "Hero", RectSettings::At({0.5f, 0.0f}, {0.0f, 24.0f}, {872.0f, 540.0f}),
                  ColorOf(0), 48.0f);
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
  style::CodeButton(e, *box, "card.two_players",
                    RectSettings::At({0.5f, 0.0f}, {0.0f, 910.0f}, {780.0f, 150.0f}),
                    tc::kMenuTwoPlayers, style::kPlayer1, [&menu] { menu.ClickPlay2Players(); });
  style::CodeButton(e, *box, "card.vs_cpu",
                    RectSettings::At({0.5f, 0.0f}, {0.0f, 1080.0f}, {780.0f, 150.0f}),
                    tc::kMenuVsCpu, style::kPlayer2, [&menu] { menu.ClickPlayVsCPU(); });
  engine::Button* tutorial = style::CodeButton(
      e, *box, "card.tutorial", RectSettings::At({0.5f, 0.0f}, {0.0f, 1250.0f}, {600.0f, 115.0f}),
      tc::kMenuTutorial, style::kPurple, [&menu] { menu.ClickVerTutorial(); });
  SetLabelSize(tutorial, 50.0f);
  card->goProximamente = ComingSoonRibbon(e, *box, 1.2f);
  for (int i = 0; i < static_cast<int>(GameCatalogue().size()); ++i) {
    card->lImagenesJuegos.push_back(e.renderer().sprites().Load(IconOf(i)));
    card->lTxtNombresjuegos.push_back(Row(i).nameCode);
    card->lTxtResumenesJuegos.push_back(Row(i).summaryCode);
    card->lColoresJuegosFondo.push_back(ColorOf(i));
  }
  return go;
}

// ---- difficulty panel
// -------------------------------------------------------------------------------

engine::Animator* BuildFace(engine::Engine& e, GameObject& parent) {
  GameObject* face =
      Panel(e, parent, "Careto", RectSettings::At({0.5f, 0.0f}, {0.0f, 190.0f}, {380.0f, 380.0f}));
  const char* states[3] = {"Facil", "Normal", "Dificil"};
  for (int i = 0; i < 3; ++i) Picture(e, *face, states[i], RectSettings::Stretch(), kFaceArt[i]);
  auto* animator = face->AddComponent<engine::Animator>();
  animator->updateMode = engine::AnimatorUpdateMode::kRealTime;
  animator->AddInt("dificultad 0", 0);
  for (int i = 0; i < 3; ++i) {
    AnimClip clip = AnimClip::Make(0.35f).Scale("", {{0.0f, {0.8f, 0.8f}}, {0.35f, {1.0f, 1.0f}}},
                                                Ease::kOutBack);
    clip.Rotation("", {{0.0f, i == 2 ? -8.0f : 8.0f}, {0.35f, 0.0f}}, Ease::kOut);
    for (int j = 0; j < 3; ++j) clip.Active(states[j], {{0.0f, i == j}});
    animator->AddState(states[i], clip);
    animator->AddAnyStateTransition(
        states[i],
        {.conditions = {engine::Condition::Equals("dificultad 0", static_cast<float>(i))}});
  }
  return animator;
}

Ctrl_DificultadCPU* BuildDifficultyPanel(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "DificultadCPU", "difficulty", MenuPanel::Look::kPop);
  auto* panel = go->AddComponent<Ctrl_DificultadCPU>();
  GameObject* box =
      Panel(e, *go, "Card", style::Centered({0.5f, 0.0f}, {0.0f, 1090.0f}, {880.0f, 1200.0f}));
  panel->imgFondoDificultad = ShadowedCard(e, *box, kDifficultyBackgrounds[1], 64.0f);
  IconButton(e, *box, "difficulty.back",
             RectSettings::At({0.0f, 0.0f}, {40.0f, 40.0f}, {120.0f, 120.0f}),
             style::kInk.WithAlpha(0.85f), "back_arrow", [&menu] { menu.ClickBackVsCPU(); });
  style::CodeLabel(e, *box, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 50.0f}, {560.0f, 120.0f}),
                   tc::kMenuDifficulty, 76.0f);
  panel->animCareto = BuildFace(e, *box);
  panel->txtDificultad =
      style::Label(e, *box, "Nombre",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 600.0f}, {760.0f, 130.0f}), "", 100.0f);

  constexpr float kTrackWidth = 720.0f;
  constexpr Vec2 kHandle{140.0f, 80.0f};
  engine::Slider* slider = engine::CreateSlider(
      e, "Slider", *box,
      {.id = "difficulty.slider",
       .rect = RectSettings::At({0.5f, 0.0f}, {0.0f, 790.0f}, {kTrackWidth, 60.0f}),
       .minValue = 0,
       .maxValue = 2,
       .value = 1,
       .trackColor = Color::Hex(0xE4DCCB),
       .fillColor = kDifficultyFills[1],
       .handleSize = kHandle,
       .onValueChanged = [panel](int) { panel->ValorSLiderCambiado(); }});
  panel->sliderDificultad = slider;
  // The fill starts at the track's left end; the handle always covers where it stops.
  if (slider->fillRect && slider->fillRect->gameObject().transform().parent()) {
    if (auto* area = slider->fillRect->gameObject()
                         .transform()
                         .parent()
                         ->gameObject()
                         .GetComponent<engine::RectTransform>()) {
      area->anchoredPosition.x = -kHandle.x * 0.25f;
      area->sizeDelta.x = -kHandle.x * 0.5f;
    }
  }
  panel->imgBotonSlider = dynamic_cast<engine::Image*>(slider->targetGraphic);
  if (slider->fillRect)
    panel->imgFillDificultad = slider->fillRect->gameObject().GetComponent<engine::Image>();
  if (panel->imgBotonSlider) {
    panel->imgBotonSlider->preserveAspect = true;
    panel->imgBotonSlider->aspectRatio = 1.0f;
  }
  // The three steps' names under the track, each under its handle position.
  for (int i = 0; i < 3; ++i) {
    const float x = -kTrackWidth * 0.5f + kHandle.x * 0.5f +
                    static_cast<float>(i) * (kTrackWidth - kHandle.x) * 0.5f;
    style::CodeLabel(e, *box, std::string("Paso") + std::to_string(i),
                     style::Centered({0.5f, 0.0f}, {x, 930.0f}, {260.0f, 60.0f}),
                     tc::kDifficultyCodes[static_cast<size_t>(i)], 38.0f,
                     style::kInk.WithAlpha(0.7f), false);
  }
  style::CodeButton(e, *box, "difficulty.ok",
                    RectSettings::At({0.5f, 1.0f}, {0.0f, -50.0f}, {620.0f, 150.0f}), tc::kMenuOk,
                    style::kGreen, [&menu] { menu.ClickCPUDificultadOk(); });
  for (int i = 0; i < 3; ++i) {
    panel->lColoresDificultad.push_back(kDifficultyBackgrounds[i]);
    panel->lColoresBarra.push_back(kDifficultyFills[i]);
    panel->lSpritesBotonSlider.push_back(e.renderer().sprites().Load(kFaceArt[i]));
  }
  return panel;
}

// ---- challenge ladder
// -------------------------------------------------------------------------------

void BuildLevelButton(engine::Engine& e, GameObject& grid, int level, Vec2 centre) {
  const ChallengeLevel& def = kChallengeLevels[static_cast<size_t>(level - 1)];
  const int gameIndex = static_cast<int>(def.game) - 1;
  const Vec2 size{300.0f, 190.0f};
  GameObject* tile =
      Panel(e, grid, "Nivel" + std::to_string(level), style::Centered({0.0f, 0.0f}, centre, size));
  RectSettings shadow = RectSettings::Stretch();
  shadow.anchoredPosition = {0.0f, 10.0f};
  style::Card(e, *tile, "Shadow", shadow, kShadow, 44.0f);

  auto* nivel = tile->AddComponent<Ctrl_BotonNivel>();
  nivel->iNivel = level;
  nivel->game = def.game;
  nivel->dificultad = def.dificultad;

  engine::Button* button = engine::CreateButton(e, "Button", *tile,
                                                {.id = "ladder.level." + std::to_string(level),
                                                 .rect = RectSettings::Stretch(),
                                                 .color = engine::colors::kClear,
                                                 .cornerRadius = 44.0f,
                                                 .onClick = [nivel] { nivel->ClickNivel(); }});
  GameObject& face = button->gameObject();
  struct Look {
    const char* name;
    Color color;
  };
  const Look looks[3] = {
      {"Locked", Color::Hex(0xCDD3DE)}, {"Ready", style::kGold}, {"Beat", style::kGreen}};
  GameObject* states[3];
  for (int i = 0; i < 3; ++i) {
    states[i] = Panel(e, face, looks[i].name, RectSettings::Stretch());
    style::Card(e, *states[i], "Back", RectSettings::Stretch(), looks[i].color, 44.0f);
    const RectSettings icon = style::Centered({1.0f, 0.5f}, {-82.0f, 0.0f}, {120.0f, 120.0f});
    if (i == 0) {
      Picture(e, *states[i], "Lock", icon, "lock", style::kInk.WithAlpha(0.6f));
    } else {
      Picture(e, *states[i], "Icon", icon, IconOf(gameIndex));
    }
    if (i == 2)
      Picture(e, *states[i], "Star", style::Centered({1.0f, 0.0f}, {-18.0f, 18.0f}, {76.0f, 76.0f}),
              "star");
  }
  nivel->goLocked = states[0];
  nivel->goReady = states[1];
  nivel->goBeat = states[2];

  nivel->txtNivel = style::Label(e, face, "Numero",
                                 style::Centered({0.0f, 0.5f}, {88.0f, -14.0f}, {150.0f, 120.0f}),
                                 std::to_string(level), 92.0f);
  // One to three dots for the CPU's difficulty.
  const int pips = static_cast<int>(def.dificultad) + 1;
  for (int i = 0; i < 3; ++i) {
    engine::CreateImage(
        e, "Pip", face,
        {.rect = style::Centered({0.0f, 1.0f}, {58.0f + 30.0f * static_cast<float>(i), -34.0f},
                                 {22.0f, 22.0f}),
         .color = style::kInk.WithAlpha(i < pips ? 0.85f : 0.18f),
         .cornerRadius = 11.0f,
         .raycastTarget = false});
  }
  auto* animator = tile->AddComponent<engine::Animator>();
  animator->updateMode = engine::AnimatorUpdateMode::kRealTime;
  animator->AddState("Idle", AnimClip::Make(0.1f));
  animator->AddState(
      "Desbloquear",
      AnimClip::Make(1.2f).Scale(
          "", {{0.0f, {1.0f, 1.0f}}, {0.6f, {1.06f, 1.06f}}, {1.2f, {1.0f, 1.0f}}}, Ease::kInOut),
      {.loop = true});
  animator->AddState(
      "Completar",
      AnimClip::Make(0.45f).Scale("Button/Beat/Star", {{0.0f, {0.2f, 0.2f}}, {0.45f, {1.0f, 1.0f}}},
                                  Ease::kOutBack));
  animator->AddAnyStateTransition("Desbloquear",
                                  {.conditions = {engine::Condition::Trigger("desbloquear")}});
  animator->AddAnyStateTransition("Completar",
                                  {.conditions = {engine::Condition::Trigger("completar")}});
}

GameObject* BuildLadder(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "Niveles", "ladder", MenuPanel::Look::kSlideUp, false);
  GameObject* sheet = Panel(e, *go, "Sheet",
                            {.anchorMin = {0.0f, 0.0f},
                             .anchorMax = {1.0f, 1.0f},
                             .pivot = {0.5f, 0.0f},
                             .anchoredPosition = {0.0f, kHeaderHeight},
                             .sizeDelta = {0.0f, 100.0f - kHeaderHeight}});
  style::Card(e, *sheet, "Back", RectSettings::Stretch(), kSheet, 80.0f);
  style::CodeLabel(e, *sheet, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 36.0f}, {900.0f, 130.0f}),
                   tc::kMenuChallenge, 100.0f, style::kOrange);
  style::CodeLabel(e, *sheet, "Subtitle",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 160.0f}, {940.0f, 80.0f}),
                   tc::kChallengeSubtitle, 46.0f, style::kInk.WithAlpha(0.75f), false);
  GameObject* grid = Panel(e, *sheet, "Grid", RectSettings::Stretch());
  for (int level = 1; level <= kChallengeLevelCount; ++level) {
    const int col = (level - 1) % 3;
    const int row = (level - 1) / 3;
    BuildLevelButton(
        e, *grid, level,
        {200.0f + 340.0f * static_cast<float>(col), 370.0f + 212.0f * static_cast<float>(row)});
  }
  style::CodeButton(e, *sheet, "ladder.back",
                    RectSettings::At({0.5f, 0.0f}, {0.0f, 1545.0f}, {440.0f, 130.0f}),
                    tc::kMenuBack, style::kGrey, [&menu] { menu.ClickBackChallenge(); });
  return go;
}

// ---- header
// -----------------------------------------------------------------------------------------

void BuildHeader(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = Panel(e, root, "Header", RectSettings::Stretch());
  IconButton(e, *go, "menu.ranking",
             RectSettings::At({0.0f, 0.0f}, {30.0f, 55.0f}, {120.0f, 120.0f}), style::kGold,
             "trophy_small", [&menu] { menu.MostrarRanking(); });
  IconButton(e, *go, "menu.records",
             RectSettings::At({0.0f, 0.0f}, {165.0f, 55.0f}, {120.0f, 120.0f}), style::kPurple,
             "star", [&menu] {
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
  for (int i = 0; i < 2; ++i) {
    PlayerBadge* badge =
        BuildPlayerBadge(e, face, i == 0 ? "P1" : "P2",
                         style::Centered({i == 0 ? 0.0f : 1.0f, 0.5f},
                                         {i == 0 ? 70.0f : -70.0f, 0.0f}, {130.0f, 136.0f}),
                         i + 1, 88.0f, 30.0f);
    badge->name->style.color = style::kPaper;
    badge->chosenNameOnly = true;
    badge->maxChars = 5;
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
  menu.lTxtPuntos = {p1, p2};
}

// ---- ladder complete, rating, ranking
// ---------------------------------------------------------------

GameObject* BuildChallengeWin(engine::Engine& e, GameObject& root) {
  GameObject* go = ModalPanel(e, root, "ChallengeWin", "challenge_win", MenuPanel::Look::kPop);
  GameObject* box = Panel(e, *go, "Card", style::Centered({0.5f, 0.55f}, {}, {900.0f, 1180.0f}));
  ShadowedCard(e, *box, style::kPaper, 64.0f);
  GameObject* rays =
      Panel(e, *box, "Rays", style::Centered({0.5f, 0.0f}, {0.0f, 300.0f}, {760.0f, 760.0f}));
  Picture(e, *rays, "Burst", RectSettings::Stretch(), "sunburst",
          engine::colors::kWhite.WithAlpha(0.55f));
  rays->AddComponent<engine::RotateUI>()->rotationSpeed = 20.0f;
  Picture(e, *box, "Trophy", style::Centered({0.5f, 0.0f}, {0.0f, 300.0f}, {380.0f, 380.0f}),
          "trophy_small");
  engine::CreateLabel(e, "Title", *box,
                      {.rect = RectSettings::At({0.5f, 0.0f}, {0.0f, 560.0f}, {820.0f, 160.0f}),
                       .style = {.size = 116.0f,
                                 .color = style::kGold,
                                 .bold = true,
                                 .minSize = 60.0f,
                                 .outline = style::kInk,
                                 .outlineWidth = 8.0f}})
      ->gameObject()
      .AddComponent<SetText>(tc::kChallengeCompleteTitle);
  style::CodeLabel(e, *box, "Text",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 730.0f}, {800.0f, 240.0f}),
                   tc::kChallengeCompleteText, 54.0f, style::kInk, false);
  style::CodeButton(e, *box, "challenge_win.close",
                    RectSettings::At({0.5f, 1.0f}, {0.0f, -60.0f}, {560.0f, 150.0f}),
                    tc::kCommonClose, style::kGreen, [go] {
                      HideMenuPanel(go);
                      if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
                    });
  return go;
}

GameObject* BuildRate(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "Rate", "rate", MenuPanel::Look::kPop);
  GameObject* box = Panel(e, *go, "Card", style::Centered({0.5f, 0.55f}, {}, {880.0f, 900.0f}));
  ShadowedCard(e, *box, style::kPaper, 64.0f);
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
  SetLabelSize(no, 50.0f);
  return go;
}

GameObject* BuildRanking(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "Ranking", "ranking", MenuPanel::Look::kPop);
  auto* ranking = go->AddComponent<Ctrl_Ranking>();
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
  const Row rows[2] = {{"runner_blue", tc::kMenuPlayer1, nullptr, style::kPlayer1},
                       {"runner_red", tc::kMenuPlayer2, tc::kMenuCpu, style::kPlayer2}};
  menu.lTxtPuntosRanking.clear();
  for (int i = 0; i < 2; ++i) {
    const Row& row = rows[i];
    GameObject* line =
        Panel(e, *box, std::string("Fila") + std::to_string(i + 1),
              RectSettings::At({0.5f, 0.0f}, {0.0f, 450.0f + 190.0f * static_cast<float>(i)},
                               {780.0f, 170.0f}));
    style::Card(e, *line, "Back", RectSettings::Stretch(), row.color.WithAlpha(0.14f), 40.0f);
    Picture(e, *line, "Icon", style::Centered({0.0f, 0.5f}, {85.0f, 0.0f}, {120.0f, 120.0f}),
            row.art);
    const float nameY = row.sub ? -22.0f : 0.0f;
    engine::Text* name = style::CodeLabel(
        e, *line, "Nombre", style::Centered({0.0f, 0.5f}, {360.0f, nameY}, {400.0f, 80.0f}),
        row.code, 56.0f, style::kInk);
    name->style.align = engine::TextAlign::kLeft;
    if (row.sub) {
      engine::Text* sub = style::CodeLabel(
          e, *line, "Sub", style::Centered({0.0f, 0.5f}, {360.0f, 36.0f}, {400.0f, 50.0f}), row.sub,
          38.0f, style::kInk.WithAlpha(0.6f), false);
      sub->style.align = engine::TextAlign::kLeft;
    }
    engine::Text* points = style::Label(
        e, *line, "Puntos", style::Centered({1.0f, 0.5f}, {-90.0f, 0.0f}, {160.0f, 130.0f}), "0",
        100.0f, row.color);
    menu.lTxtPuntosRanking.push_back(points);
  }
  style::CodeButton(
      e, *box, "ranking.close", RectSettings::At({0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 150.0f}),
      tc::kCommonClose, style::kPlayer1, [ranking] { ranking->ClickCerrarRanking(); });
  return go;
}

// ---- party: players, records, cup
// ----------------------------------------------------------------------------------

void BuildPartyPanels(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  menu.cup = BuildCupScreens(e, root, menu);
  menu.records = BuildRecordsPanel(e, root);
  menu.players = BuildPlayersPanel(e, root);
  menu.players->shownElsewhere = menu.tallyBadges;
}

// ---- the scene
// --------------------------------------------------------------------------------------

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

engine::SceneRegistrar reg("Menu", &BuildMenu);

}  // namespace

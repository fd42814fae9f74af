// The challenge ladder ("ladder"): eighteen levels on a sheet that slides up under the header.
#include "frontend/menu_panels.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_boton_nivel.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_kit.h"
#include "localisation/text_codes.h"
#include "session/ui_style.h"

namespace menu_scene {

namespace {

using engine::AnimClip;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;
namespace tc = text_codes;

/// The header stays reachable above the sheet.
constexpr float kHeaderHeight = 220.0f;
constexpr Color kSheet = Color::Hex(0xFFEFD2);

// Stacks one tile from back to front: shadow, clear button, three alternative faces, number and
// dots. It hands the faces to the Ctrl_BotonNivel on the tile and does not choose between them
// here. `level` counts from 1 and must have an entry in kChallengeLevels, because level - 1
// indexes it with no check: level 1 reads entry 0.
void BuildLevelButton(engine::Engine& e, GameObject& grid, int level, Vec2 centre) {
  const ChallengeLevel& def = kChallengeLevels[static_cast<size_t>(level - 1)];
  // Game values start at 1 while catalogue rows start at 0, and IconOf takes the row.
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

  // The button has no colour of its own; what the player sees are the faces parented to it. The
  // click handler keeps a raw pointer to the component, which sits on the tile that also holds
  // this button.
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
  // The order matters: index 0 gets the padlock, index 2 the star, and the three indices map to
  // goLocked, goReady and goBeat below.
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
    // Only the beaten face has a star. Its centre is 18 units inside the top-right corner and it
    // is 76 wide, so it sticks out of the tile by 20.
    if (i == 2)
      Picture(e, *states[i], "Star", style::Centered({1.0f, 0.0f}, {-18.0f, 18.0f}, {76.0f, 76.0f}),
              "star");
  }
  nivel->goLocked = states[0];
  nivel->goReady = states[1];
  nivel->goBeat = states[2];

  // Created after the faces so that the number lies on top of whichever one is showing.
  nivel->txtNivel = style::Label(e, face, "Numero",
                                 style::Centered({0.0f, 0.5f}, {88.0f, -14.0f}, {150.0f, 120.0f}),
                                 std::to_string(level), 92.0f);
  // One to three dots for the CPU's difficulty.
  const int pips = static_cast<int>(def.dificultad) + 1;
  // All three dots are drawn and the unused ones are faint. A difficulty value of 1 gives two
  // pips: dots 0 and 1 get alpha 0.85, dot 2 gets 0.18. Their centres at x 58, 88 and 118 sit
  // evenly under the number, which is centred at 88.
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
  // The empty path scales the tile itself, shadow included. The pulse starts and ends at scale 1,
  // so the loop repeats without a jump.
  animator->AddState(
      "Desbloquear",
      AnimClip::Make(1.2f).Scale(
          "", {{0.0f, {1.0f, 1.0f}}, {0.6f, {1.06f, 1.06f}}, {1.2f, {1.0f, 1.0f}}}, Ease::kInOut),
      {.loop = true});
  // The path is made of object names below the tile, so renaming the button, the "Beat" face or
  // its star would break this clip.
  animator->AddState(
      "Completar",
      AnimClip::Make(0.45f).Scale("Button/Beat/Star", {{0.0f, {0.2f, 0.2f}}, {0.45f, {1.0f, 1.0f}}},
                                  Ease::kOutBack));
  // Both triggers work from any state. No transition leads back to "Idle", so the pulse goes on
  // until "completar" is triggered.
  animator->AddAnyStateTransition("Desbloquear",
                                  {.conditions = {engine::Condition::Trigger("desbloquear")}});
  animator->AddAnyStateTransition("Completar",
                                  {.conditions = {engine::Condition::Trigger("completar")}});
}

}  // namespace

// Leaves out the backdrop so that the header stays usable while the ladder is open. The back
// button captures `menu` by reference, so the menu must outlive the panel.
GameObject* BuildLadder(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "Niveles", "ladder", MenuPanel::Look::kSlideUp, false);
  // With the pivot at the top edge, the sheet starts 220 units down and is 120 shorter than the
  // panel, so it runs 100 past the bottom. That is more than the 80 corner radius, which keeps the
  // lower rounded corners out of view.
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
  // Three columns, filled row by row, with centres measured from the sheet's top-left. Level 5 has
  // column 1 and row 1, so its centre is (540, 582). Level 18 lands at (880, 1430) and its tile
  // ends at 1525, just above the back button's 1545; another row would need that button moved.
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

}  // namespace menu_scene

// The difficulty panel ("difficulty"): a face and a three-step slider for the CPU's difficulty.
#include "frontend/menu_panels.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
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

/// Per difficulty step: the face, the panel's background, the slider's fill.
constexpr const char* kFaceArt[3] = {"face_easy", "face_medium", "face_hard"};
// Indexed by difficulty step like kFaceArt, 0 easy to 2 hard. The three arrays must keep the same
// order and length, as one step number picks from each of them.
constexpr Color kDifficultyBackgrounds[3] = {Color::Hex(0xE2F6E6), Color::Hex(0xFFF1CC),
                                             Color::Hex(0xFFDDE3)};
constexpr Color kDifficultyFills[3] = {Color::Hex(0x7BD389), Color::Hex(0xFFC93C),
                                       Color::Hex(0xFF4D6D)};

// Stacks the three faces in one spot and gives the animator one state per face. Each state can be
// entered from anywhere once the integer parameter equals its step, so whoever holds the returned
// animator changes the face by setting that number alone.
engine::Animator* BuildFace(engine::Engine& e, GameObject& parent) {
  GameObject* face =
      Panel(e, parent, "Careto", RectSettings::At({0.5f, 0.0f}, {0.0f, 190.0f}, {380.0f, 380.0f}));
  // These strings serve both as the child objects' names and as the animator's state names. The
  // clips below find the faces by them, so a name changed in only one of those uses would leave a
  // face that no clip switches.
  const char* states[3] = {"Facil", "Normal", "Dificil"};
  for (int i = 0; i < 3; ++i) Picture(e, *face, states[i], RectSettings::Stretch(), kFaceArt[i]);
  auto* animator = face->AddComponent<engine::Animator>();
  // Real time keeps the face moving even when game time is slowed or stopped.
  animator->updateMode = engine::AnimatorUpdateMode::kRealTime;
  animator->AddInt("dificultad 0", 0);
  for (int i = 0; i < 3; ++i) {
    // The empty path targets the face holder itself, so the pop and the tilt apply to whichever
    // picture is on. The scale runs from 0.8 to 1 in 0.35 s and overshoots a little before it
    // settles.
    AnimClip clip = AnimClip::Make(0.35f).Scale("", {{0.0f, {0.8f, 0.8f}}, {0.35f, {1.0f, 1.0f}}},
                                                Ease::kOutBack);
    // The hard face swings in from the opposite side to the other two; all of them end upright at
    // 0.
    clip.Rotation("", {{0.0f, i == 2 ? -8.0f : 8.0f}, {0.35f, 0.0f}}, Ease::kOut);
    // Every clip sets all three pictures, not just its own, so the face left from the previous
    // state is turned off. For step 1 the keys are off, on, off, all at time 0, and two faces
    // never show together.
    for (int j = 0; j < 3; ++j) clip.Active(states[j], {{0.0f, i == j}});
    animator->AddState(states[i], clip);
    animator->AddAnyStateTransition(
        states[i],
        {.conditions = {engine::Condition::Equals("dificultad 0", static_cast<float>(i))}});
  }
  return animator;
}

}  // namespace

// Builds the panel and wires its controller, filling the controller's pointers as each widget is
// made. Slider moves go to the controller, while back and OK go to the menu. The menu is captured
// by reference, so it must outlive these buttons.
Ctrl_DificultadCPU* BuildDifficultyPanel(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* go = ModalPanel(e, root, "DificultadCPU", "difficulty", MenuPanel::Look::kPop);
  auto* panel = go->AddComponent<Ctrl_DificultadCPU>();
  GameObject* box =
      Panel(e, *go, "Card", style::Centered({0.5f, 0.0f}, {0.0f, 1090.0f}, {880.0f, 1200.0f}));
  // Step 1 is the starting colour here and for the slider's fill, in line with the slider's
  // initial value of 1.
  panel->imgFondoDificultad = ShadowedCard(e, *box, kDifficultyBackgrounds[1], 64.0f);
  IconButton(e, *box, "difficulty.back",
             RectSettings::At({0.0f, 0.0f}, {40.0f, 40.0f}, {120.0f, 120.0f}),
             style::kInk.WithAlpha(0.85f), "back_arrow", [&menu] { menu.ClickBackVsCPU(); });
  style::CodeLabel(e, *box, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 50.0f}, {560.0f, 120.0f}),
                   tc::kMenuDifficulty, 76.0f);
  panel->animCareto = BuildFace(e, *box);
  // Created empty; the controller keeps the pointer so the step's name can be written later.
  panel->txtDificultad =
      style::Label(e, *box, "Nombre",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 600.0f}, {760.0f, 130.0f}), "", 100.0f);

  constexpr float kTrackWidth = 720.0f;
  constexpr Vec2 kHandle{140.0f, 80.0f};
  // The range 0 to 2 gives exactly the indices of the three-entry lists filled at the end of this
  // function. Widening it means adding an entry to each of those lists, a face state and a step
  // name.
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
    // The fill's parent is moved 35 left and made 70 narrower than the track. On a 720 track that
    // spans -360 to 290 around the centre, and 290 is also the handle's centre at the last step.
    // At step 1 the fill stops at -35, hidden under the handle centred on 0.
    if (auto* area = slider->fillRect->gameObject()
                         .transform()
                         .parent()
                         ->gameObject()
                         .GetComponent<engine::RectTransform>()) {
      area->anchoredPosition.x = -kHandle.x * 0.25f;
      area->sizeDelta.x = -kHandle.x * 0.5f;
    }
  }
  // The cast yields null when the slider has no target graphic or it is not an image, hence the
  // check before the handle is touched.
  panel->imgBotonSlider = dynamic_cast<engine::Image*>(slider->targetGraphic);
  if (slider->fillRect)
    panel->imgFillDificultad = slider->fillRect->gameObject().GetComponent<engine::Image>();
  if (panel->imgBotonSlider) {
    // The handle shows a face sprite, so it is kept square instead of being stretched to the 140
    // by 80 handle rectangle.
    panel->imgBotonSlider->preserveAspect = true;
    panel->imgBotonSlider->aspectRatio = 1.0f;
  }
  // The three steps' names under the track, each under its handle position.
  for (int i = 0; i < 3; ++i) {
    // The handle's centre can travel only between half a handle from either end of the track. With
    // 720 and 140 that puts the names at -290, 0 and 290.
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
  // Appended in step order so that the slider's value can index each list directly. The handle
  // reuses the same face art as the large picture.
  for (int i = 0; i < 3; ++i) {
    panel->lColoresDificultad.push_back(kDifficultyBackgrounds[i]);
    panel->lColoresBarra.push_back(kDifficultyFills[i]);
    panel->lSpritesBotonSlider.push_back(e.renderer().sprites().Load(kFaceArt[i]));
  }
  return panel;
}

}  // namespace menu_scene

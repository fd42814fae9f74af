// The start-up splash: the logo pops in with its chime, the name rises under it, and after a
// short hold the start-up loading screen comes (an app-open ad on a due opening), and when it
// goes the menu loads. A tap anywhere skips the splash.
#include "audio/sound_bank.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rotate_ui.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/app_open_ad_loading.h"
#include "frontend/splash_anim_functions.h"
#include "session/ui_style.h"

namespace {

using engine::AnimClip;
using engine::Ease;
using engine::RectSettings;

/// Seconds into the splash animation.
constexpr float kChimeAt = 0.25f;
constexpr float kLength = 2.6f;

void BuildSplash(engine::Engine& e) {
  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "SplashCanvas"});
  engine::GameObject& root = canvas->gameObject();
  engine::CreateImage(e, "Background", root, {.color = style::kPaper});

  // A big star turning slowly behind the logo, in its own colours and outline.
  engine::GameObject* rays = engine::CreateUIObject(
      e, "Rays", root, RectSettings::At({0.5f, 0.42f}, {}, {1300.0f, 1300.0f}));
  engine::CreateImage(e, "Burst", *rays,
                      {.sprite = e.renderer().sprites().Load("splash_star"),
                       .preserveAspect = true,
                       .aspectRatio = 1.0f,
                       .raycastTarget = false});
  rays->AddComponent<engine::RotateUI>()->rotationSpeed = 12.0f;

  engine::GameObject* logo =
      engine::CreateUIObject(e, "Logo", root, RectSettings::At({0.5f, 0.4f}, {}, {960.0f, 480.0f}));
  engine::CreateImage(e, "Art", *logo,
                      {.sprite = e.renderer().sprites().Load("logo"),
                       .preserveAspect = true,
                       .aspectRatio = 2.0f,
                       .raycastTarget = false});

  engine::GameObject* title = engine::CreateUIObject(
      e, "Title", root, RectSettings::At({0.5f, 0.62f}, {}, {1000.0f, 260.0f}));
  title->AddComponent<engine::CanvasGroup>();
  engine::CreateLabel(e, "Text", *title,
                      {.text = "Recess",
                       .style = {.size = 200.0f,
                                 .color = style::kPlayer2,
                                 .bold = true,
                                 .outline = style::kInk,
                                 .outlineWidth = 10.0f}});
  engine::GameObject* tagline = engine::CreateUIObject(
      e, "Tagline", root, RectSettings::At({0.5f, 0.72f}, {}, {1000.0f, 120.0f}));
  tagline->AddComponent<engine::CanvasGroup>();
  engine::CreateLabel(e, "Text", *tagline,
                      {.text = "\xE2\x98\x85  \xE2\x98\x85  \xE2\x98\x85",
                       .style = {.size = 80.0f,
                                 .color = style::kGold,
                                 .bold = true,
                                 .outline = style::kInk,
                                 .outlineWidth = 6.0f}});

  // Built inactive so that the component's creation sees its scene values.
  engine::GameObject* director = e.CreateObject("Splash");
  director->SetActive(false);
  auto* functions = director->AddComponent<SplashAnimFunctions>();
  functions->sound = SoundBank::Get().audio_splash;
  functions->sceneToGo = "Menu";
  director->SetActive(true);

  // When the splash is over, the start-up loading screen (with the app-open ad on a due opening)
  // holds the app back; the menu loads when it goes away.
  Brackwyn::AppOpenAdLoading* loading =
      Brackwyn::BuildAppOpenAdLoading(e, {}, {[functions] { functions->GoToScene(); }});
  engine::GameObject* loader = &loading->gameObject();
  auto finish = [loader] { loader->SetActive(true); };

  // A tap anywhere skips the wait.
  engine::Button* skip = engine::CreateButton(e, "Skip", root,
                                              {.id = "splash.skip",
                                               .rect = RectSettings::Stretch(),
                                               .color = engine::colors::kClear,
                                               .cornerRadius = 0.0f,
                                               .onClick = finish});
  loading->m_StopApp = {[skip] { skip->interactable = false; }};

  auto* animator = root.AddComponent<engine::Animator>();
  AnimClip intro =
      AnimClip::Make(kLength)
          .Scale("Logo", {{0.0f, {0.2f, 0.2f}}, {0.55f, {1.0f, 1.0f}}}, Ease::kOutBack)
          .Rotation("Logo", {{0.0f, -12.0f}, {0.55f, 0.0f}}, Ease::kOut)
          .Alpha("Title", {{0.0f, 0.0f}, {0.15f, 0.0f}, {0.45f, 1.0f}})
          .Position("Title", {{0.15f, {0.0f, 60.0f}}, {0.5f, {0.0f, 0.0f}}}, Ease::kOut)
          .Alpha("Tagline", {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.8f, 1.0f}})
          .Event(kChimeAt, [functions] { functions->PlaySound(); })
          .Event(kLength, finish);
  animator->AddState("Intro", intro);
}

engine::SceneRegistrar reg("Splash", &BuildSplash);

}  // namespace

// The scene "RedLightGreenLight". Sections:
//   world     lanes, start and finish, the runners and their cameras
//   light     the shared light, one copy in each player's half
//   buttons   each player's pair of step buttons with their keyboard hints
//   progress  a small track map per half showing both runners
//   build     the controller and the wiring
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_burst.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "games/greenredlight/ctrl_corredor_green_red_light.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "games/greenredlight/ctrl_ia_green_red_light.h"
#include "games/greenredlight/ctrl_luz_green_red_light.h"
#include "games/greenredlight/red_light_art.h"
#include "games/greenredlight/red_light_sounds.h"
#include "games/greenredlight/red_light_tunables.h"
#include "localisation/text_codes.h"
#include "session/match_kit.h"
#include "session/scene_art.h"
#include "session/ui_style.h"

namespace {

using red_light_art::FootSvg;
using red_light_art::FrameSvg;
using red_light_art::UnlitLightSprite;

using match_kit::Hash01;
using match_kit::Shape;

using engine::AnimClip;
using engine::Color;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;

using style::kGrass;
using style::kGrassDark;
constexpr Color kLane = Color::Hex(0xF2D8A7);
constexpr Color kLaneEdge = Color::Hex(0xFFF8EC);

using match_kit::Far;

// ---- world ------------------------------------------------------------------------------------

engine::ShapeRenderer* Rectangle(engine::Engine& e, GameObject& parent, const std::string& name,
                                 Vec2 at, Vec2 size, Color color, int order) {
  auto* shape = Shape(e, parent, name, at, order);
  shape->shape = engine::ShapeKind::kRectangle;
  shape->size = size;
  shape->fillColor = color;
  return shape;
}

// Lays the track along world y, with the runners' start at 0 and the finish line at trackLength.
// The sorting orders stack it: bushes -9, flowers -8, lanes -7, marks -6, start and finish -5, all
// below the runners at 10. A new piece needs an order that fits between these.
void BuildTrack(engine::Engine& e, const RedLightTunables& t) {
  GameObject* track = e.CreateObject("Pista");
  const float half = t.laneSpacing * 0.5f;
  // A spacing of 2.5 gives lanes 2.1 wide with 0.4 of grass between them; from 2.8 on the cap of
  // 2.4 holds and the gap grows. A spacing of 0.4 or less would leave no lane.
  const float laneWidth = std::min(2.4f, t.laneSpacing - 0.4f);
  // Both margins grow with the camera size, so a larger view gets more ground beyond the start and
  // the finish.
  const float from = -t.cameraSize * 2.0f;
  const float to = t.trackLength + t.cameraSize * 2.5f;

  // Bushes and flowers on the grass, both sides.
  for (int i = 0; i < static_cast<int>((to - from) / 1.7f); ++i) {
    // Hash01 gets i, i + 1000 and i + 2000, so that a bush's shift along the track, its distance
    // from the lane and its radius do not all come from the same number.
    const float y = from + i * 1.7f + Hash01(i) * 1.2f;
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;
    // Measured from the outer edge of the lane. With Hash01 in 0 to 1 the radius is at most 0.7,
    // so the 0.8 of distance keeps the largest bush off the lane.
    const float x = side * (half + laneWidth * 0.5f + 0.8f + Hash01(i + 1000) * 2.4f);
    auto* bush = Shape(e, *track, "Arbusto", {x, y}, -9);
    bush->radius = 0.35f + Hash01(i + 2000) * 0.35f;
    bush->fillColor = kGrassDark;
    // Every third bush gets a flower: gold for i = 0, 6, 12 and white for i = 3, 9, 15.
    if (i % 3 == 0) {
      auto* flower = Shape(e, *track, "Flor", {x + 0.15f, y + 0.1f}, -8);
      flower->radius = 0.1f;
      flower->fillColor = (i % 2 == 0) ? style::kGold : Color::Hex(0xFFFFFF);
    }
  }

  for (int lane = 0; lane < 2; ++lane) {
    // BuildRunner derives its x from laneSpacing in the same way; if the two differ, the runners
    // no longer stand in the middle of their lanes.
    const float x = lane == 0 ? -half : half;
    const std::string name = "Carril" + std::to_string(lane + 1);
    // A single block covers the whole length, so its centre is the mean of both ends and not the
    // middle of the race.
    auto* ground = Shape(e, *track, name, {x, (from + to) * 0.5f}, -7);
    ground->shape = engine::ShapeKind::kRoundedRectangle;
    ground->size = {laneWidth, to - from};
    ground->cornerRadius = 0.3f;
    ground->fillColor = kLane;
    ground->outlineColor = kLaneEdge;
    ground->outlineWidth = 0.12f;
    // Distance marks every two units, a little stronger every ten.
    for (int m = 2; m < static_cast<int>(t.trackLength); m += 2) {
      // The marks at 2, 4, 6 and 8 cover 0.35 of the lane's width, the one at 10 covers 0.8.
      const bool major = m % 10 == 0;
      Rectangle(e, *track, "Marca", {x, static_cast<float>(m)},
                {laneWidth * (major ? 0.8f : 0.35f), 0.06f},
                kLaneEdge.WithAlpha(major ? 0.9f : 0.6f), -6);
    }
  }

  // Start line across both lanes.
  Rectangle(e, *track, "Salida", {0.0f, -0.55f}, {t.laneSpacing + laneWidth, 0.14f}, kLaneEdge, -5);
  // Finish: a chequered band and a flag on each side.
  const int squares = static_cast<int>((t.laneSpacing + laneWidth) / 0.4f);
  // Only whole squares are laid: a total of 5.0 gives 12 squares and a band of 4.8. The squares
  // and flags are placed from this width and not from the lanes, so they stay centred together.
  const float width = squares * 0.4f;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < squares; ++i) {
      // Adding the row starts the second row with the other colour, which makes the chequered
      // pattern.
      const bool dark = (i + row) % 2 == 0;
      Rectangle(e, *track, "Cuadro",
                {-width * 0.5f + 0.2f + i * 0.4f, t.trackLength + 0.2f + row * 0.4f}, {0.4f, 0.4f},
                dark ? style::kInk : kLaneEdge, -5);
    }
  }
  for (int side = 0; side < 2; ++side) {
    GameObject* flag = e.CreateObject("Bandera", track);
    // Each flag stands 0.6 outside the band, level with the seam between its two rows.
    flag->transform().localPosition = {(side == 0 ? -1.0f : 1.0f) * (width * 0.5f + 0.6f),
                                       t.trackLength + 0.4f};
    auto* sprite = flag->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = e.renderer().sprites().Load("flag_finish");
    sprite->size = {1.4f, 1.4f};
    sprite->pivot = {0.25f, 0.0f};
    sprite->flipX = side == 1;
    sprite->sortingOrder = 5;
  }

  // The finish area: entering it ends the race. It spans both lanes and starts at the line.
  GameObject* meta = e.CreateObject("Meta");
  // OnTriggerEnter2D of the runner compares this very text. If one of the two is changed alone, no
  // arrival is ever counted.
  meta->tag = "meta_chapas";
  // The area is 2.0 high and centred 1.0 behind the line, so it begins at trackLength. The
  // runner's collider has a radius of 0.45, so on a track of 30 it touches the area when its
  // centre is near 29.55.
  meta->transform().localPosition = {0.0f, t.trackLength + 1.0f};
  auto* area = meta->AddComponent<engine::BoxCollider2D>(Vec2{t.laneSpacing + laneWidth, 2.0f});
  // A trigger reports the contact without blocking the body, so the runner coasts on over the
  // line.
  area->isTrigger = true;
}

// The effect is a child of the runner and so moves back with it. Both fault routines, the one of
// the step buttons and the one of the CPU, switch it on at the start and off at the end through
// goPartFail.
GameObject* BuildFaultEffect(engine::Engine& e, GameObject& runner) {
  GameObject* fail = e.CreateObject("PartFail", &runner);
  auto* burst = fail->AddComponent<engine::ParticleBurst>();
  burst->sortingOrder = 12;
  burst->settings.burstCount = 22;
  burst->settings.lifetime = {0.35f, 0.8f};
  burst->settings.speed = {1.2f, 3.2f};
  burst->settings.startSize = 0.28f;
  burst->settings.endSize = 0.05f;
  burst->settings.shape = engine::ParticleShape::kStar;
  burst->settings.palette = {style::kPlayer2, style::kOrange, style::kGold, Color::Hex(0xFFFFFF)};
  burst->settings.drag = 1.5f;

  auto* ring = Shape(e, *fail, "Flash", {}, 11);
  ring->shape = engine::ShapeKind::kRing;
  ring->radius = 0.8f;
  ring->thickness = 0.16f;
  ring->fillColor = Color::Hex(0xFF2A4B);
  auto* animator = fail->AddComponent<engine::Animator>();
  // The ring has faded to nothing when the clip ends, so its jump back to the small size is not
  // seen. Four pulses of 0.25 s fill the 1.0 s of a fault.
  animator->AddState("Pulse",
                     AnimClip::Make(0.25f)
                         .Scale("Flash", {{0.0f, {0.7f, 0.7f}}, {0.25f, {1.5f, 1.5f}}})
                         .Alpha("Flash", {{0.0f, 1.0f}, {0.25f, 0.0f}}),
                     {.loop = true});
  // Hidden until the first fault; left active, it would show from the start of the race.
  fail->SetActive(false);
  return fail;
}

// Body and collider sit on the root and the pictures on a child, so the tilt and scale of the
// clips change neither the collider nor the position the camera follows. The component returned
// here only reacts: its pushes come from the step buttons or the CPU.
Ctrl_CorredorGreenRedLight* BuildRunner(engine::Engine& e, const RedLightTunables& t, int player) {
  const float x = (player == 1 ? -0.5f : 0.5f) * t.laneSpacing;
  GameObject* go = e.CreateObject("Corredor" + std::to_string(player));
  go->transform().localPosition = {x, 0.0f};
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->mass = t.runnerMass;
  body->linearDrag = t.runnerDrag;
  // Forward is world +y, so gravity would drag the runners back along the track.
  body->gravityScale = 0.0f;
  // A contact could otherwise turn the body, and the figure with it.
  body->freezeRotation = true;
  go->AddComponent<engine::CircleCollider2D>(0.45f);

  // The figure: two poses of the stride, swapped by the running clip.
  GameObject* figure = e.CreateObject("Char", go);
  const engine::Sprite art =
      e.renderer().sprites().Load(player == 1 ? "runner_blue" : "runner_red");
  // Both poses use the same picture, the second one mirrored, so a single drawing gives both
  // halves of the stride.
  for (int pose = 0; pose < 2; ++pose) {
    GameObject* stride = e.CreateObject(pose == 0 ? "PasoA" : "PasoB", figure);
    auto* sprite = stride->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = art;
    sprite->size = {1.35f, 1.35f};
    sprite->flipX = pose == 1;
    sprite->sortingOrder = 10;
  }
  auto* animator = figure->AddComponent<engine::Animator>();
  // Idle sets the pose and the rotation as well as the breathing scale, because Run can be left in
  // the middle of a stride, with the other pose showing and the figure tilted.
  animator->AddState(
      "Idle",
      AnimClip::Make(1.2f)
          .Active("PasoA", {{0.0f, true}})
          .Active("PasoB", {{0.0f, false}})
          .Rotation("", {{0.0f, 0.0f}})
          .Scale("", {{0.0f, {1.0f, 1.0f}}, {0.6f, {1.03f, 1.03f}}, {1.2f, {1.0f, 1.0f}}}),
      {.loop = true});
  // Each pose is held for half of the clip while the figure rocks between -6 and 6 degrees; first
  // and last angle are equal, so the loop has no jump.
  animator->AddState("Run",
                     AnimClip::Make(0.5f)
                         .Active("PasoA", {{0.0f, true}, {0.25f, false}})
                         .Active("PasoB", {{0.0f, false}, {0.25f, true}})
                         .Rotation("", {{0.0f, -6.0f}, {0.25f, 6.0f}, {0.5f, -6.0f}})
                         .Scale("", {{0.0f, {1.0f, 1.0f}}}),
                     {.loop = true, .speed = 3.0f, .speedParameter = "velocidad"});
  // velocidad is the speed times 0.2, so the limit of 0.04 stands for 0.2 units per second. At
  // exactly 0.04 neither transition applies and the current state stays.
  animator->AddTransition("Idle", "Run",
                          {.conditions = {engine::Condition::Greater("velocidad", 0.04f)}});
  animator->AddTransition("Run", "Idle",
                          {.conditions = {engine::Condition::Less("velocidad", 0.04f)}});

  // Alone against the CPU the view fills the screen: the runner sits lower, above the buttons,
  // with more of the track ahead in sight.
  const float ahead = match_kit::TwoPlayers() ? t.cameraAhead : t.cameraAhead + t.cameraSize * 0.6f;
  // The runner's Start measures its camera offset from this placement and keeps it for the whole
  // race, so the value of ahead decides how much track stays in sight.
  engine::Camera* camera = match_kit::BuildPlayerCamera(
      e, player,
      {.orthographicSize = t.cameraSize, .background = kGrass, .position = {0.0f, ahead}});

  auto* runner = go->AddComponent<Ctrl_CorredorGreenRedLight>();
  runner->goChar = figure;
  runner->cameraPlayer = camera;
  runner->body = body;
  runner->iJugador = player;
  runner->goPartFail = BuildFaultEffect(e, *go);
  return runner;
}

// ---- light ------------------------------------------------------------------------------------

// Between the pause button and the step buttons in player 1's half; the far copy then clears the
// scoreboard in player 2's half.
constexpr Vec2 kLightAnchor{150.0f / 1080.0f, 1225.0f / 1920.0f};
constexpr Vec2 kLightSize{104.0f, 208.0f};
/// The light with its word beneath: short enough to fit between the pause button and the step
/// buttons, and for the far copy to keep clear of the scoreboard.
constexpr Vec2 kLampSize{220.0f, 270.0f};

/// One copy of a lamp state for each half: the picture and, when `code` is set, its word.
GameObject* LampState(engine::Engine& e, GameObject& parent, const std::string& name,
                      const engine::Sprite& art, const char* code, Color wordColor) {
  GameObject* state = engine::CreateUIObject(e, name, parent);
  const int copies = match_kit::TwoPlayers() ? 2 : 1;
  for (int side = 0; side < copies; ++side) {
    const Vec2 anchor = side == 0 ? kLightAnchor : Far(kLightAnchor);
    GameObject* holder = engine::CreateUIObject(e, side == 0 ? "Cerca" : "Lejos", *state,
                                                style::Centered(anchor, {}, kLampSize));
    if (side == 1) holder->transform().localRotation = 180.0f;
    engine::CreateImage(e, "Luz", *holder,
                        {.rect = RectSettings::At({0.5f, 0.0f}, {}, kLightSize),
                         .sprite = art,
                         .preserveAspect = true,
                         .aspectRatio = 0.5f,
                         .raycastTarget = false});
    if (code) {
      engine::Text* word = style::CodeLabel(e, *holder, "Palabra",
                                            RectSettings::At({0.5f, 1.0f}, {}, {280.0f, 62.0f}),
                                            code, 52.0f, wordColor);
      word->style.outline = style::kInk;
      word->style.outlineWidth = 8.0f;
      word->style.minSize = 32.0f;
    }
  }
  return state;
}

Ctrl_LuzGreenRedLight* BuildLight(engine::Engine& e, GameObject& canvas,
                                  const RedLightTunables& t) {
  GameObject* go = engine::CreateUIObject(e, "Semaforo", canvas);
  LampState(e, *go, "Apagado", UnlitLightSprite(e), nullptr, style::kInk);
  GameObject* verde = LampState(e, *go, "Verde", e.renderer().sprites().Load("traffic_light_green"),
                                text_codes::kGameRedLightRun, Color::Hex(0x3DDC84));
  GameObject* rojo = LampState(e, *go, "Rojo", e.renderer().sprites().Load("traffic_light_red"),
                               text_codes::kGameRedLightFreeze, style::kPlayer2);
  rojo->SetActive(false);
  auto* luz = go->AddComponent<Ctrl_LuzGreenRedLight>();
  luz->goVerde = verde;
  luz->goRojo = rojo;
  luz->tunables = &t;
  return luz;
}

// ---- buttons ----------------------------------------------------------------------------------

struct KeyHint {
  // Labels for the player's own left and right, in the order of the button indices.
  const char* left;
  const char* right;
};

Ctrl_CorrerGreenRedLight* BuildStepButtons(engine::Engine& e, GameObject& canvas, int player,
                                           Ctrl_CorredorGreenRedLight* runner, bool showHints) {
  const Vec2 halfAnchor{0.5f, player == 1 ? 0.75f : 0.25f};
  GameObject* pair = engine::CreateUIObject(e, "Pasos" + std::to_string(player), canvas,
                                            style::Centered(halfAnchor, {}, {1080.0f, 960.0f}));
  if (player == 2) pair->transform().localRotation = 180.0f;
  auto* correr = pair->AddComponent<Ctrl_CorrerGreenRedLight>();
  correr->corredor = runner;
  correr->iJugador = player;
  const Color color = player == 1 ? style::kPlayer1 : style::kPlayer2;
  const engine::Sprite frame = e.renderer().sprites().FromSvg("redlight_frame", FrameSvg());
  const KeyHint hint = player == 1 ? KeyHint{"A", "D"} : KeyHint{"\xE2\x86\x90", "\xE2\x86\x92"};

  for (int side = 0; side < 2; ++side) {
    const bool right = side == 1;
    const std::string id = "redlight.p" + std::to_string(player) + (right ? ".right" : ".left");
    engine::Button* button = engine::CreateButton(
        e, right ? "Derecha" : "Izquierda", *pair,
        {.id = id,
         .rect =
             RectSettings::At({right ? 1.0f : 0.0f, 1.0f},
                              {right ? -36.0f : 36.0f, -style::kControlReserve}, {480.0f, 240.0f}),
         .color = color,
         .cornerRadius = 60.0f,
         .onClick = [correr] { correr->ClickPaso(); }});
    GameObject& go = button->gameObject();
    go.AddComponent<engine::CanvasGroup>();
    engine::CreateImage(e, "Huella", go,
                        {.rect = RectSettings::At({0.5f, 0.5f}, {}, {200.0f, 200.0f}),
                         .sprite = e.renderer().sprites().FromSvg(
                             right ? "redlight_foot_r" : "redlight_foot_l", FootSvg(!right)),
                         .preserveAspect = true,
                         .aspectRatio = 1.0f,
                         .raycastTarget = false});
    engine::CreateImage(
        e, "Marco", go,
        {.rect = RectSettings::Stretch(-14.0f), .sprite = frame, .raycastTarget = false});
    match_kit::KeyChip(
        e, go,
        RectSettings::At({right ? 1.0f : 0.0f, 0.0f}, {right ? -20.0f : 20.0f, 20.0f},
                         {96.0f, 96.0f}),
        right ? hint.right : hint.left, showHints,
        match_kit::PadGlyph{right ? engine::PadButton::kB : engine::PadButton::kX, player});
    correr->lBotones.push_back(&go);
  }
  // A pad steps with the face buttons on either side (X left, B right), the d-pad or the
  // shoulders, each on the player's own left and right.
  correr->leftPad = match_kit::PadButtonsFor(
      player,
      {engine::PadButton::kX, engine::PadButton::kDpadLeft, engine::PadButton::kLeftShoulder});
  correr->rightPad = match_kit::PadButtonsFor(
      player,
      {engine::PadButton::kB, engine::PadButton::kDpadRight, engine::PadButton::kRightShoulder});
  if (player == 1) {
    correr->leftKeys = {engine::Key::kA};
    correr->rightKeys = {engine::Key::kD};
  } else {
    // Player 2's half is turned, so their right button sits on the screen's left: on a shared
    // keyboard each arrow taps the button on its own side of the screen.
    correr->leftKeys = {engine::Key::kRight};
    correr->rightKeys = {engine::Key::kLeft};
  }
  return correr;
}

// ---- progress ---------------------------------------------------------------------------------

/// Moves a blue and a red marker along a short bar in each half, so a player can see how far the
/// other runner is even when it is out of view.
class RaceProgress : public engine::Component {
 public:
  // Index 0 is player 1. Update reads both entries without a check, so they have to be set before
  // the first frame with markers.
  std::vector<Ctrl_CorredorGreenRedLight*> runners;
  /// The markers of each half: index = half * 2 + runner.
  std::vector<GameObject*> markers;
  // Update divides by this, so it must stay above zero.
  float trackLength = 1.0f;
  float barLength = 1.0f;

  void Update() override {
    for (size_t m = 0; m < markers.size(); ++m) {
      // Markers 2 and 3 belong to half 1; 2 % 2 = 0 and 3 % 2 = 1 give their runners, so the half
      // does not matter here.
      const Ctrl_CorredorGreenRedLight* runner = runners[m % 2];
      // A runner pushed back at the start has a negative y and one coasting past the line goes
      // beyond the length; the clamp keeps the marker on the bar in both cases.
      const float progress = std::clamp(runner->transform().position().y / trackLength, 0.0f, 1.0f);
      // Negative y is upward. At y = 15 on a track of 30 the progress is 0.5, and with a bar of
      // 280 the marker sits 140 above its start.
      markers[m]->transform().localPosition = {0.0f, -progress * barLength};
    }
  }
};

void BuildProgress(engine::Engine& e, GameObject& canvas, const RedLightTunables& t,
                   const std::vector<Ctrl_CorredorGreenRedLight*>& runners) {
  // Between the middle of the screen and the step buttons, clear of both.
  constexpr Vec2 kAnchor{1040.0f / 1080.0f, 1222.0f / 1920.0f};
  constexpr float kBar = 200.0f;
  GameObject* root = engine::CreateUIObject(e, "Progreso", canvas);
  auto* progress = root->AddComponent<RaceProgress>();
  progress->runners = runners;
  progress->trackLength = t.trackLength;
  progress->barLength = kBar;
  const int halves = match_kit::TwoPlayers() ? 2 : 1;
  for (int half = 0; half < halves; ++half) {
    GameObject* bar = engine::CreateUIObject(
        e, half == 0 ? "Cerca" : "Lejos", *root,
        style::Centered(half == 0 ? kAnchor : Far(kAnchor), {}, {60.0f, kBar + 60.0f}));
    if (half == 1) bar->transform().localRotation = 180.0f;
    engine::CreateImage(e, "Barra", *bar,
                        {.rect = RectSettings::At({0.5f, 0.5f}, {}, {16.0f, kBar}),
                         .color = style::kInk.WithAlpha(0.5f),
                         .cornerRadius = 8.0f,
                         .raycastTarget = false});
    engine::CreateImage(e, "Meta", *bar,
                        {.rect = RectSettings::At({0.5f, 0.0f}, {0.0f, 22.0f}, {52.0f, 16.0f}),
                         .color = style::kInk,
                         .cornerRadius = 4.0f,
                         .raycastTarget = false});
    for (int r = 0; r < 2; ++r) {
      GameObject* marker = engine::CreateUIObject(
          e, r == 0 ? "Azul" : "Rojo", *bar,
          RectSettings::At({0.5f, 1.0f}, {r == 0 ? -9.0f : 9.0f, -30.0f}, {34.0f, 34.0f}));
      engine::CreateImage(e, "Punto", *marker,
                          {.rect = RectSettings::At({0.5f, 0.5f}, {}, {34.0f, 34.0f}),
                           .color = r == 0 ? style::kPlayer1 : style::kPlayer2,
                           .cornerRadius = 17.0f,
                           .raycastTarget = false});
      progress->markers.push_back(marker);
    }
  }
}

// ---- build ------------------------------------------------------------------------------------

void BuildRedLightGreenLight(engine::Engine& e, const MatchSetup& setup) {
  // The controller comes first so that it is the scene's Instance before anything else starts.
  auto* game =
      match_kit::CreateController<Ctrl_GameGreenRedLight>(e, Game::game::GreenRedLight, setup);
  game->tunables = LoadRedLightTunables(e);
  game->sounds = RedLightSounds::Get();
  const RedLightTunables& t = game->tunables;

  BuildTrack(e, t);
  Ctrl_CorredorGreenRedLight* runner1 = BuildRunner(e, t, 1);
  Ctrl_CorredorGreenRedLight* runner2 = BuildRunner(e, t, 2);
  game->lCorredores = {runner1, runner2};

  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "RedLightCanvas", .sortingOrder = 5});
  GameObject& root = canvas->gameObject();
  // A thin line between the halves (one view alone has no halves).
  if (!setup.vsCPU)
    engine::CreateImage(e, "Division", root,
                        {.rect = RectSettings::At({0.5f, 0.5f}, {}, {1080.0f, 10.0f}),
                         .color = style::kInk,
                         .raycastTarget = false});
  game->luz = BuildLight(e, root, t);
  BuildProgress(e, root, t, game->lCorredores);
  const bool hints = match_kit::ShowKeyHints(e, t.keyHints);
  game->lBotonesCorrer = {BuildStepButtons(e, root, 1, runner1, hints),
                          BuildStepButtons(e, root, 2, runner2, hints)};

  // The CPU waits, disabled, on runner 2 until a match against it enables it.
  auto* ia = runner2->gameObject().AddComponent<Ctrl_IAGreenRedLight>();
  ia->luz = game->luz;
  ia->corredor = runner2;
  ia->SetEnabled(false);

  // The far player's light stands right above the scoreboard: names go beside it.
  match_kit::FinishMatchScene(
      e, *game,
      {.ui = {.nameTagsBeside = true},
       .ids = {"redlight.p1.left", "redlight.p1.right", "redlight.p2.left", "redlight.p2.right"}});
}

// Constructed when the program starts, before any scene runs. It ties the game's id to its builder
// and its sound cues, which is why nothing here calls the builder directly.
match_kit::MatchSceneRegistrar reg(Game::game::GreenRedLight, &BuildRedLightGreenLight,
                                   &RedLightSounds::Cues);

}  // namespace

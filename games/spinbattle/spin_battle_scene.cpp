// The scene "SpinBattle". Sections:
//   arena    the grass, the round floor with its raised rim, the "terreno" area and the centre
//   tops     each top: body, picture, trail, shadow, the leave and return animations, effects
//   sticks   one thumb stick per player, in their own half, with key chips
//   build    the controller and the wiring
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_burst.h"
#include "engine/anim/trail_renderer.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/spinbattle/ctrl_game_spin_battle.h"
#include "games/spinbattle/ctrl_peonza.h"
#include "games/spinbattle/spin_battle_art.h"
#include "games/spinbattle/spin_battle_sounds.h"
#include "games/spinbattle/spin_battle_tunables.h"
#include "session/match_kit.h"
#include "session/scene_art.h"
#include "session/ui_style.h"

namespace {

using spin_battle_art::TopSprite;

using match_kit::Hash01;
using match_kit::Shape;

using engine::AnimClip;
using engine::Color;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;

using style::kGrass;
using style::kGrassDark;
constexpr Color kFloor = Color::Hex(0xF3E6D3);
constexpr Color kFloorLine = Color::Hex(0xE0CBAE);
constexpr Color kRim = Color::Hex(0xC08552);
constexpr Color kRimLight = Color::Hex(0xD9A273);
// Width of the wooden rim outside the floor, world units.
constexpr float kRimWidth = 0.3f;

// ---- arena ------------------------------------------------------------------------------------

engine::ShapeRenderer* Ring(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 at,
                            float radius, float thickness, Color color, int order) {
  auto* ring = Shape(e, parent, name, at, order);
  ring->shape = engine::ShapeKind::kRing;
  ring->radius = radius;
  ring->thickness = thickness;
  ring->fillColor = color;
  return ring;
}

/// Builds the arena and returns its centre object (goCentro).
GameObject* BuildArena(engine::Engine& e, const SpinBattleTunables& t) {
  GameObject* arena = e.CreateObject("Arena");
  const float r = t.arenaRadius;

  // Tufts of darker grass around the arena, none under it.
  for (int i = 0; i < 90; ++i) {
    const Vec2 at{(Hash01(i) - 0.5f) * 2.0f * t.cameraSize * (1080.0f / 1920.0f),
                  (Hash01(i + 500) - 0.5f) * 2.0f * t.cameraSize};
    if (at.Length() < r + 0.9f) continue;
    auto* tuft = Shape(e, arena, "Mata", at, -30);
    tuft->radius = 0.12f + Hash01(i + 900) * 0.22f;
    tuft->fillColor = kGrassDark;
    if (i % 7 == 0) {
      auto* flower = Shape(e, arena, "Flor", at + Vec2{0.1f, 0.08f}, -29);
      flower->radius = 0.08f;
      flower->fillColor = i % 2 == 0 ? style::kGold : Color::Hex(0xFFFFFF);
    }
  }

  // A raised wooden rim: the floor ends where the wood starts, so the edge reads at a glance.
  auto* shadow = Shape(e, arena, "Sombra", {0.1f, -0.18f}, -28);
  shadow->radius = r + kRimWidth + 0.06f;
  shadow->fillColor = style::kInk.WithAlpha(0.22f);
  auto* rim = Shape(e, arena, "Borde", {}, -27);
  rim->radius = r + kRimWidth;
  rim->fillColor = kRim;
  rim->outlineColor = style::kInk;
  rim->outlineWidth = 0.1f;
  Ring(e, arena, "BordeBrillo", {}, r + kRimWidth * 0.55f, 0.06f, kRimLight, -26);
  auto* floor = Shape(e, arena, "Suelo", {}, -25);
  floor->radius = r;
  floor->fillColor = kFloor;
  floor->outlineColor = style::kInk;
  floor->outlineWidth = 0.07f;
  // A warning band just inside the edge and the usual rings of a spinning-top bowl.
  Ring(e, arena, "Aviso", {}, r - 0.32f, 0.09f, style::kOrange.WithAlpha(0.55f), -24);
  Ring(e, arena, "Anillo", {}, r * 0.55f, 0.1f, kFloorLine, -24);
  Ring(e, arena, "AnilloCentro", {}, 0.7f, 0.08f, kFloorLine, -24);

  // Each top's starting spot, in its player's colour.
  for (int player = 1; player <= 2; ++player) {
    const Vec2 at{0.0f, player == 1 ? -t.startDistance : t.startDistance};
    Ring(e, arena, "Salida" + std::to_string(player), at, t.topRadius + 0.12f, 0.07f,
         match_kit::PlayerColor(player).WithAlpha(0.6f), -23);
  }

  // The area a top must stay in: a top has left once it no longer touches this circle, i.e.
  // once its centre is past the floor's edge.
  GameObject* terreno = e.CreateObject("Terreno", arena);
  terreno->tag = "terreno";
  auto* area = terreno->AddComponent<engine::CircleCollider2D>(std::max(0.05f, r - t.topRadius));
  area->isTrigger = true;

  GameObject* centro = e.CreateObject("Centro", arena);
  auto* dot = centro->AddComponent<engine::ShapeRenderer>();
  dot->radius = 0.13f;
  dot->fillColor = style::kInk.WithAlpha(0.35f);
  dot->sortingOrder = -23;
  return centro;
}

// ---- tops -------------------------------------------------------------------------------------

/// Keeps a top's shadow under it without turning with it, sized and faded with the picture.
class TopShadow : public engine::Component {
 public:
  const GameObject* top = nullptr;
  const GameObject* img = nullptr;
  engine::ShapeRenderer* shape = nullptr;
  Vec2 offset{0.06f, -0.12f};

  void LateUpdate() override {
    if (!top || !img || !shape) return;
    transform().localPosition = top->transform().position() + offset;
    transform().localScale = img->transform().localScale;
    shape->opacity = img->activeInHierarchy() ? 1.0f : 0.0f;
  }
};

/// A burst of particles with a ring that widens and fades, played each time it is shown.
GameObject* BuildEffect(engine::Engine& e, GameObject* parent, const std::string& name,
                        const engine::ParticleSettings& particles, Color ringColor, float ringFrom,
                        float ringTo, float seconds) {
  GameObject* go = e.CreateObject(name, parent);
  auto* burst = go->AddComponent<engine::ParticleBurst>(particles);
  burst->sortingOrder = 14;
  auto* ring = Ring(e, go, "Onda", {}, 1.0f, 0.16f, ringColor, 13);
  ring->transform().localScale = {ringFrom, ringFrom};
  auto* animator = go->AddComponent<engine::Animator>();
  animator->AddState("Onda",
                     AnimClip::Make(seconds)
                         .Scale("Onda", {{0.0f, {ringFrom, ringFrom}}, {seconds, {ringTo, ringTo}}},
                                engine::Ease::kOut)
                         .Alpha("Onda", {{0.0f, 1.0f}, {seconds, 0.0f}}));
  go->SetActive(false);
  return go;
}

GameObject* BuildImpactEffect(engine::Engine& e, int index) {
  return BuildEffect(e, nullptr, "PartChoque" + std::to_string(index),
                     {.burstCount = 14,
                      .lifetime = {0.18f, 0.42f},
                      .speed = {2.5f, 5.5f},
                      .startSize = 0.2f,
                      .endSize = 0.02f,
                      .palette = {Color::Hex(0xFFFFFF), style::kGold, style::kOrange},
                      .drag = 3.0f,
                      .shape = engine::ParticleShape::kStar},
                     Color::Hex(0xFFFFFF), 0.25f, 0.9f, 0.22f);
}

Ctrl_Peonza* BuildTop(engine::Engine& e, const SpinBattleTunables& t, int player,
                      GameObject* centro) {
  const Color color = match_kit::PlayerColor(player);
  GameObject* go = e.CreateObject("Peonza" + std::to_string(player));
  go->transform().localPosition = {0.0f, player == 1 ? -t.startDistance : t.startDistance};
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->mass = t.topMass;
  body->linearDrag = t.topDrag;
  body->angularDrag = 0.0f;
  body->gravityScale = 0.0f;
  auto* collider = go->AddComponent<engine::CircleCollider2D>(t.topRadius);
  collider->bounciness = t.topBounciness;
  collider->friction = t.topFriction;

  GameObject* img = e.CreateObject("Img", go);
  auto* sprite = img->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = TopSprite(e, player);
  sprite->size = Vec2{1.0f, 1.0f} * (t.topRadius * 2.27f);
  sprite->sortingOrder = 10;
  // A short ribbon behind a moving top shows where it is heading and how hard it was hit.
  GameObject* trail = e.CreateObject("Estela", img);
  trail
      ->AddComponent<engine::TrailRenderer>(
          engine::TrailSettings{.time = 0.3f,
                                .minVertexDistance = 0.04f,
                                .startWidth = t.topRadius * 1.2f,
                                .endWidth = 0.0f,
                                .startColor = color.WithAlpha(0.45f),
                                .endColor = color.WithAlpha(0.0f),
                                .maxPoints = 64})
      ->sortingOrder = 6;

  GameObject* shadowGo = e.CreateObject("Sombra" + std::to_string(player));
  auto* shadowShape = shadowGo->AddComponent<engine::ShapeRenderer>();
  shadowShape->radius = t.topRadius * 1.02f;
  shadowShape->fillColor = style::kInk.WithAlpha(0.25f);
  shadowShape->sortingOrder = 5;
  auto* shadow = shadowGo->AddComponent<TopShadow>();
  shadow->top = go;
  shadow->img = img;
  shadow->shape = shadowShape;

  // "salir": the top tips over the edge, shrinking and fading as it drops. "reiniciar": while
  // hidden it waits small, then pops back in at its start.
  auto* animator = go->AddComponent<engine::Animator>();
  animator->AddState(
      "Girando",
      AnimClip::Make(0.1f).Scale("Img", {{0.0f, {1.0f, 1.0f}}}).Alpha("Img", {{0.0f, 1.0f}}));
  animator->AddState(
      "Salir", AnimClip::Make(0.6f)
                   .Scale("Img", {{0.0f, {1.0f, 1.0f}}, {0.6f, {0.45f, 0.45f}}}, engine::Ease::kIn)
                   .Alpha("Img", {{0.0f, 1.0f}, {0.6f, 0.55f}}));
  animator->AddState("Reiniciar", AnimClip::Make(0.8f)
                                      .Scale("Img", {{0.0f, {0.2f, 0.2f}},
                                                     {0.5f, {0.2f, 0.2f}},
                                                     {0.65f, {1.15f, 1.15f}},
                                                     {0.8f, {1.0f, 1.0f}}})
                                      .Alpha("Img", {{0.0f, 1.0f}}));
  animator->AddAnyStateTransition("Salir", {.conditions = {engine::Condition::Trigger("salir")}});
  animator->AddAnyStateTransition("Reiniciar",
                                  {.conditions = {engine::Condition::Trigger("reiniciar")}});
  animator->AddTransition("Reiniciar", "Girando", {.hasExitTime = true});

  auto* top = go->AddComponent<Ctrl_Peonza>();
  top->img = img;
  top->iJugador = player;
  top->goCentro = centro;
  top->tunables = &t;
  top->goPartChoque = BuildImpactEffect(e, player);
  top->goPartDesaparecer = BuildEffect(e, go, "PartDesaparecer",
                                       {.burstCount = 32,
                                        .lifetime = {0.45f, 0.8f},
                                        .speed = {1.5f, 4.0f},
                                        .emitRadius = t.topRadius * 0.5f,
                                        .startSize = 0.42f,
                                        .endSize = 0.04f,
                                        .palette = {color, Color::Hex(0xFFFFFF), style::kGold},
                                        .drag = 2.0f,
                                        .shape = engine::ParticleShape::kStar},
                                       color, 0.4f, 2.4f, 0.5f);
  return top;
}

// ---- sticks -----------------------------------------------------------------------------------

// Centre of player 1's stick, canvas units: between the arena and the banner space at the bottom.
// Player 2's copy mirrors it through the screen's centre.
Vec2 StickAnchor(const SpinBattleTunables& t) {
  const float arenaBottom = 960.0f + (t.arenaRadius + kRimWidth) * (960.0f / t.cameraSize);
  const float free = 1920.0f - style::kControlReserve;
  return {0.5f, std::min((arenaBottom + free) * 0.5f, free - t.stickSize * 0.5f) / 1920.0f};
}

Ctrl_JoyStick* BuildStick(engine::Engine& e, GameObject& canvas, const SpinBattleTunables& t,
                          int player, bool hints) {
  const bool two = match_kit::TwoPlayers();
  const Vec2 anchor = player == 1 ? StickAnchor(t) : match_kit::Far(StickAnchor(t));
  GameObject* holder = engine::CreateUIObject(e, "Mando" + std::to_string(player), canvas,
                                              style::Centered(anchor, {}, {1080.0f, t.stickSize}));
  if (player == 2) holder->transform().localRotation = 180.0f;

  JoystickSettings settings{.id = "spin.p" + std::to_string(player) + ".stick",
                            .rect = style::Centered({0.5f, 0.5f}, {}, {t.stickSize, t.stickSize}),
                            .color = match_kit::PlayerColor(player),
                            .movMax = t.stickTravel};
  // Keys follow the screen, as on a shared keyboard both people look at it from one side: the up
  // arrow sends the red top up the screen, although its stick is turned towards player 2.
  if (player == 1) {
    settings.keys = kJoystickKeysP1;
    if (!two) settings.extraKeys = kJoystickKeysP2;
  } else {
    settings.keys = {engine::Key::kDown, engine::Key::kUp, engine::Key::kRight, engine::Key::kLeft};
  }
  // A pad steers in its player's own view, as the stick is turned towards them.
  settings.pads = match_kit::PadsFor(player);
  Ctrl_JoyStick* stick = BuildJoystick(e, *holder, settings);

  // Key chips beside the stick, towards the middle of the screen's long side.
  const float x = t.stickSize * 0.5f + 150.0f;
  const std::string arrows = "\xE2\x86\x90\xE2\x86\x91\xE2\x86\x93\xE2\x86\x92";
  const std::string label = player == 1 ? "WASD" : arrows;
  // Against the CPU its stick takes no keys, and the arrows are player 1's.
  if (player == 1 || two)
    match_kit::KeyChip(e, *holder,
                       style::Centered({0.5f, 0.5f}, {x, two ? 0.0f : -55.0f}, {190.0f, 90.0f}),
                       label, hints, match_kit::PadGlyph{engine::PadButton::kLeftStick, player});
  if (player == 1 && !two)
    match_kit::KeyChip(e, *holder, style::Centered({0.5f, 0.5f}, {x, 55.0f}, {190.0f, 90.0f}),
                       arrows, hints, match_kit::PadGlyph{engine::PadButton::kDpadUp, player});
  return stick;
}

// ---- build ------------------------------------------------------------------------------------

void BuildSpinBattle(engine::Engine& e, const MatchSetup& setup) {
  // The controller comes first so that its Start (and the match's) runs before the tops'.
  auto* game = match_kit::CreateController<Ctrl_GameSpinBattle>(e, Game::game::SpinBattle, setup);
  game->tunables = LoadSpinBattleTunables(e);
  game->sounds = SpinBattleSounds::Get();
  const SpinBattleTunables& t = game->tunables;

  // Both players look at the one arena from above: a single view, not turned, for either mode.
  GameObject* cameraGo = e.CreateObject("CamaraArena");
  cameraGo->transform().localZ = -10.0f;
  auto* camera = cameraGo->AddComponent<engine::Camera>();
  camera->orthographicSize = t.cameraSize;
  camera->backgroundColor = kGrass;

  GameObject* centro = BuildArena(e, t);
  Ctrl_Peonza* top1 = BuildTop(e, t, 1, centro);
  Ctrl_Peonza* top2 = BuildTop(e, t, 2, centro);
  game->lPeonzas = {top1, top2};
  top2->cpuControlled = setup.vsCPU;

  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "SpinBattleCanvas", .sortingOrder = 5});
  const bool hints = match_kit::ShowKeyHints(e, t.keyHints);
  game->lJoysticks = {BuildStick(e, canvas->gameObject(), t, 1, hints),
                      BuildStick(e, canvas->gameObject(), t, 2, hints)};
  top1->joystick = game->lJoysticks[0];
  top2->joystick = game->lJoysticks[1];

  match_kit::FinishMatchScene(e, *game, {.ids = {"spin.p1.stick", "spin.p2.stick"}});
}

match_kit::MatchSceneRegistrar reg(Game::game::SpinBattle, &BuildSpinBattle,
                                   &SpinBattleSounds::Cues);

}  // namespace

// The scene "JumpRope". One camera shows the whole playground; player 2's side of the world and
// of the UI is turned 180° so that their lanes run towards them. Sections:
//   world     one player's side: four lanes with their buttons and effects, the character
//   hud       streak, multiplier and the judgement of every tap, per player
//   buttons   each player's four lane buttons with their keyboard hints
//   build     the controller and the wiring
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_burst.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "games/jumprope/ctrl_carril_jump_rope.h"
#include "games/jumprope/ctrl_game_jump_rope.h"
#include "games/jumprope/ctrl_salto_jump_rope.h"
#include "games/jumprope/jump_rope_art.h"
#include "games/jumprope/jump_rope_sounds.h"
#include "games/jumprope/jump_rope_tunables.h"
#include "games/jumprope/lane_button.h"
#include "localisation/text_codes.h"
#include "session/match_input.h"
#include "session/match_kit.h"
#include "session/scene_art.h"
#include "session/ui_style.h"

namespace {

using jump_rope_art::FrameSvg;
using jump_rope_art::JumpSvg;
using jump_rope_art::KidSvg;
using jump_rope_art::RopeSvg;

using match_kit::Shape;

using engine::AnimClip;
using engine::Color;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;

constexpr Color kGround = Color::Hex(0xF3E6CF);
constexpr Color kChalk = Color::Hex(0xFFFDF7);
constexpr Color kMissRed = Color::Hex(0xFF2A4B);

/// Half the height of the world the camera shows: 38 units over the 1920-unit canvas, so one
/// world unit is about 50 canvas units and the screen about 21 units wide. That keeps the lane
/// buttons, whose bottom edge lies 12.5 units below the centre, clear of the banner.
constexpr float kCameraSize = 19.0f;
constexpr float kUnit = 1920.0f / (2.0f * kCameraSize);
/// Half the width of the world the screen shows.
constexpr float kHalfWidth = 540.0f / kUnit;
/// Left edge of lane 1 and the column of the character, world units (player 1's side).
constexpr float kLanesLeft = -kHalfWidth + 0.3f;
constexpr float kLaneTop = -2.3f;
constexpr float kCharacterFeet = -13.4f;

/// Geometry shared by the world and the UI, from the tunables.
struct Layout {
  float laneWidth;
  float laneSpacing;
  float spawnY;
  float buttonY;
  float buttonHeight;
  float characterX;

  explicit Layout(const JumpRopeTunables& t)
      : laneWidth(std::min(t.laneWidth, t.laneSpacing - 0.1f)),
        laneSpacing(t.laneSpacing),
        spawnY(t.spawnY),
        buttonY(t.buttonY),
        buttonHeight(t.buttonHeight),
        characterX(0.5f * (LaneX(4) + laneWidth * 0.5f + kHalfWidth - 0.1f)) {}

  /// Centre of lane `calle` (1 to 4) on player 1's side, world x.
  float LaneX(int calle) const {
    return kLanesLeft + laneWidth * 0.5f + static_cast<float>(calle - 1) * laneSpacing;
  }
  /// A world point of player 1's side in the coordinates of that player's UI half (1080 × 960,
  /// y down from the screen's centre line).
  static Vec2 ToHalf(Vec2 world) { return {540.0f + world.x * kUnit, -world.y * kUnit}; }
};

// ---- world ------------------------------------------------------------------------------------

engine::ShapeRenderer* Box(engine::Engine& e, GameObject& parent, const std::string& name, Vec2 at,
                           Vec2 size, Color fill, int order, float corner = 0.0f) {
  auto* shape = Shape(e, parent, name, at, order);
  shape->shape =
      corner > 0.0f ? engine::ShapeKind::kRoundedRectangle : engine::ShapeKind::kRectangle;
  shape->size = size;
  shape->cornerRadius = corner;
  shape->fillColor = fill;
  return shape;
}

engine::ShapeRenderer* Ring(engine::Engine& e, GameObject& parent, const std::string& name,
                            float radius, float thickness, Color color, int order) {
  auto* ring = Shape(e, parent, name, {}, order);
  ring->shape = engine::ShapeKind::kRing;
  ring->radius = radius;
  ring->thickness = thickness;
  ring->fillColor = color;
  return ring;
}

/// One effect object at a button: a burst of particles and a shape that pops and fades.
/// `kind` 0 is the miss (a red cross), 1 to 3 a hit worth that many points (more rings and
/// stars, gold for 3).
GameObject* BuildEffect(engine::Engine& e, GameObject& parent, int kind, Color player) {
  static const char* const kNames[4] = {"PartFallo", "PartPunto1", "PartPunto2", "PartPunto3"};
  GameObject* fx = e.CreateObject(kNames[kind], &parent);
  auto* burst = fx->AddComponent<engine::ParticleBurst>();
  burst->sortingOrder = 22;
  burst->settings.drag = 2.0f;
  auto* animator = fx->AddComponent<engine::Animator>();
  AnimClip clip = AnimClip::Make(0.45f);
  if (kind == 0) {
    burst->settings.burstCount = 14;
    burst->settings.lifetime = {0.3f, 0.6f};
    burst->settings.speed = {1.0f, 2.6f};
    burst->settings.startSize = 0.45f;
    burst->settings.endSize = 0.1f;
    burst->settings.shape = engine::ParticleShape::kCircle;
    burst->settings.palette = {style::kGrey, style::kInk, kMissRed};
    GameObject* cross = e.CreateObject("Cruz", fx);
    for (int arm = 0; arm < 2; ++arm) {
      auto* bar =
          Box(e, *cross, arm == 0 ? "Barra1" : "Barra2", {}, {2.2f, 0.5f}, kMissRed, 21, 0.2f);
      bar->outlineColor = style::kInk;
      bar->outlineWidth = 0.1f;
      bar->transform().localRotation = arm == 0 ? 45.0f : -45.0f;
    }
    clip.Scale("Cruz", {{0.0f, {0.5f, 0.5f}}, {0.12f, {1.15f, 1.15f}}, {0.45f, {1.0f, 1.0f}}})
        .Alpha("Cruz/Barra1", {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.45f, 0.0f}})
        .Alpha("Cruz/Barra2", {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.45f, 0.0f}});
  } else {
    const Color color = kind == 3 ? style::kGold : kind == 2 ? kChalk : player;
    burst->settings.burstCount = 6 + kind * 8;
    burst->settings.lifetime = {0.3f, 0.5f + 0.15f * static_cast<float>(kind)};
    burst->settings.speed = {1.5f, 2.0f + 1.6f * static_cast<float>(kind)};
    burst->settings.startSize = 0.25f + 0.1f * static_cast<float>(kind);
    burst->settings.endSize = 0.05f;
    burst->settings.shape =
        kind == 1 ? engine::ParticleShape::kCircle : engine::ParticleShape::kStar;
    burst->settings.palette = kind == 3 ? std::vector<Color>{style::kGold, style::kOrange, kChalk}
                                        : std::vector<Color>{color, player, kChalk};
    for (int r = 0; r < kind; ++r) {
      const std::string name = "Aro" + std::to_string(r + 1);
      Ring(e, *fx, name, 0.9f + 0.35f * static_cast<float>(r),
           0.14f + 0.04f * static_cast<float>(kind), r == 0 ? color : player, 21);
      const float delay = 0.06f * static_cast<float>(r);
      const float grow = 1.3f + 0.25f * static_cast<float>(kind);
      clip.Scale(name, {{0.0f, {0.4f, 0.4f}}, {delay, {0.4f, 0.4f}}, {0.45f, {grow, grow}}})
          .Alpha(name, {{0.0f, 0.0f}, {delay, 1.0f}, {0.45f, 0.0f}});
    }
  }
  animator->AddState("Pop", clip);
  fx->SetActive(false);
  return fx;
}

Ctrl_CarrilJumpRope* BuildLane(engine::Engine& e, GameObject& side, const Layout& l, int player,
                               int calle) {
  const Color color = match_kit::PlayerColor(player);
  GameObject* go = e.CreateObject("Carril" + std::to_string(calle), &side);
  go->transform().localPosition = {l.LaneX(calle), 0.0f};
  const float bottom = l.buttonY - l.buttonHeight * 0.5f - 0.4f;
  auto* ground = Box(e, *go, "Suelo", {0.0f, 0.5f * (kLaneTop + bottom)},
                     {l.laneWidth, kLaneTop - bottom}, kChalk.WithAlpha(0.85f), -8, 0.5f);
  ground->outlineColor = color.WithAlpha(0.55f);
  ground->outlineWidth = 0.1f;
  // Dotted guide down the middle of the lane.
  for (float y = l.spawnY - 1.0f; y > l.buttonY + l.buttonHeight * 0.5f + 0.3f; y -= 0.9f) {
    auto* dot = Shape(e, *go, "Guia", {0.0f, y}, -7);
    dot->radius = 0.09f;
    dot->fillColor = color.WithAlpha(0.35f);
  }

  auto* carril = go->AddComponent<Ctrl_CarrilJumpRope>();
  carril->iJugador = player;
  carril->iCalle = calle;

  GameObject* inicio = e.CreateObject("PosInicio", go);
  inicio->transform().localPosition = {0.0f, l.spawnY};
  carril->goPosInicio = inicio;

  GameObject* plantilla = e.CreateObject("Salto", go);
  plantilla->transform().localPosition = {0.0f, l.spawnY};
  auto* molde = plantilla->AddComponent<JumpTemplate>();
  molde->sprite = e.renderer().sprites().FromSvg(
      player == 1 ? "jumprope_jump_p1" : "jumprope_jump_p2", JumpSvg(color));
  molde->size = {std::min(2.6f, l.laneWidth - 0.3f), 0.9f};
  molde->colliderSize = {molde->size.x - 0.2f, 0.8f};
  plantilla->SetActive(false);
  carril->pfSalto = plantilla;

  // The button area: the pad shows the 2-point zone, the gold band the 3-point zone.
  GameObject* boton = e.CreateObject("Boton", go);
  boton->tag = "boton_jump";
  boton->transform().localPosition = {0.0f, l.buttonY};
  auto* area = boton->AddComponent<engine::BoxCollider2D>(Vec2{l.laneWidth, l.buttonHeight});
  area->isTrigger = true;
  Box(e, *boton, "Pad", {},
      {l.laneWidth - 0.25f, std::min(l.buttonHeight, 2.0f * Ctrl_gameJumpRope::kDistancia2)},
      color.WithAlpha(0.22f), -6, 0.4f);
  Box(e, *boton, "Perfecto", {}, {l.laneWidth - 0.25f, 2.0f * Ctrl_gameJumpRope::kDistancia3},
      style::kGold.WithAlpha(0.55f), -5);
  Box(e, *boton, "Centro", {}, {l.laneWidth - 0.25f, 0.08f}, style::kInk.WithAlpha(0.6f), -4);
  for (int kind = 0; kind < 4; ++kind)
    carril->lParticulas.push_back(BuildEffect(e, *boton, kind, color));
  carril->goBoton = boton;
  return carril;
}

engine::Animator* BuildCharacter(engine::Engine& e, GameObject& side, const Layout& l, int player) {
  GameObject* go = e.CreateObject("Saltador", &side);
  go->transform().localPosition = {l.characterX, kCharacterFeet};
  auto* shadow = Shape(e, *go, "Sombra", {0.0f, 0.05f}, 1);
  shadow->shape = engine::ShapeKind::kRoundedRectangle;
  shadow->size = {2.2f, 0.4f};
  shadow->cornerRadius = 0.17f;
  shadow->fillColor = style::kInk.WithAlpha(0.2f);

  const float height = 4.0f;
  GameObject* rope = e.CreateObject("Cuerda", go);
  rope->transform().localPosition = {0.0f, height * 168.0f / 300.0f - 0.15f};
  auto* ropeArt = rope->AddComponent<engine::SpriteRenderer>();
  ropeArt->sprite = e.renderer().sprites().FromSvg("jumprope_rope", RopeSvg());
  ropeArt->size = {3.6f, 2.5f};
  ropeArt->pivot = {0.5f, 0.0f};
  ropeArt->sortingOrder = 3;

  GameObject* body = e.CreateObject("Cuerpo", go);
  auto* art = body->AddComponent<engine::SpriteRenderer>();
  art->sprite = e.renderer().sprites().FromSvg(player == 1 ? "jumprope_kid_p1" : "jumprope_kid_p2",
                                               KidSvg(match_kit::PlayerColor(player)));
  art->size = {height * 2.0f / 3.0f, height};
  art->pivot = {0.5f, 0.0f};
  art->sortingOrder = 4;

  GameObject* dizzy = e.CreateObject("Mareo", go);
  dizzy->transform().localPosition = {0.0f, 1.2f};
  auto* stars = dizzy->AddComponent<engine::ParticleBurst>();
  stars->sortingOrder = 6;
  stars->settings.burstCount = 8;
  stars->settings.lifetime = {0.5f, 0.8f};
  stars->settings.speed = {0.8f, 1.6f};
  stars->settings.direction = 90.0f;
  stars->settings.spread = 140.0f;
  stars->settings.startSize = 0.45f;
  stars->settings.shape = engine::ParticleShape::kStar;
  stars->settings.palette = {style::kGold, kChalk};
  dizzy->SetActive(false);

  auto* animator = go->AddComponent<engine::Animator>();
  // Skipping on the spot, faster as the game speeds up.
  animator->AddState(
      "Saltar",
      AnimClip::Make(0.8f)
          .Scale("Cuerda", {{0.0f, {1.0f, 1.0f}}, {0.4f, {1.0f, -1.0f}}, {0.8f, {1.0f, 1.0f}}})
          .Position("Cuerpo", {{0.0f, {0.0f, 0.0f}},
                               {0.3f, {0.0f, 0.0f}},
                               {0.4f, {0.0f, 0.35f}},
                               {0.5f, {0.0f, 0.0f}},
                               {0.8f, {0.0f, 0.0f}}})
          .Rotation("Cuerpo", {{0.0f, 0.0f}})
          .Scale("Cuerpo", {{0.0f, {1.0f, 1.0f}}})
          .Position("Cuerda", {{0.0f, {0.0f, height * 168.0f / 300.0f - 0.15f}}})
          .Active("Mareo", {{0.0f, false}}),
      {.loop = true, .speedParameter = "velocidad"});
  // A hit: a high hop over a fast rope.
  animator->AddState(
      "Salto",
      AnimClip::Make(0.4f)
          .Position("Cuerpo", {{0.0f, {0.0f, 0.0f}}, {0.18f, {0.0f, 1.1f}}, {0.4f, {0.0f, 0.0f}}},
                    engine::Ease::kOut)
          .Position("Cuerda",
                    {{0.0f, {0.0f, height * 168.0f / 300.0f - 0.15f}},
                     {0.18f, {0.0f, height * 168.0f / 300.0f + 0.95f}},
                     {0.4f, {0.0f, height * 168.0f / 300.0f - 0.15f}}},
                    engine::Ease::kOut)
          .Scale("Cuerda", {{0.0f, {1.0f, 1.0f}}, {0.2f, {1.0f, -1.0f}}, {0.4f, {1.0f, 1.0f}}})
          .Rotation("Cuerpo", {{0.0f, 0.0f}})
          .Scale("Cuerpo", {{0.0f, {1.0f, 1.0f}}})
          .Active("Mareo", {{0.0f, false}}));
  // A miss: tangled in the rope, the kid slumps sideways, sees stars and gets back up.
  animator->AddState(
      "Caida",
      AnimClip::Make(0.75f)
          .Rotation("Cuerpo", {{0.0f, 0.0f}, {0.12f, 28.0f}, {0.55f, 28.0f}, {0.75f, 0.0f}})
          .Scale("Cuerpo", {{0.0f, {1.0f, 1.0f}},
                            {0.12f, {1.12f, 0.7f}},
                            {0.55f, {1.12f, 0.7f}},
                            {0.75f, {1.0f, 1.0f}}})
          .Position("Cuerpo", {{0.0f, {0.0f, 0.0f}}})
          .Scale("Cuerda", {{0.0f, {1.0f, -0.3f}}})
          .Position("Cuerda", {{0.0f, {0.0f, 0.35f}}})
          .Active("Mareo", {{0.0f, true}, {0.7f, false}}));
  animator->AddFloat("velocidad", 1.0f);
  animator->AddAnyStateTransition(
      "Caida", {.conditions = {engine::Condition::Trigger("fall")}, .canTransitionToSelf = true});
  animator->AddAnyStateTransition(
      "Salto", {.conditions = {engine::Condition::Trigger("jump")}, .canTransitionToSelf = true});
  animator->AddTransition("Salto", "Saltar", {.hasExitTime = true});
  animator->AddTransition("Caida", "Saltar", {.hasExitTime = true});
  return animator;
}

/// One player's side of the playground: lanes, buttons, character. Player 2's side is player 1's
/// turned 180° about the screen's centre.
void BuildSide(engine::Engine& e, Ctrl_gameJumpRope& game, const Layout& l, int player) {
  GameObject* side = e.CreateObject(player == 1 ? "LadoP1" : "LadoP2");
  if (player == 2) side->transform().localRotation = 180.0f;
  std::vector<Ctrl_CarrilJumpRope*>& lanes = player == 1 ? game.lCarrilesP1 : game.lCarrilesP2;
  for (int calle = 1; calle <= 4; ++calle) lanes.push_back(BuildLane(e, *side, l, player, calle));
  (player == 1 ? game.animP1 : game.animP2) = BuildCharacter(e, *side, l, player);
}

void BuildGround(engine::Engine& e) {
  GameObject* ground = e.CreateObject("Patio");
  // Chalk rings scattered on the playground, the same in both halves.
  static const Vec2 kRings[] = {{7.6f, -4.6f}, {5.6f, -14.6f}, {-8.2f, -14.8f}, {8.4f, -15.3f}};
  for (int side = 0; side < 2; ++side) {
    for (Vec2 at : kRings) {
      const Vec2 p = side == 0 ? at : Vec2{-at.x, -at.y};
      auto* ring = Shape(e, *ground, "Tiza", p, -10);
      ring->shape = engine::ShapeKind::kRing;
      ring->radius = 0.55f;
      ring->thickness = 0.1f;
      ring->fillColor = kChalk.WithAlpha(0.8f);
    }
  }
  // The line between the halves.
  Box(e, *ground, "Division", {0.0f, 0.0f}, {18.0f, 0.14f}, style::kInk, -9);
}

// ---- hud --------------------------------------------------------------------------------------

/// One player's streak, multiplier and the judgement of each tap (a word and the points scored,
/// popping over the lane it happened in).
class JumpRopeHud : public engine::Component {
 public:
  int player = 1;
  engine::Text* streakNumber = nullptr;
  engine::Text* multiplier = nullptr;
  engine::Image* multiplierBack = nullptr;
  /// Per lane: the pop holder, its words (miss, good, great, perfect) and the points label.
  struct Pop {
    GameObject* holder = nullptr;
    engine::CanvasGroup* group = nullptr;
    std::array<GameObject*, 4> words{};
    engine::Text* points = nullptr;
    float age = 10.0f;
    /// Canvas y of the holder at rest; the pop drifts up from it.
    float baseY = 0.0f;
    /// The lane's hit or miss (Golpe::numero) on show.
    int shown = 0;
  };
  std::array<Pop, 4> pops{};

  void Update() override {
    const Ctrl_gameJumpRope* game = Ctrl_gameJumpRope::Instance;
    if (!game) return;
    const size_t index = static_cast<size_t>(player - 1);
    const int racha = index < game->lPuntosRacha.size() ? game->lPuntosRacha[index] : 0;
    if (racha != shownStreak_) {
      shownStreak_ = racha;
      streakNumber->text = std::to_string(racha);
      const int m = Ctrl_gameJumpRope::Multiplicador(racha);
      multiplier->text = "\xC3\x97" + std::to_string(m);
      static const Color kSteps[4] = {style::kGrey, style::kGreen, style::kOrange, style::kGold};
      multiplierBack->color = kSteps[m - 1];
    }
    for (size_t calle = 0; calle < pops.size(); ++calle) {
      const Ctrl_gameJumpRope::Golpe& golpe = game->lGolpes[index][calle];
      if (golpe.numero != pops[calle].shown) Show(pops[calle], golpe);
    }
    const float dt = engine().time().deltaTime();
    for (Pop& pop : pops) Animate(pop, dt);
  }

 private:
  static void Show(Pop& pop, const Ctrl_gameJumpRope::Golpe& golpe) {
    for (size_t w = 0; w < pop.words.size(); ++w)
      pop.words[w]->SetActive(static_cast<int>(w) == golpe.puntos);
    pop.points->text = golpe.puntos > 0 ? "+" + std::to_string(golpe.sumados) : "";
    pop.age = 0.0f;
    pop.shown = golpe.numero;
    pop.holder->SetActive(true);
  }

  static void Animate(Pop& pop, float dt) {
    constexpr float kLife = 0.6f;
    if (!pop.holder->activeSelf()) return;
    pop.age += dt;
    if (pop.age >= kLife) {
      pop.holder->SetActive(false);
      return;
    }
    const float grow = std::min(1.0f, pop.age / 0.08f);
    const float scale = 0.7f + 0.35f * grow - 0.05f * std::min(1.0f, pop.age / kLife);
    pop.holder->transform().localScale = {scale, scale};
    pop.holder->transform().localPosition.y = pop.baseY - 40.0f * (pop.age / kLife);
    pop.group->SetAlpha(pop.age < kLife * 0.6f ? 1.0f
                                               : 1.0f - (pop.age - kLife * 0.6f) / (kLife * 0.4f));
  }

  int shownStreak_ = -1;
};

void BuildHud(engine::Engine& e, GameObject& half, const Layout& l, int player, bool vsCpuSide) {
  auto* hud = half.AddComponent<JumpRopeHud>();
  hud->player = player;
  const Color color = match_kit::PlayerColor(player);
  const float columnX = Layout::ToHalf({l.characterX, 0.0f}).x;
  const float columnW = std::min(236.0f, 2.0f * (1080.0f - columnX) - 8.0f);

  GameObject* card = engine::CreateUIObject(
      e, "Racha", half, style::Centered({0.0f, 0.0f}, {columnX, 272.0f}, {columnW, 236.0f}));
  // Against the CPU nobody sits at the top: its card reads upright for the lone player.
  if (vsCpuSide) card->transform().localRotation = 180.0f;
  style::Card(e, *card, "Fondo", RectSettings::Stretch(), style::kPaper.WithAlpha(0.92f), 36.0f)
      ->raycastTarget = false;
  engine::Text* title = style::CodeLabel(
      e, *card, "Titulo", RectSettings::At({0.5f, 0.0f}, {0.0f, 10.0f}, {columnW - 20.0f, 50.0f}),
      vsCpuSide ? text_codes::kMenuCpu : text_codes::kGameJumpRopeStreak, 40.0f, color);
  title->style.minSize = 22.0f;
  if (vsCpuSide) {
    // The CPU's card says who plays this side; its streak word sits under the number.
    style::CodeLabel(e, *card, "Subtitulo",
                     RectSettings::At({0.5f, 1.0f}, {0.0f, -44.0f}, {columnW - 20.0f, 34.0f}),
                     text_codes::kGameJumpRopeStreak, 28.0f, style::kGrey)
        ->style.minSize = 16.0f;
  }
  hud->streakNumber = style::Label(
      e, *card, "Numero", RectSettings::At({0.5f, 0.0f}, {0.0f, 62.0f}, {columnW - 20.0f, 92.0f}),
      "0", 84.0f, style::kInk);
  GameObject* badge = engine::CreateUIObject(
      e, "Multiplicador", *card, RectSettings::At({0.5f, 1.0f}, {0.0f, 50.0f}, {130.0f, 76.0f}));
  hud->multiplierBack = engine::CreateImage(
      e, "Fondo", *badge, {.color = style::kGrey, .cornerRadius = 38.0f, .raycastTarget = false});
  hud->multiplier = style::Label(e, *badge, "Texto", RectSettings::Stretch(),
                                 "\xC3\x97"
                                 "1",
                                 54.0f, engine::colors::kWhite);
  hud->multiplier->style.outline = style::kInk;
  hud->multiplier->style.outlineWidth = 5.0f;

  static const char* const kWords[4] = {
      text_codes::kGameJumpRopeMiss, text_codes::kGameJumpRopeGood, text_codes::kGameJumpRopeGreat,
      text_codes::kGameJumpRopePerfect};
  static const Color kWordColors[4] = {kMissRed, style::kPaper, style::kPaper, style::kGold};
  for (int calle = 1; calle <= 4; ++calle) {
    JumpRopeHud::Pop& pop = hud->pops[static_cast<size_t>(calle - 1)];
    const Vec2 at = Layout::ToHalf({l.LaneX(calle), l.buttonY + l.buttonHeight * 0.5f + 1.5f});
    pop.holder =
        engine::CreateUIObject(e, "Aviso" + std::to_string(calle), half,
                               style::Centered({0.0f, 0.0f}, at, {l.laneWidth * kUnit, 130.0f}));
    pop.baseY = pop.holder->transform().localPosition.y;
    pop.group = pop.holder->AddComponent<engine::CanvasGroup>();
    pop.group->blocksRaycasts = false;
    for (int w = 0; w < 4; ++w) {
      engine::Text* word =
          style::CodeLabel(e, *pop.holder, "Palabra",
                           RectSettings::At({0.5f, 0.0f}, {}, {l.laneWidth * kUnit - 16.0f, 60.0f}),
                           kWords[w], 46.0f, kWordColors[w]);
      word->style.outline = style::kInk;
      word->style.outlineWidth = 7.0f;
      word->style.minSize = 24.0f;
      word->style.wrap = false;
      pop.words[static_cast<size_t>(w)] = &word->gameObject();
    }
    pop.points = style::Label(e, *pop.holder, "Puntos",
                              RectSettings::At({0.5f, 1.0f}, {}, {l.laneWidth * kUnit, 70.0f}), "",
                              60.0f, engine::colors::kWhite);
    pop.points->style.outline = style::kInk;
    pop.points->style.outlineWidth = 8.0f;
    pop.holder->SetActive(false);
  }
}

// ---- buttons ----------------------------------------------------------------------------------

/// The key of each lane (index = lane - 1). Player 1 reads A S D F from left to right. Player 2's
/// half is turned, so their lane 1 sits on the screen's right: the arrows go ← ↓ ↑ → across the
/// screen, lane 4 to lane 1.
constexpr std::array<engine::Key, 4> kKeysP1{engine::Key::kA, engine::Key::kS, engine::Key::kD,
                                             engine::Key::kF};
constexpr std::array<engine::Key, 4> kKeysP2{engine::Key::kRight, engine::Key::kUp,
                                             engine::Key::kDown, engine::Key::kLeft};

/// The arrow that reads as `key` once turned by 180°.
engine::Key TurnedArrow(engine::Key key) {
  switch (key) {
    case engine::Key::kLeft:
      return engine::Key::kRight;
    case engine::Key::kRight:
      return engine::Key::kLeft;
    case engine::Key::kUp:
      return engine::Key::kDown;
    case engine::Key::kDown:
      return engine::Key::kUp;
    default:
      return key;
  }
}

/// The pad buttons of lanes 1 to 4, left to right as the player sees them: the face buttons
/// from left to right (X, then Y above A, then B), or the d-pad the same way round.
const std::vector<engine::PadButton> kLanePads[4] = {
    {engine::PadButton::kX, engine::PadButton::kDpadLeft},
    {engine::PadButton::kY, engine::PadButton::kDpadUp},
    {engine::PadButton::kA, engine::PadButton::kDpadDown},
    {engine::PadButton::kB, engine::PadButton::kDpadRight},
};

std::vector<engine::Button*> BuildLaneButtons(engine::Engine& e, GameObject& half,
                                              Ctrl_gameJumpRope& game, const Layout& l, int player,
                                              bool hints, KeyTaps& keys) {
  const Color color = match_kit::PlayerColor(player);
  const engine::Sprite frame = e.renderer().sprites().FromSvg(
      player == 1 ? "jumprope_frame_p1" : "jumprope_frame_p2", FrameSvg(color));
  std::vector<engine::Button*> buttons;
  for (int calle = 1; calle <= 4; ++calle) {
    const std::string id = "jumprope.p" + std::to_string(player) + ".lane" + std::to_string(calle);
    const Vec2 at = Layout::ToHalf({l.LaneX(calle), l.buttonY});
    engine::Image* image = engine::CreateImage(
        e, "Boton" + std::to_string(calle), half,
        {.rect = style::Centered({0.0f, 0.0f}, at, {l.laneWidth * kUnit, l.buttonHeight * kUnit}),
         .sprite = frame});
    auto* button = image->gameObject().AddComponent<LaneButton>();
    button->id = id;
    button->targetGraphic = image;
    button->pressedScale = 0.96f;
    button->onClick = [&game, player, calle] {
      if (player == 1) {
        game.ClickBotonP1(calle);
      } else {
        game.ClickBotonP2(calle);
      }
    };
    const engine::Key key = (player == 1 ? kKeysP1 : kKeysP2)[static_cast<size_t>(calle - 1)];
    // The chip sits on the button's near edge, clear of the pad the jumps slide over. Player 2's
    // chip is turned with their half, so it names the opposite arrow: turned, it shows the key
    // as the shared keyboard's user reads it on screen.
    match_kit::KeyChip(
        e, image->gameObject(), RectSettings::At({0.5f, 1.0f}, {0.0f, 22.0f}, {76.0f, 76.0f}),
        match_kit::KeyLabel(player == 1 ? key : TurnedArrow(key)), hints,
        match_kit::PadGlyph{kLanePads[static_cast<size_t>(calle - 1)].front(), player});
    std::vector<engine::Key> bound{key};
    // Alone against the CPU, player 1 may play with either hand: the arrows, left to right.
    if (player == 1 && !match_kit::TwoPlayers())
      bound.push_back(kKeysP2[static_cast<size_t>(4 - calle)]);
    keys.Bind(button, bound,
              match_kit::PadButtonsFor(player, kLanePads[static_cast<size_t>(calle - 1)]));
    buttons.push_back(button);
  }
  return buttons;
}

// ---- build ------------------------------------------------------------------------------------

void BuildJumpRope(engine::Engine& e, const MatchSetup& setup) {
  // The controller comes first so that it is the scene's Instance before anything else starts.
  auto* game = match_kit::CreateController<Ctrl_gameJumpRope>(e, Game::game::JumpRope, setup);
  game->tunables = LoadJumpRopeTunables(e);
  game->sounds = JumpRopeSounds::Get();
  const JumpRopeTunables& t = game->tunables;
  const Layout l(t);

  GameObject* cameraObject = e.CreateObject("Camara");
  cameraObject->transform().localZ = -10.0f;
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = kCameraSize;
  camera->backgroundColor = kGround;

  BuildGround(e);
  BuildSide(e, *game, l, 1);
  BuildSide(e, *game, l, 2);

  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "JumpRopeCanvas", .sortingOrder = 5});
  GameObject& root = canvas->gameObject();
  auto* keys = root.AddComponent<KeyTaps>();
  const bool hints = match_kit::ShowKeyHints(e, t.keyHints);
  const bool two = !setup.vsCPU;
  for (int player = 1; player <= 2; ++player) {
    GameObject* half = match_kit::PlayerHalf(e, root, player, player == 1 ? "MitadP1" : "MitadP2");
    BuildHud(e, *half, l, player, player == 2 && !two);
    std::vector<engine::Button*> buttons =
        BuildLaneButtons(e, *half, *game, l, player, hints && (player == 1 || two), *keys);
    if (player == 2) game->lBotonesP2 = buttons;
  }

  std::vector<std::string> ids;
  for (int player = 1; player <= 2; ++player) {
    for (int calle = 1; calle <= 4; ++calle)
      ids.push_back("jumprope.p" + std::to_string(player) + ".lane" + std::to_string(calle));
  }
  // The far lanes end and the streak card starts right at the scoreboard: names go beside it.
  match_kit::FinishMatchScene(e, *game, {.ui = {.nameTagsBeside = true}, .ids = ids});
}

match_kit::MatchSceneRegistrar reg(Game::game::JumpRope, &BuildJumpRope, &JumpRopeSounds::Cues);

}  // namespace

// The scene "TugWar". Sections:
//   world     the field, the two win lines, the rope with its knot and both teams
//   effects   the three tap-tier bursts at each team
//   bar       each player's power bar with its zones, arrow and tier word
//   button    each player's pull button and its key chip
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
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "games/tugwar/ctrl_fuerza_tug_war.h"
#include "games/tugwar/ctrl_game_tug_war.h"
#include "games/tugwar/ctrl_meta_tug_war.h"
#include "games/tugwar/tug_war_art.h"
#include "games/tugwar/tug_war_sounds.h"
#include "games/tugwar/tug_war_tunables.h"
#include "localisation/text_codes.h"
#include "session/match_input.h"
#include "session/match_kit.h"
#include "session/scene_art.h"
#include "session/ui_style.h"

namespace {

using tug_war_art::FistSvg;
using tug_war_art::KnotSvg;
using tug_war_art::PennantSvg;
using tug_war_art::PointerSvg;
using tug_war_art::PullerSvg;
using tug_war_art::RopeSvg;

using match_kit::Hash01;
using match_kit::Shape;

using engine::AnimClip;
using engine::Color;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;

using style::kGrass;
using style::kGrassDark;
constexpr Color kSand = Color::Hex(0xF2D8A7);
constexpr Color kChalk = Color::Hex(0xFFF8EC);
constexpr Color kZoneOrdinary = Color::Hex(0xFFB4A2);
constexpr Color kZoneGood = style::kGold;
constexpr Color kZoneExcellent = Color::Hex(0x7BD389);

/// Canvas units per bar unit: the bar's readings run over -movXMax..movXMax, drawn this much wider.
constexpr float kBarScale = 4.0f;

// ---- world ------------------------------------------------------------------------------------

engine::ShapeRenderer* Box(engine::Engine& e, GameObject& parent, const std::string& name, Vec2 at,
                           Vec2 size, Color color, int order) {
  auto* shape = Shape(e, parent, name, at, order);
  shape->shape = engine::ShapeKind::kRectangle;
  shape->size = size;
  shape->fillColor = color;
  return shape;
}

engine::SpriteRenderer* Picture(engine::Engine& e, GameObject& parent, const std::string& name,
                                Vec2 at, const engine::Sprite& sprite, Vec2 size, int order) {
  GameObject* go = e.CreateObject(name, &parent);
  go->transform().localPosition = at;
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->size = size;
  renderer->sortingOrder = order;
  return renderer;
}

/// One camera over the whole field: the rope runs from one player to the other, so both share
/// one view; each player's controls sit in their own half of the canvas above it.
void BuildCamera(engine::Engine& e, const TugWarTunables& t) {
  GameObject* go = e.CreateObject("CamaraCampo");
  go->transform().localZ = -10.0f;
  auto* camera = go->AddComponent<engine::Camera>();
  camera->backgroundColor = kGrass;
  camera->orthographicSize = t.cameraSize;
  camera->viewport = {0.0f, 0.0f, 1.0f, 1.0f};
}

void BuildField(engine::Engine& e, const TugWarTunables& t) {
  GameObject* field = e.CreateObject("Campo");
  const float height = t.cameraSize * 2.0f + 2.0f;
  // Tufts of darker grass, the same on every match.
  for (int i = 0; i < 46; ++i) {
    const float x = (Hash01(i) - 0.5f) * 10.4f;
    const float y = (Hash01(i + 500) - 0.5f) * height;
    if (std::fabs(x) < 2.2f) continue;
    auto* tuft = Shape(e, *field, "Mata", {x, y}, -9);
    tuft->radius = 0.18f + Hash01(i + 900) * 0.3f;
    tuft->fillColor = kGrassDark;
  }
  // The sand strip the teams stand on, and the centre mark.
  auto* strip = Shape(e, *field, "Arena", {0.0f, 0.0f}, -8);
  strip->shape = engine::ShapeKind::kRoundedRectangle;
  strip->size = {3.4f, height};
  strip->cornerRadius = 0.4f;
  strip->fillColor = kSand;
  strip->outlineColor = kChalk;
  strip->outlineWidth = 0.08f;
  for (int i = -1; i <= 1; i += 2) {
    Box(e, *field, "Centro", {i * 1.1f, 0.0f}, {0.6f, 0.07f}, kChalk.WithAlpha(0.8f), -7);
  }
}

/// A win line across the strip at y = sign × distanciaMeta: a chalk band with the player's
/// colour dashed on it and a pennant at each end, and the trigger area beyond it.
void BuildWinLine(engine::Engine& e, const TugWarTunables& t, int player) {
  const float sign = player == 1 ? -1.0f : 1.0f;
  const float y = sign * t.distanciaMeta;
  GameObject* go = e.CreateObject("Meta" + std::to_string(player));
  go->transform().localPosition = {0.0f, y};
  const Color color = player == 1 ? style::kPlayer1 : style::kPlayer2;
  Box(e, *go, "Linea", {}, {3.4f, 0.22f}, style::kInk, -6);
  Box(e, *go, "Tiza", {}, {3.3f, 0.12f}, kChalk, -5);
  for (int i = 0; i < 6; ++i) {
    Box(e, *go, "Trazo", {-1.375f + i * 0.55f, 0.0f}, {0.28f, 0.12f}, color, -4);
  }
  const engine::Sprite pennant = e.renderer().sprites().FromSvg(
      "tugwar_pennant_" + std::to_string(player), PennantSvg(player));
  for (int side = 0; side < 2; ++side) {
    auto* flag = Picture(e, *go, "Banderin", {(side == 0 ? -1.0f : 1.0f) * 1.95f, 0.0f}, pennant,
                         {0.6f, 0.8f}, 4);
    flag->pivot = {0.17f, 0.05f};
    // Player 2's pennants are turned to face player 2.
    if (player == 2) flag->gameObject().transform().localRotation = 180.0f;
  }

  // Whatever enters the area beyond the line wins it for this line's player.
  GameObject* area = e.CreateObject("Area", go);
  area->transform().localPosition = {0.0f, sign * 2.0f};
  auto* box = area->AddComponent<engine::BoxCollider2D>(Vec2{3.4f, 4.0f});
  box->isTrigger = true;
  auto* meta = area->AddComponent<Ctrl_MetaTugWar>();
  meta->iJugador = player;
}

/// One puller: an animator on the placed object plays "Idle" and, on trigger "tirar", a lean
/// back along the rope and a return.
engine::Animator* BuildPuller(engine::Engine& e, GameObject& team, int player, int index,
                              const TugWarTunables& t) {
  const float sign = player == 1 ? -1.0f : 1.0f;
  const bool ropeLeft = index % 2 == 0;
  GameObject* go =
      e.CreateObject("Tirador" + std::to_string(player) + "_" + std::to_string(index + 1), &team);
  // Player 2's pullers are turned to face down the rope, so their rope side swaps on screen.
  const float side = (ropeLeft ? 1.0f : -1.0f) * (player == 1 ? 1.0f : -1.0f);
  go->transform().localPosition = {
      side * 0.418f, sign * (t.distanciaMeta + 0.42f + 0.54f * static_cast<float>(index))};
  if (player == 2) go->transform().localRotation = 180.0f;
  const std::string key = "tugwar_puller_" + std::to_string(player) + (ropeLeft ? "l" : "r");
  GameObject* body = e.CreateObject("Cuerpo", go);
  auto* sprite = body->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = e.renderer().sprites().FromSvg(key, PullerSvg(player, ropeLeft));
  sprite->size = {1.1f, 1.1f};
  sprite->sortingOrder = 6;

  auto* animator = go->AddComponent<engine::Animator>();
  const float phase = 0.2f * static_cast<float>(index);
  animator->AddState(
      "Idle",
      AnimClip::Make(1.2f)
          .Position("Cuerpo", {{0.0f, {0.0f, 0.0f}}, {0.6f, {0.0f, -0.03f}}, {1.2f, {0.0f, 0.0f}}})
          .Rotation("Cuerpo",
                    {{0.0f, 0.0f}, {0.6f + phase * 0.5f, ropeLeft ? 2.0f : -2.0f}, {1.2f, 0.0f}}),
      {.loop = true});
  // Local -y is behind the puller: the lean goes away from the centre.
  animator->AddState(
      "Tirar",
      AnimClip::Make(0.5f)
          .Position("Cuerpo", {{0.0f, {0.0f, 0.0f}}, {0.12f, {0.0f, -0.2f}}, {0.5f, {0.0f, 0.0f}}},
                    engine::Ease::kOut)
          .Rotation("Cuerpo", {{0.0f, 0.0f}, {0.12f, ropeLeft ? -9.0f : 9.0f}, {0.5f, 0.0f}})
          .Scale("Cuerpo", {{0.0f, {1.0f, 1.0f}}, {0.12f, {1.08f, 0.92f}}, {0.5f, {1.0f, 1.0f}}}));
  animator->AddAnyStateTransition(
      "Tirar", {.conditions = {engine::Condition::Trigger("tirar")}, .canTransitionToSelf = true});
  animator->AddTransition("Tirar", "Idle", {.hasExitTime = true});
  return animator;
}

/// The rope: a dynamic body across the field with the knot's collider at its middle; the rope
/// and the knot are drawn on it.
engine::Rigidbody2D* BuildRope(engine::Engine& e, const TugWarTunables& t) {
  GameObject* go = e.CreateObject("Cuerda");
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->mass = t.cuerdaMasa;
  body->linearDrag = t.cuerdaDrag;
  body->gravityScale = 0.0f;
  body->freezeRotation = true;
  go->AddComponent<engine::CircleCollider2D>(0.12f);

  const float length = t.cameraSize * 2.0f + 4.0f;
  Picture(e, *go, "Soga", {}, e.renderer().sprites().FromSvg("tugwar_rope", RopeSvg()),
          {0.24f, length}, 2);
  auto* knot = Picture(e, *go, "Nudo", {}, e.renderer().sprites().FromSvg("tugwar_knot", KnotSvg()),
                       {0.95f, 0.95f}, 8);
  // A small sway of the bow, so the knot reads as cloth even at rest.
  auto* sway = knot->gameObject().AddComponent<engine::Animator>();
  sway->AddState("Vaiven",
                 AnimClip::Make(1.6f).Rotation("", {{0.0f, -6.0f}, {0.8f, 6.0f}, {1.6f, -6.0f}},
                                               engine::Ease::kInOut),
                 {.loop = true});
  return body;
}

/// Moves a team along the rope by a share of the rope's travel. The rope is straight, so the
/// hands stay on it wherever the team stands; the knot shows the real position, and the team
/// that gains stays in sight above its player's bar instead of walking under it.
class TeamFollow : public engine::Component {
 public:
  const engine::Rigidbody2D* rope = nullptr;
  float share = 0.55f;

  void Update() override {
    if (rope) transform().localPosition = {0.0f, rope->position().y * share};
  }
};

/// Both teams of three; returns each team's object (index = player - 1).
std::vector<GameObject*> BuildTeams(engine::Engine& e, const TugWarTunables& t,
                                    Ctrl_GameTugWar& game, const engine::Rigidbody2D& rope) {
  std::vector<GameObject*> teams;
  for (int player = 1; player <= 2; ++player) {
    GameObject* go = e.CreateObject("Equipo" + std::to_string(player));
    go->AddComponent<TeamFollow>()->rope = &rope;
    auto& team = player == 1 ? game.lTiradoresP1 : game.lTiradoresP2;
    for (int i = 0; i < 3; ++i) team.push_back(BuildPuller(e, *go, player, i, t));
    teams.push_back(go);
  }
  return teams;
}

// ---- effects ----------------------------------------------------------------------------------

/// The three bursts of one player's taps, at the middle of that player's team: a puff of dust,
/// gold sparks, and a big burst of stars with a ring.
std::vector<GameObject*> BuildTierEffects(engine::Engine& e, GameObject& team, int player,
                                          const TugWarTunables& t) {
  const float sign = player == 1 ? -1.0f : 1.0f;
  const Color color = player == 1 ? style::kPlayer1 : style::kPlayer2;
  std::vector<GameObject*> effects;
  const char* names[] = {"PartNormal", "PartBueno", "PartExcelente"};
  for (int tier = 0; tier < 3; ++tier) {
    GameObject* go = e.CreateObject(std::string(names[tier]) + std::to_string(player), &team);
    go->transform().localPosition = {0.0f, sign * (t.distanciaMeta + 0.96f)};
    auto* burst = go->AddComponent<engine::ParticleBurst>();
    burst->sortingOrder = 12;
    engine::ParticleSettings& s = burst->settings;
    s.drag = 2.0f;
    if (tier == 0) {
      s.burstCount = 10;
      s.lifetime = {0.3f, 0.55f};
      s.speed = {0.5f, 1.4f};
      s.startSize = 0.26f;
      s.endSize = 0.08f;
      s.startColor = Color::Hex(0xC9A063);
      s.endColor = Color::Hex(0xC9A063).WithAlpha(0.0f);
    } else if (tier == 1) {
      s.burstCount = 18;
      s.lifetime = {0.4f, 0.7f};
      s.speed = {1.2f, 2.6f};
      s.startSize = 0.2f;
      s.endSize = 0.04f;
      s.shape = engine::ParticleShape::kSquare;
      s.palette = {style::kGold, style::kOrange, Color::Hex(0xFFFFFF)};
    } else {
      s.burstCount = 30;
      s.lifetime = {0.5f, 0.9f};
      s.speed = {1.8f, 3.6f};
      s.startSize = 0.34f;
      s.endSize = 0.06f;
      s.shape = engine::ParticleShape::kStar;
      s.palette = {style::kGold, color, Color::Hex(0xFFFFFF), kZoneExcellent};
      auto* ring = Shape(e, *go, "Aro", {}, 11);
      ring->shape = engine::ShapeKind::kRing;
      ring->radius = 0.6f;
      ring->thickness = 0.12f;
      ring->fillColor = style::kGold;
      auto* pulse = go->AddComponent<engine::Animator>();
      pulse->AddState("Pulso", AnimClip::Make(0.35f)
                                   .Scale("Aro", {{0.0f, {0.5f, 0.5f}}, {0.35f, {2.0f, 2.0f}}},
                                          engine::Ease::kOut)
                                   .Alpha("Aro", {{0.0f, 1.0f}, {0.35f, 0.0f}}));
    }
    go->SetActive(false);
    effects.push_back(go);
  }
  return effects;
}

// ---- bar --------------------------------------------------------------------------------------

/// Shows on a bar what its player needs to read: the arrow dims once this sweep's tap is used,
/// and the badge gives the shared pull multiplier.
class BarDisplay : public engine::Component {
 public:
  Ctrl_FuerzaTugWar* barra = nullptr;
  engine::CanvasGroup* arrow = nullptr;
  engine::Text* multiplier = nullptr;

  void Update() override {
    if (!barra) return;
    if (arrow) arrow->SetAlpha(barra->clicked ? 0.35f : 1.0f);
    const Ctrl_GameTugWar* game = Ctrl_GameTugWar::Instance;
    if (!multiplier || !game) return;
    const int tenths = static_cast<int>(std::lround(game->fMultiplicadorFuerzaTiempo * 10.0f));
    if (tenths == shown_) return;
    shown_ = tenths;
    multiplier->text = "\xC3\x97" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  }

 private:
  int shown_ = -1;
};

/// A zone of the bar from `from` to `to` bar units on either side of the centre.
void Zone(engine::Engine& e, GameObject& track, const std::string& name, float from, float to,
          Color color) {
  for (int side = -1; side <= 1; side += 2) {
    const float mid = side * (from + to) * 0.5f * kBarScale;
    engine::CreateImage(
        e, name, track,
        {.rect = RectSettings::At({0.5f, 0.5f}, {mid, 0.0f}, {(to - from) * kBarScale, 56.0f}),
         .color = color,
         .raycastTarget = false});
  }
}

/// Height of the pull button, canvas units; the power bar sits just above it.
constexpr float kPullHeight = 180.0f;

/// Player `player`'s power bar in `half`, with its words for the three tiers.
Ctrl_FuerzaTugWar* BuildBar(engine::Engine& e, GameObject& half, int player,
                            const TugWarTunables& t, const std::vector<GameObject*>& effects) {
  // The CPU's half faces the lone player across the table: its words are turned back upright.
  const float wordTurn = player == 2 && !match_kit::TwoPlayers() ? 180.0f : 0.0f;
  const float x = t.movXMax;
  const float width = 2.0f * x * kBarScale;
  GameObject* panel = engine::CreateUIObject(
      e, "Barra" + std::to_string(player), half,
      RectSettings::At({0.5f, 1.0f}, {0.0f, -(style::kControlReserve + kPullHeight + 14.0f)},
                       {width + 80.0f, 176.0f}));
  engine::CreateImage(e, "Fondo", *panel,
                      {.color = style::kInk, .cornerRadius = 40.0f, .raycastTarget = false});
  engine::CreateImage(e, "Cara", *panel,
                      {.rect = RectSettings::Stretch(8.0f),
                       .color = kChalk,
                       .cornerRadius = 32.0f,
                       .raycastTarget = false});

  GameObject* track = engine::CreateUIObject(
      e, "Pista", *panel, RectSettings::At({0.5f, 0.0f}, {0.0f, 56.0f}, {width, 56.0f}));
  engine::CreateImage(e, "Borde", *track,
                      {.rect = RectSettings::Stretch(-6.0f),
                       .color = style::kInk,
                       .cornerRadius = 14.0f,
                       .raycastTarget = false});
  // Zones by the tap tiers: good beyond 75 % quality, excellent beyond 90 %.
  Zone(e, *track, "Normal", 0.25f * x, x, kZoneOrdinary);
  Zone(e, *track, "Bueno", 0.1f * x, 0.25f * x, kZoneGood);
  Zone(e, *track, "Excelente", 0.0f, 0.1f * x, kZoneExcellent);
  // Dividers between the zones, so the tiers read without colour too.
  for (float at : {-0.25f * x, -0.1f * x, 0.1f * x, 0.25f * x}) {
    engine::CreateImage(
        e, "Corte", *track,
        {.rect = RectSettings::At({0.5f, 0.5f}, {at * kBarScale, 0.0f}, {6.0f, 56.0f}),
         .color = style::kInk,
         .raycastTarget = false});
  }
  // Star over the centre zone, dots over the good zone.
  engine::CreateLabel(e, "Estrella", *panel,
                      {.rect = RectSettings::At({0.5f, 0.0f}, {0.0f, 4.0f}, {80.0f, 52.0f}),
                       .text = "\xE2\x98\x85",
                       .style = {.size = 40.0f, .color = style::kInk, .bold = true}});
  for (int side = -1; side <= 1; side += 2) {
    engine::CreateLabel(e, "Punto", *panel,
                        {.rect = RectSettings::At(
                             {0.5f, 0.0f}, {side * 0.175f * x * kBarScale, 8.0f}, {60.0f, 44.0f}),
                         .text = "\xE2\x97\x8F",
                         .style = {.size = 26.0f, .color = style::kInk, .bold = true}});
  }

  // The arrow: its local x is the reading in bar units; the parent stretches bar units onto the
  // drawn bar and the arrow's own scale undoes it for the picture.
  GameObject* scale =
      engine::CreateUIObject(e, "Escala", *track, RectSettings::At({0.5f, 0.5f}, {}, {0.0f, 0.0f}));
  scale->transform().localScale = {kBarScale, 1.0f};
  GameObject* flecha =
      engine::CreateUIObject(e, "Flecha", *scale, RectSettings::At({0.5f, 0.5f}, {}, {0.0f, 0.0f}));
  flecha->transform().localScale = {1.0f / kBarScale, 1.0f};
  flecha->transform().localPosition = {t.flechaInicio, 0.0f};
  GameObject* arrowArt = engine::CreateUIObject(
      e, "Dibujo", *flecha, RectSettings::At({0.5f, 0.5f}, {}, {80.0f, 160.0f}));
  auto* arrowGroup = arrowArt->AddComponent<engine::CanvasGroup>();
  arrowGroup->blocksRaycasts = false;
  engine::CreateImage(e, "Aguja", *arrowArt,
                      {.rect = RectSettings::At({0.5f, 0.5f}, {}, {14.0f, 76.0f}),
                       .color = style::kInk,
                       .cornerRadius = 7.0f,
                       .raycastTarget = false});
  engine::CreateImage(e, "Punta", *arrowArt,
                      {.rect = RectSettings::At({0.5f, 1.0f}, {}, {60.0f, 60.0f}),
                       .sprite = e.renderer().sprites().FromSvg("tugwar_pointer", PointerSvg()),
                       .raycastTarget = false});

  engine::Text* mult = engine::CreateLabel(
      e, "Multiplicador", *panel,
      {.rect = style::Centered({1.0f, 0.0f}, {-108.0f, 30.0f}, {160.0f, 48.0f}),
       .text = "\xC3\x97"
               "1.0",
       .style = {
           .size = 40.0f, .color = style::kInk, .bold = true, .align = engine::TextAlign::kRight}});
  mult->gameObject().transform().localRotation = wordTurn;

  auto* barra = panel->AddComponent<Ctrl_FuerzaTugWar>();
  barra->goFlecha = flecha;
  barra->tunables = &t;
  barra->lParticulas = effects;

  // The tier's word pops over the bar and fades.
  const char* codes[] = {text_codes::kGameTugWarWeak, text_codes::kGameTugWarGood,
                         text_codes::kGameTugWarPerfect};
  const Color colors[] = {kZoneOrdinary, kZoneGood, kZoneExcellent};
  for (int tier = 0; tier < 3; ++tier) {
    GameObject* word =
        engine::CreateUIObject(e, "Palabra" + std::to_string(tier), *panel,
                               style::Centered({0.5f, 0.0f}, {0.0f, -51.0f}, {560.0f, 90.0f}));
    engine::Text* label = style::CodeLabel(e, *word, "Texto", RectSettings::Stretch(), codes[tier],
                                           72.0f, colors[tier]);
    label->style.outline = style::kInk;
    label->style.outlineWidth = 9.0f;
    label->style.minSize = 40.0f;
    auto* group = word->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    auto* pop = word->AddComponent<engine::Animator>();
    pop->AddState(
        "Pop",
        AnimClip::Make(0.8f)
            .Scale("", {{0.0f, {0.6f, 0.6f}}, {0.12f, {1.15f, 1.15f}}, {0.25f, {1.0f, 1.0f}}},
                   engine::Ease::kOut)
            .Position("", {{0.0f, {0.0f, 0.0f}}, {0.8f, {0.0f, -50.0f}}})
            .Alpha("", {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}})
            .Active("", {{0.0f, true}, {0.8f, false}}));
    word->SetActive(false);
    word->transform().localRotation = wordTurn;
    barra->tierWords.push_back(word);
  }

  auto* display = panel->AddComponent<BarDisplay>();
  display->barra = barra;
  display->arrow = arrowGroup;
  display->multiplier = mult;
  return barra;
}

// ---- button -----------------------------------------------------------------------------------

engine::Button* BuildPullButton(engine::Engine& e, GameObject& half, int player,
                                Ctrl_GameTugWar* game, bool showHints) {
  const Color color = player == 1 ? style::kPlayer1 : style::kPlayer2;
  engine::Button* button =
      engine::CreateButton(e, "Tirar" + std::to_string(player), half,
                           {.id = "tugwar.p" + std::to_string(player) + ".pull",
                            .rect = RectSettings::At({0.5f, 1.0f}, {0.0f, -style::kControlReserve},
                                                     {760.0f, kPullHeight}),
                            .color = style::kInk,
                            .cornerRadius = 76.0f,
                            .onClick = [game, player] { game->ClickTirar(player); }});
  GameObject& go = button->gameObject();
  // The button's own graphic is the dark outline; the face in the player's colour lies on it.
  engine::CreateImage(e, "Cara", go,
                      {.rect = RectSettings::Stretch(9.0f),
                       .color = color,
                       .cornerRadius = 68.0f,
                       .raycastTarget = false});
  engine::CreateImage(e, "Punos", go,
                      {.rect = RectSettings::At({0.0f, 0.5f}, {70.0f, 0.0f}, {160.0f, 160.0f}),
                       .sprite = e.renderer().sprites().FromSvg("tugwar_fists", FistSvg()),
                       .preserveAspect = true,
                       .aspectRatio = 1.0f,
                       .raycastTarget = false});
  engine::Text* word = style::CodeLabel(
      e, go, "Texto", RectSettings::At({0.5f, 0.5f}, {32.0f, 0.0f}, {350.0f, 150.0f}),
      text_codes::kGameTugWarPull, 96.0f, kChalk);
  word->style.outline = style::kInk;
  word->style.outlineWidth = 10.0f;
  word->style.minSize = 48.0f;
  // The chip names the player's own key; alone against the CPU Enter works as well.
  const engine::Key key = match_kit::KeysOf(player).action;
  match_kit::KeyChip(e, go, RectSettings::At({1.0f, 0.0f}, {-18.0f, 18.0f}, {150.0f, 72.0f}),
                     match_kit::KeyLabel(key), showHints,
                     match_kit::PadGlyph{engine::PadButton::kA, player});
  return button;
}

/// Against the CPU its half shows a plain "CPU" plate where the pull button would be.
void BuildCpuPlate(engine::Engine& e, GameObject& half) {
  GameObject* plate = engine::CreateUIObject(
      e, "PlacaCPU", half,
      style::Centered({0.5f, 1.0f}, {0.0f, -(style::kBannerReserve + 125.0f)}, {420.0f, 130.0f}));
  plate->transform().localRotation = 180.0f;  // read by the lone player on the other side
  engine::CreateImage(
      e, "Fondo", *plate,
      {.color = style::kInk.WithAlpha(0.55f), .cornerRadius = 50.0f, .raycastTarget = false});
  engine::Text* label = style::CodeLabel(e, *plate, "Texto", RectSettings::Stretch(10.0f),
                                         text_codes::kMenuCpu, 64.0f, kChalk);
  label->style.minSize = 32.0f;
}

// ---- build ------------------------------------------------------------------------------------

void BuildTugWar(engine::Engine& e, const MatchSetup& setup) {
  // The controller comes first so that it is the scene's Instance before anything else starts.
  auto* game = match_kit::CreateController<Ctrl_GameTugWar>(e, Game::game::TugWar, setup);
  game->tunables = LoadTugWarTunables(e);
  game->sounds = TugWarSounds::Get();
  const TugWarTunables& t = game->tunables;

  BuildCamera(e, t);
  BuildField(e, t);
  BuildWinLine(e, t, 1);
  BuildWinLine(e, t, 2);
  game->cuerdaBody = BuildRope(e, t);
  const std::vector<GameObject*> teams = BuildTeams(e, t, *game, *game->cuerdaBody);

  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "TugWarCanvas", .sortingOrder = 5});
  GameObject& root = canvas->gameObject();
  const bool two = !setup.vsCPU;
  const bool hints = match_kit::ShowKeyHints(e, t.keyHints);
  auto* keys = root.AddComponent<KeyTaps>();
  for (int player = 1; player <= 2; ++player) {
    GameObject* half = match_kit::PlayerHalf(e, root, player, "Mitad" + std::to_string(player));
    game->lBarrasMov.push_back(
        BuildBar(e, *half, player, t,
                 BuildTierEffects(e, *teams[static_cast<size_t>(player - 1)], player, t)));
    // Against the CPU it plays player 2's bar.
    game->lBarrasMov.back()->cpu = player == 2 && setup.vsCPU;
    engine::Button* button = BuildPullButton(e, *half, player, game, hints && (player == 1 || two));
    game->lBotTirar.push_back(&button->gameObject());
    // Any face button pulls, so a player may drum with two thumbs.
    keys->Bind(button, match_kit::KeysFor(player, &match_kit::PlayerKeys::action),
               match_kit::PadButtonsFor(player, {engine::PadButton::kA, engine::PadButton::kB,
                                                 engine::PadButton::kX, engine::PadButton::kY}));
    if (player == 2 && !two) BuildCpuPlate(e, *half);
  }

  match_kit::FinishMatchScene(e, *game, {.ids = {"tugwar.p1.pull", "tugwar.p2.pull"}});
}

match_kit::MatchSceneRegistrar reg(Game::game::TugWar, &BuildTugWar, &TugWarSounds::Cues);

}  // namespace

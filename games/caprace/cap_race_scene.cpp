// The scene "CapRace". Sections:
//   track     one layout: grass, fence, road areas, cushions, checkpoints, start and finish
//   caps      each player's cap with its arrow, ready ring, explosion and camera
//   minimap   the progress bar in each player's half
//   shooters  each player's touch region with its keys and key chips
//   build     the controller and the wiring
#include <algorithm>
#include <cmath>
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
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "games/caprace/cap_race_art.h"
#include "games/caprace/cap_race_sounds.h"
#include "games/caprace/cap_race_tracks.h"
#include "games/caprace/cap_race_tunables.h"
#include "games/caprace/ctrl_chapa.h"
#include "games/caprace/ctrl_game_cap_race.h"
#include "games/caprace/ctrl_mini_mapa.h"
#include "games/caprace/ctrl_tirador_chapas.h"
#include "session/match_kit.h"
#include "session/scene_art.h"
#include "session/ui_style.h"

namespace {

using cap_race_art::CapSprite;

using match_kit::Hash01;
using match_kit::Shape;

using engine::AnimClip;
using engine::Color;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;

constexpr Color kMeadow = Color::Hex(0x6DAE48);  // outside the fence
using style::kGrass;
constexpr Color kGrassDark = Color::Hex(0x79BA4E);
constexpr Color kRoad = Color::Hex(0xF2D8A7);
constexpr Color kKerb = Color::Hex(0xFFF8EC);
constexpr Color kWood = Color::Hex(0xC98B4B);

// ---- track ------------------------------------------------------------------------------------

engine::ShapeRenderer* Polygon(engine::Engine& e, GameObject& parent, const std::string& name,
                               const std::vector<Vec2>& points, Color color, int order) {
  auto* shape = Shape(e, parent, name, {}, order);
  shape->shape = engine::ShapeKind::kPolygon;
  shape->points = points;
  shape->fillColor = color;
  return shape;
}

/// The convex outline `points` grown outwards by `by` world units on every side.
std::vector<Vec2> Grown(const std::vector<Vec2>& points, float by) {
  const size_t n = points.size();
  float area = 0.0f;
  for (size_t i = 0; i < n; ++i)
    area += points[i].x * points[(i + 1) % n].y - points[(i + 1) % n].x * points[i].y;
  const float side =
      area >= 0.0f ? 1.0f : -1.0f;  // outward normal of a counter-clockwise edge is (dy, -dx)
  std::vector<Vec2> out;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 prev = points[(i + n - 1) % n], at = points[i], next = points[(i + 1) % n];
    Vec2 n1 = (at - prev).Normalized();
    Vec2 n2 = (next - at).Normalized();
    n1 = Vec2{n1.y, -n1.x} * side;
    n2 = Vec2{n2.y, -n2.x} * side;
    const float k = 1.0f + (n1.x * n2.x + n1.y * n2.y);
    out.push_back(k > 0.05f ? at + (n1 + n2) * (by / k) : at + n1 * by);
  }
  return out;
}

void Decorate(engine::Engine& e, GameObject& mapa, const CapTrack& track, int k) {
  // The fenced field: the bounds of every wall.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const auto& wall : track.walls) {
    for (Vec2 p : wall) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  if (track.walls.empty()) {
    lo = {-5.0f, -5.0f};
    hi = {5.0f, 35.0f};
  }
  auto* field = Shape(e, mapa, "Campo", (lo + hi) * 0.5f, -30);
  field->shape = engine::ShapeKind::kRectangle;
  field->size = hi - lo;
  field->fillColor = kGrass;

  // Tufts and flowers on the grass, never on the road (nor within 0.8 of it).
  std::vector<std::vector<Vec2>> margins;
  for (const auto& road : track.roads) margins.push_back(Grown(road, 0.8f));
  const int count = static_cast<int>((hi.x - lo.x) * (hi.y - lo.y) / 5.0f);
  for (int i = 0; i < count; ++i) {
    const Vec2 at{lo.x + 0.8f + Hash01(i * 7 + k) * (hi.x - lo.x - 1.6f),
                  lo.y + 0.8f + Hash01(i * 13 + 500 + k) * (hi.y - lo.y - 1.6f)};
    const bool onRoad =
        std::any_of(margins.begin(), margins.end(),
                    [&](const std::vector<Vec2>& margin) { return InsideConvex(margin, at); });
    if (onRoad) continue;
    auto* tuft = Shape(e, mapa, "Mata", at, -29);
    tuft->radius = 0.25f + Hash01(i + 900) * 0.35f;
    tuft->fillColor = kGrassDark;
    if (i % 4 == 0) {
      auto* flower = Shape(e, mapa, "Flor", at + Vec2{0.12f, 0.1f}, -28);
      flower->radius = 0.09f;
      flower->fillColor = i % 8 == 0 ? style::kGold : engine::colors::kWhite;
    }
  }
}

/// A chequered band covering the finish area, and a flag at each end.
void BuildFinish(engine::Engine& e, GameObject& mapa, const CapTrack::Finish& f) {
  GameObject* band = e.CreateObject("Cuadros", &mapa);
  band->transform().localPosition = f.at;
  band->transform().localRotation = f.angle;
  constexpr float kSquare = 0.4f;
  const int cols = std::max(1, static_cast<int>(std::round(f.size.x / kSquare)));
  const int rows = std::max(1, static_cast<int>(std::round(f.size.y / kSquare)));
  const Vec2 cell{f.size.x / cols, f.size.y / rows};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      auto* sq = Shape(
          e, *band, "Cuadro",
          {-f.size.x * 0.5f + cell.x * (c + 0.5f), -f.size.y * 0.5f + cell.y * (r + 0.5f)}, -18);
      sq->shape = engine::ShapeKind::kRectangle;
      sq->size = cell;
      sq->fillColor = (r + c) % 2 == 0 ? style::kInk : kKerb;
    }
  }
  for (int side = 0; side < 2; ++side) {
    GameObject* flag = e.CreateObject("Bandera", band);
    flag->transform().localPosition = {(side == 0 ? -1.0f : 1.0f) * (f.size.x * 0.5f + 0.35f),
                                       0.0f};
    auto* sprite = flag->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = e.renderer().sprites().Load("flag_finish");
    sprite->size = {1.3f, 1.3f};
    sprite->pivot = {0.25f, 0.1f};
    sprite->flipX = side == 1;
    sprite->sortingOrder = 6;
  }

  GameObject* meta = e.CreateObject("Meta", &mapa);
  meta->tag = "meta_chapas";
  meta->transform().localPosition = f.at;
  meta->transform().localRotation = f.angle;
  meta->AddComponent<engine::BoxCollider2D>(f.size)->isTrigger = true;
}

/// Layout `k`: every piece under one object "Mapa<k>", inactive until the match chooses it. The
/// checkpoints go under "Checks<k>" and into `checkpoints` in the file's order (finish first).
GameObject* BuildLayout(engine::Engine& e, const CapRaceTunables& t, const CapTrack& track, int k,
                        GameObject*& checks, std::vector<GameObject*>& checkpoints) {
  GameObject* mapa = e.CreateObject("Mapa" + std::to_string(k));
  Decorate(e, *mapa, track, k);

  // The road: a bold outline, a light kerb, the sand; each piece is also a road area.
  for (size_t i = 0; i < track.roads.size(); ++i) {
    const std::vector<Vec2>& road = track.roads[i];
    Polygon(e, *mapa, "Borde", Grown(road, 0.2f), style::kInk.WithAlpha(0.55f), -22);
    Polygon(e, *mapa, "Bordillo", Grown(road, 0.12f), kKerb, -21);
    Polygon(e, *mapa, "Camino", road, kRoad, -20);
    GameObject* area = e.CreateObject("CaminoArea" + std::to_string(i), mapa);
    area->tag = "camino_chapas";
    area->AddComponent<engine::PolygonCollider2D>(road)->isTrigger = true;
  }

  // Start line across the road through both starting points.
  if (track.start.size() == 2 && track.path.size() >= 2) {
    const Vec2 dir = (track.path[1].at - track.path[0].at).Normalized();
    const Vec2 mid = (track.start[0] + track.start[1]) * 0.5f - dir * (t.capRadius + 0.15f);
    auto* line = Shape(e, *mapa, "Salida", mid, -17);
    line->shape = engine::ShapeKind::kRectangle;
    line->size = {track.path[0].width, 0.14f};
    line->fillColor = kKerb;
    line->gameObject().transform().localRotation = std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
  }

  BuildFinish(e, *mapa, track.finish);

  // Fences and cushions: wooden planks with a dark outline.
  for (const auto& wall : track.walls) {
    GameObject* go = e.CreateObject("Muro", mapa);
    auto* collider = go->AddComponent<engine::PolygonCollider2D>(wall);
    collider->bounciness = t.wallBounciness;
    collider->friction = 0.1f;
    auto* plank = go->AddComponent<engine::ShapeRenderer>();
    plank->shape = engine::ShapeKind::kPolygon;
    plank->points = wall;
    plank->fillColor = kWood;
    plank->outlineColor = style::kInk;
    plank->outlineWidth = 0.07f;
    plank->sortingOrder = -5;
  }

  // Checkpoints: triggers on the road, each marked by a faint arrow towards the next one.
  checks = e.CreateObject("Checks" + std::to_string(k));
  for (size_t i = 0; i < track.checkpoints.size(); ++i) {
    const CapTrack::Checkpoint& c = track.checkpoints[i];
    GameObject* go = e.CreateObject("CheckPoint" + std::to_string(i), checks);
    go->tag = "checkpoint";
    go->transform().localPosition = c.at;
    go->AddComponent<engine::CircleCollider2D>(c.radius)->isTrigger = true;
    const Vec2 next = i == 0 ? track.finish.at : track.checkpoints[i - 1].at;
    const Vec2 dir = (next - c.at).Normalized();
    auto* chevron = Shape(e, *go, "Flecha", {}, -16);
    chevron->shape = engine::ShapeKind::kPolygon;
    chevron->points = {{-0.22f, -0.12f}, {0.22f, -0.12f}, {0.0f, 0.2f}};
    chevron->fillColor = kKerb.WithAlpha(0.7f);
    chevron->gameObject().transform().localRotation = std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
    checkpoints.push_back(go);
  }
  mapa->SetActive(false);
  checks->SetActive(false);
  return mapa;
}

// ---- caps -------------------------------------------------------------------------------------

GameObject* BuildArrow(engine::Engine& e, GameObject& cap, int player) {
  GameObject* arrow = e.CreateObject("Flecha", &cap);
  const Color color = match_kit::PlayerColor(player);
  auto* shaft = Shape(e, *arrow, "Asta", {0.0f, 0.78f}, 13);
  shaft->shape = engine::ShapeKind::kRectangle;
  shaft->size = {0.14f, 0.72f};
  shaft->fillColor = color;
  shaft->outlineColor = style::kInk;
  shaft->outlineWidth = 0.035f;
  auto* head = Shape(e, *arrow, "Punta", {}, 14);
  head->shape = engine::ShapeKind::kPolygon;
  head->points = {{-0.26f, 1.12f}, {0.26f, 1.12f}, {0.0f, 1.5f}};
  head->fillColor = color;
  head->outlineColor = style::kInk;
  head->outlineWidth = 0.035f;
  arrow->SetActive(false);
  return arrow;
}

GameObject* BuildReadyRing(engine::Engine& e, GameObject& cap, const CapRaceTunables& t) {
  GameObject* ring = e.CreateObject("IndicadorTirar", &cap);
  auto* band = Shape(e, *ring, "Aro", {}, 9);
  band->shape = engine::ShapeKind::kRing;
  band->radius = t.capRadius + 0.16f;
  band->thickness = 0.07f;
  band->fillColor = kKerb;
  // Four ticks around the ring read as "ready" even where the ring blends into the road.
  for (int q = 0; q < 4; ++q) {
    GameObject* tick = e.CreateObject("Marca", ring);
    tick->transform().localRotation = 45.0f + 90.0f * q;
    auto* mark = Shape(e, *tick, "Punto", {0.0f, t.capRadius + 0.3f}, 9);
    mark->shape = engine::ShapeKind::kPolygon;
    mark->points = {{-0.09f, 0.06f}, {0.09f, 0.06f}, {0.0f, -0.08f}};
    mark->fillColor = kKerb;
    mark->outlineColor = style::kInk;
    mark->outlineWidth = 0.025f;
  }
  auto* animator = ring->AddComponent<engine::Animator>();
  animator->AddState(
      "Pulso",
      AnimClip::Make(0.9f)
          .Scale("", {{0.0f, {1.0f, 1.0f}}, {0.45f, {1.15f, 1.15f}}, {0.9f, {1.0f, 1.0f}}})
          .Rotation("", {{0.0f, 0.0f}, {0.9f, 90.0f}}),
      {.loop = true});
  return ring;
}

GameObject* BuildExplosion(engine::Engine& e, GameObject& cap) {
  GameObject* boom = e.CreateObject("PartExplosion", &cap);
  auto* burst = boom->AddComponent<engine::ParticleBurst>();
  burst->sortingOrder = 16;
  burst->settings.burstCount = 28;
  burst->settings.lifetime = {0.4f, 1.0f};
  burst->settings.speed = {1.5f, 4.0f};
  burst->settings.startSize = 0.32f;
  burst->settings.endSize = 0.04f;
  burst->settings.shape = engine::ParticleShape::kStar;
  burst->settings.palette = {style::kOrange, style::kGold, Color::Hex(0xFF2A4B), style::kInk};
  burst->settings.drag = 2.0f;

  auto* ring = Shape(e, *boom, "Onda", {}, 15);
  ring->shape = engine::ShapeKind::kRing;
  ring->radius = 0.6f;
  ring->thickness = 0.18f;
  ring->fillColor = style::kOrange;
  auto* smoke = Shape(e, *boom, "Humo", {}, 14);
  smoke->radius = 0.55f;
  smoke->fillColor = style::kInk.WithAlpha(0.5f);
  auto* animator = boom->AddComponent<engine::Animator>();
  animator->AddState(
      "Explota",
      AnimClip::Make(1.5f)
          .Scale("Onda", {{0.0f, {0.4f, 0.4f}}, {0.35f, {2.0f, 2.0f}}})
          .Alpha("Onda", {{0.0f, 1.0f}, {0.35f, 0.0f}})
          .Scale("Humo", {{0.0f, {0.5f, 0.5f}}, {0.4f, {1.3f, 1.3f}}, {1.5f, {0.2f, 0.2f}}})
          .Alpha("Humo", {{0.0f, 0.9f}, {1.5f, 0.0f}}),
      {.loop = false});
  boom->SetActive(false);
  return boom;
}

Ctrl_Chapa* BuildCap(engine::Engine& e, const CapRaceTunables& t, int player, Vec2 at) {
  GameObject* go = e.CreateObject("Chapa" + std::to_string(player));
  go->transform().localPosition = at;
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->mass = t.capMass;
  body->linearDrag = t.capDrag;
  body->gravityScale = 0.0f;
  body->freezeRotation = true;
  auto* collider = go->AddComponent<engine::CircleCollider2D>(t.capRadius);
  collider->bounciness = t.capBounciness;
  collider->friction = 0.1f;

  GameObject* picture = e.CreateObject("Circulo", go);
  auto* shadow = Shape(e, *picture, "Sombra", {0.05f, -0.06f}, 10);
  shadow->radius = t.capRadius;
  shadow->fillColor = style::kInk.WithAlpha(0.25f);
  GameObject* art = e.CreateObject("Arte", picture);
  auto* sprite = art->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = CapSprite(e, player);
  sprite->size = {t.capRadius * 2.15f, t.capRadius * 2.15f};
  sprite->sortingOrder = 11;

  const bool two = match_kit::TwoPlayers();
  // Alone against the CPU the view is twice as tall: the cap sits lower, with more road ahead.
  const float ahead = two ? t.cameraAhead : t.cameraAhead + t.cameraSize * 0.6f;
  engine::Camera* camera = match_kit::BuildPlayerCamera(e, player,
                                                        {.orthographicSize = t.cameraSize,
                                                         .background = kMeadow,
                                                         .position = at + Vec2{0.0f, ahead}});

  auto* chapa = go->AddComponent<Ctrl_Chapa>();
  chapa->camChapa = camera;
  chapa->body = body;
  chapa->iJugador = player;
  chapa->tunables = &t;
  chapa->goCirculo = picture;
  chapa->goFlecha = BuildArrow(e, *go, player);
  chapa->goIndicadorTirar = BuildReadyRing(e, *go, t);
  chapa->goPartExplosion = BuildExplosion(e, *go);
  return chapa;
}

// ---- minimap ----------------------------------------------------------------------------------

constexpr float kBarWidth = 600.0f;

/// One copy of the minimap in `parent` (a player's half, laid out as that player sees it).
Ctrl_MiniMapa* BuildMiniMap(engine::Engine& e, GameObject& parent,
                            const std::vector<engine::Sprite>& caps) {
  GameObject* go = engine::CreateUIObject(
      e, "MiniMapa", parent,
      RectSettings::At({0.5f, 0.0f}, {0.0f, 56.0f}, {kBarWidth + 120.0f, 80.0f}));
  // A picture: taps go through it, and the UI's hit tests need not look inside.
  go->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  engine::CreateImage(e, "Fondo", *go,
                      {.rect = RectSettings::At({0.5f, 0.5f}, {}, {kBarWidth + 110.0f, 72.0f}),
                       .color = style::kInk.WithAlpha(0.45f),
                       .cornerRadius = 36.0f,
                       .raycastTarget = false});
  engine::CreateImage(e, "Barra", *go,
                      {.rect = RectSettings::At({0.5f, 0.5f}, {}, {kBarWidth, 12.0f}),
                       .color = kKerb.WithAlpha(0.8f),
                       .cornerRadius = 6.0f,
                       .raycastTarget = false});
  auto* mini = go->AddComponent<Ctrl_MiniMapa>();
  // Start: a white post; finish: the chequered flag.
  GameObject* inicio =
      engine::CreateUIObject(e, "Inicio", *go, RectSettings::At({0.5f, 0.5f}, {}, {20.0f, 44.0f}));
  inicio->transform().localPosition = {-kBarWidth * 0.5f, 0.0f};
  engine::CreateImage(e, "Poste", *inicio,
                      {.color = kKerb, .cornerRadius = 8.0f, .raycastTarget = false});
  GameObject* fin =
      engine::CreateUIObject(e, "Fin", *go, RectSettings::At({0.5f, 0.5f}, {}, {64.0f, 64.0f}));
  fin->transform().localPosition = {kBarWidth * 0.5f, 0.0f};
  engine::CreateImage(e, "Bandera", *fin,
                      {.sprite = e.renderer().sprites().Load("flag_finish"),
                       .preserveAspect = true,
                       .aspectRatio = 1.0f,
                       .raycastTarget = false});
  mini->goInicio = inicio;
  mini->goFIn = fin;
  for (int p = 0; p < 2; ++p) {
    // Player 1's marker rides above the bar, player 2's below it (as each player sees their own
    // copy, their marker is the one nearer to the track view).
    GameObject* marker = engine::CreateUIObject(
        e, p == 0 ? "Chapa1" : "Chapa2", *go,
        RectSettings::At({0.5f, 0.5f}, {0.0f, p == 0 ? -20.0f : 20.0f}, {58.0f, 58.0f}));
    marker->transform().localPosition = {-kBarWidth * 0.5f, 0.0f};
    engine::CreateImage(e, "Icono", *marker,
                        {.sprite = caps[static_cast<size_t>(p)],
                         .preserveAspect = true,
                         .aspectRatio = 1.0f,
                         .raycastTarget = false});
    mini->lChapas.push_back(marker);
  }
  return mini;
}

// ---- shooters ---------------------------------------------------------------------------------

Ctrl_TiradorChapas* BuildShooter(engine::Engine& e, GameObject& canvas, const CapRaceTunables& t,
                                 int player, Ctrl_Chapa* chapa, bool hints,
                                 const std::vector<engine::Sprite>& caps,
                                 std::vector<Ctrl_MiniMapa*>& minis) {
  const bool two = match_kit::TwoPlayers();
  // Each player's region is their own half, also alone against the CPU (a drag may start
  // anywhere there: only its length and direction count), short of the band at the player's
  // edge where the banner sits.
  GameObject* half = match_kit::PlayerHalf(e, canvas, player, "Mitad" + std::to_string(player));
  GameObject* pad = engine::CreateUIObject(e, "Tirador" + std::to_string(player), *half,
                                           {.anchorMin = {0.0f, 0.0f},
                                            .anchorMax = {1.0f, 1.0f},
                                            .pivot = {0.5f, 0.0f},
                                            .sizeDelta = {0.0f, -style::kControlReserve}});
  // The region's picture: a strip in the player's colour along its edge nearest the player.
  engine::Image* strip =
      engine::CreateImage(e, "Franja", *pad,
                          {.rect = RectSettings::At({0.5f, 1.0f}, {0.0f, -4.0f}, {1080.0f, 14.0f}),
                           .color = match_kit::PlayerColor(player),
                           .raycastTarget = false});
  // The minimap sits at the top of the player's view as they see it: by the line between the
  // halves, or at the top of the screen for the lone player's full view.
  if (two) {
    minis.push_back(BuildMiniMap(e, *half, caps));
  } else if (player == 1) {
    GameObject* full = engine::CreateUIObject(
        e, "Vista1", canvas, style::Centered({0.5f, 0.5f}, {}, {1080.0f, 1920.0f}));
    minis.push_back(BuildMiniMap(e, *full, caps));
  }

  auto* tirador = pad->AddComponent<Ctrl_TiradorChapas>();
  tirador->chapa = chapa;
  tirador->rotado = player == 2;
  tirador->tunables = &t;
  tirador->mainCamera = chapa->camChapa;
  tirador->imagen = strip;
  tirador->id = "caprace.p" + std::to_string(player) + ".pad";
  // On a shared keyboard both players look at the screen from below, so each arrow swings the
  // aim's tip towards its own side of the screen. Player 2's arrow usually points down the screen,
  // where that is the other way round: their right arrow turns counter-clockwise.
  const bool swap = player == 2;
  tirador->keysIzquierda = match_kit::KeysFor(
      player, swap ? &match_kit::PlayerKeys::right : &match_kit::PlayerKeys::left);
  tirador->keysDerecha = match_kit::KeysFor(
      player, swap ? &match_kit::PlayerKeys::left : &match_kit::PlayerKeys::right);
  tirador->keysCargar = match_kit::KeysFor(player, &match_kit::PlayerKeys::action);
  tirador->pads = match_kit::PadsFor(player);
  e.ui().RecordId(tirador->id);

  // Key chips near the player's edge: the two turn keys and the charge key. They are read by
  // whoever sits at the keyboard, below the screen, so player 2's are turned back upright and laid
  // out left to right as the screen shows them.
  const match_kit::PlayerKeys& keys = match_kit::KeysOf(player);
  const engine::Key chips[3] = {keys.left, keys.right, keys.action};
  // With a pad: the stick aims (the d-pad turns like the keys), A or the right trigger charges.
  const engine::PadButton kPadGlyphs[3] = {engine::PadButton::kLeftStick,
                                           engine::PadButton::kDpadRight, engine::PadButton::kA};
  const float widths[3] = {96.0f, 96.0f, 170.0f};
  float x = 40.0f;
  constexpr float fromEdge = 40.0f;
  for (int i = 0; i < 3; ++i) {
    const int k = swap ? 2 - i : i;  // player 2's half is turned: its left is the screen's right
    engine::GameObject* chip = match_kit::KeyChip(
        e, *pad,
        style::Centered({0.0f, 1.0f}, {x + widths[k] * 0.5f, -fromEdge - 48.0f},
                        {widths[k], 96.0f}),
        match_kit::KeyLabel(chips[k]), hints, match_kit::PadGlyph{kPadGlyphs[k], player});
    if (swap) chip->transform().localRotation = 180.0f;
    x += widths[k] + 16.0f;
  }
  return tirador;
}

// ---- build ------------------------------------------------------------------------------------

void BuildCapRace(engine::Engine& e, const MatchSetup& setup) {
  // The controller comes first so that it is the scene's Instance and starts before the rest.
  auto* game = match_kit::CreateController<Ctrl_GameCapRace>(e, Game::game::CapRace, setup);
  game->tunables = LoadCapRaceTunables(e);
  game->sounds = CapRaceSounds::Get();
  const CapRaceTunables& t = game->tunables;

  std::vector<GameObject*>* lists[3] = {&game->lCheckpoints1, &game->lCheckpoints2,
                                        &game->lCheckpoints3};
  for (int k = 1; k <= 3; ++k) {
    const CapTrack track = LoadCapTrack(e, k, t.distMaxFuerzaMax);
    GameObject* checks = nullptr;
    game->lMapas.push_back(BuildLayout(e, t, track, k, checks, *lists[k - 1]));
    game->lChecksCollecion.push_back(checks);
    std::vector<Vec2> salida = track.start;
    salida.resize(2, track.path.empty() ? Vec2{} : track.path.front().at);
    game->lSalidas.push_back(salida);
  }

  // The caps wait on layout 1's start until the match chooses its layout.
  Ctrl_Chapa* cap1 = BuildCap(e, t, 1, game->lSalidas[0][0]);
  Ctrl_Chapa* cap2 = BuildCap(e, t, 2, game->lSalidas[0][1]);
  game->lChapas = {cap1, cap2};

  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "CapRaceCanvas", .sortingOrder = 5});
  GameObject& root = canvas->gameObject();
  const bool two = !setup.vsCPU;
  if (two)
    engine::CreateImage(e, "Division", root,
                        {.rect = RectSettings::At({0.5f, 0.5f}, {}, {1080.0f, 10.0f}),
                         .color = style::kInk,
                         .raycastTarget = false});
  const std::vector<engine::Sprite> caps = {CapSprite(e, 1), CapSprite(e, 2)};
  const bool hints = match_kit::ShowKeyHints(e, t.keyHints);
  std::vector<Ctrl_MiniMapa*> minis;
  game->lTiradoresChapas = {BuildShooter(e, root, t, 1, cap1, hints, caps, minis),
                            BuildShooter(e, root, t, 2, cap2, hints && two, caps, minis)};
  game->lTiradoresChapas[1]->cpuControlled = setup.vsCPU;
  game->miniMapa = minis.empty() ? nullptr : minis.front();
  if (game->miniMapa) game->miniMapa->lCopias.assign(minis.begin() + 1, minis.end());

  match_kit::FinishMatchScene(e, *game, {.ids = {"caprace.p1.pad", "caprace.p2.pad"}});
}

match_kit::MatchSceneRegistrar reg(Game::game::CapRace, &BuildCapRace, &CapRaceSounds::Cues);

}  // namespace

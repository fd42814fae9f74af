// The scene "Tag". Sections:
//   layout    the playground: its rectangle, obstacles, mud, cap spots, escape spots, starts
//   drawing   small drawing helpers (the pictures themselves are in tag_art.cpp)
//   world     floor, fence, obstacles, mud, the golden cap, the boot template, the navigation mesh
//   runners   each runner with its figure, cap, effects, radar arrow and camera
//   hud       the sticks with their key chips and the cap badge beside each score
//   build     the controller and the wiring
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_burst.h"
#include "engine/anim/trail_renderer.h"
#include "engine/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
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
#include "games/tag/ctrl_corredor_tag.h"
#include "games/tag/ctrl_game_tag.h"
#include "games/tag/ctrl_gorra_tag.h"
#include "games/tag/ia_corredor.h"
#include "games/tag/tag_art.h"
#include "games/tag/tag_sounds.h"
#include "games/tag/tag_tunables.h"
#include "session/match_kit.h"
#include "session/scene_art.h"
#include "session/ui_style.h"

namespace {

using tag_art::ArrowPoints;
using tag_art::BootSvg;

using match_kit::Hash01;
using match_kit::Shape;

using engine::AnimClip;
using engine::Color;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;

// ---- layout -----------------------------------------------------------------------------------

// The playground's walkable rectangle, world units (the fence stands just outside it).
constexpr Vec2 kMin{-15.0f, -21.0f};
// Together with kMin this gives a field of 30 by 42 units centred on the origin. The floor, fence,
// grass tufts and navigation area are computed from the two corners, but the obstacles, mud and
// spots below are fixed numbers and have to be moved by hand if the field changes.
constexpr Vec2 kMax{15.0f, 21.0f};
// Used for both the runner's collider and the navigation agent's radius, so planned paths keep the
// clearance the body needs. A separate value for either could send the CPU through a gap it does
// not fit.
constexpr float kRunnerRadius = 0.5f;
// The layer of the boots' trigger areas. Boots never care about one another, and several may
// lie on one spot: without this their pairs would grow with the square of the boots on the field.
constexpr int kBootLayer = 8;

struct Block {
  const char* kind;  // "sandbox", "bench", "slide", "hedge"
  Vec2 center;
  Vec2 size;
};
// The sandbox in the middle is the loop to run round (8 × 8: long enough to keep a chaser at bay
// for a while); benches, slides and hedges make corners to cut and lanes to dodge through.
constexpr Block kBlocks[] = {
    {"sandbox", {0.0f, 0.0f}, {8.0f, 8.0f}}, {"bench", {-8.0f, 11.0f}, {5.0f, 1.2f}},
    {"bench", {8.0f, -11.0f}, {5.0f, 1.2f}}, {"slide", {-9.0f, -2.0f}, {2.4f, 5.0f}},
    {"slide", {9.0f, 3.0f}, {2.4f, 5.0f}},   {"hedge", {-12.0f, 6.0f}, {1.2f, 5.0f}},
    {"hedge", {12.0f, -7.0f}, {1.2f, 5.0f}}, {"hedge", {-4.0f, -14.5f}, {5.0f, 1.2f}},
    {"hedge", {4.0f, 14.5f}, {5.0f, 1.2f}},
};

// The radius is that of the trunk's collider. The canopy is drawn 0.15 wider, so it reaches a
// little past what a runner bumps into.
struct Tree {
  Vec2 center;
  float radius;
};
// The trees come in pairs of equal size mirrored through the centre, so each player's side offers
// the same cover. Their place in the list also decides the shade of green.
constexpr Tree kTrees[] = {{{-10.5f, -15.5f}, 1.2f}, {{10.5f, 15.5f}, 1.2f},
                           {{-11.0f, 16.5f}, 1.0f},  {{11.0f, -16.5f}, 1.0f},
                           {{5.5f, 6.5f}, 0.9f},     {{-5.5f, -6.5f}, 0.9f}};

struct Mud {
  Vec2 center;
  Vec2 size;
};
// Two patches overlap north-west of the sandbox: a runner can stand in both at once.
constexpr Mud kMud[] = {{{-7.0f, 15.0f}, {4.0f, 3.0f}}, {{-4.2f, 14.5f}, {3.2f, 2.6f}},
                        {{6.0f, -15.0f}, {4.5f, 3.0f}}, {{-13.0f, -8.0f}, {3.2f, 4.0f}},
                        {{13.0f, 9.0f}, {3.2f, 4.0f}},  {{-5.6f, 0.0f}, {2.2f, 4.6f}}};

// Where the golden cap and the boots may appear (and where the CPU wanders while searching).
constexpr Vec2 kSpots[] = {{-12.0f, 18.5f},
                           {0.0f, 18.5f},
                           {12.0f, 18.0f},
                           {-5.0f, 7.5f},
                           {5.0f, 9.5f},
                           {-12.5f, 0.5f},
                           {12.5f, -1.0f},
                           {-5.0f, -9.0f},
                           {5.0f, -7.5f},
                           {-12.0f, -18.5f},
                           {0.0f, -18.5f},
                           {12.0f, -18.0f},
                           {0.0f, 10.5f},
                           {0.0f, -10.5f},
                           {6.5f, 0.5f},
                           // A second spot near each far corner: a CPU wandering between spots
                           // passes within sight of a cap lying in a corner about twice as often.
                           {-13.5f, 12.5f},
                           {13.5f, -12.5f},
                           {7.0f, 17.5f},
                           {-7.0f, -17.5f}};
// Where the CPU runs to while it wears the cap: the far corners and edges.
constexpr Vec2 kEscapes[] = {{-13.5f, 19.5f}, {13.5f, 19.5f}, {-13.5f, -19.5f}, {13.5f, -19.5f},
                             {0.0f, 20.0f},   {0.0f, -20.0f}, {-13.5f, -2.5f},  {13.5f, 3.0f}};

// Index = player - 1. The starts face each other across the sandbox, whose edge lies 3 units from
// the centre, so each runner begins 4.5 units clear of it and 15 units from the other.
constexpr Vec2 kStart[2] = {{0.0f, -7.5f}, {0.0f, 7.5f}};

using style::kGrass;
using style::kGrassDark;
constexpr Color kFloor = Color::Hex(0xF2D8A7);
constexpr Color kFloorLine = Color::Hex(0xFFF8EC);
constexpr Color kWood = Color::Hex(0xB9825A);
constexpr Color kWoodDark = Color::Hex(0x8A5A3B);
constexpr Color kSand = Color::Hex(0xFFE3A3);
constexpr Color kHedge = Color::Hex(0x4E9A3A);
constexpr Color kMudColor = Color::Hex(0x8B5E3C);
constexpr Color kMudDark = Color::Hex(0x6B4427);

// ---- drawing ----------------------------------------------------------------------------------

engine::ShapeRenderer* RoundBox(engine::Engine& e, GameObject& parent, const std::string& name,
                                Vec2 at, Vec2 size, Color fill, int order, float corner = 0.3f,
                                float outline = 0.12f) {
  auto* shape = Shape(e, parent, name, at, order);
  shape->shape = engine::ShapeKind::kRoundedRectangle;
  shape->size = size;
  shape->cornerRadius = corner;
  shape->fillColor = fill;
  shape->outlineColor = style::kInk;
  shape->outlineWidth = outline;
  return shape;
}

// The circular counterpart of RoundBox. Its outline width defaults to 0, so shadows, leaves and
// grass tufts show no edge even though the ink colour is set.
engine::ShapeRenderer* Disc(engine::Engine& e, GameObject& parent, const std::string& name, Vec2 at,
                            float radius, Color fill, int order, float outline = 0.0f) {
  auto* shape = Shape(e, parent, name, at, order);
  shape->shape = engine::ShapeKind::kCircle;
  shape->radius = radius;
  shape->fillColor = fill;
  shape->outlineColor = style::kInk;
  shape->outlineWidth = outline;
  return shape;
}

// Adds a sprite at the parent's own origin. A caller that wants it elsewhere moves the returned
// renderer's object, as the stun stars do.
engine::SpriteRenderer* Picture(engine::Engine& e, GameObject& parent, const std::string& name,
                                const engine::Sprite& sprite, Vec2 size, int order) {
  GameObject* go = e.CreateObject(name, &parent);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->size = size;
  renderer->sortingOrder = order;
  return renderer;
}

// ---- world ------------------------------------------------------------------------------------

void StaticBox(GameObject& go, Vec2 size) {
  // No Rigidbody2D goes with it, which keeps the collider static: it blocks the runners and is
  // gathered by the navigation surface.
  go.AddComponent<engine::BoxCollider2D>(size);
}

// Builds one object at the block's centre that carries the collider, with the drawing as children
// placed relative to it. Only the block's own box collides; the parts drawn on top are decoration.
void BuildBlock(engine::Engine& e, GameObject& parent, const Block& b) {
  GameObject* go = e.CreateObject(b.kind, &parent);
  go->transform().localPosition = b.center;
  StaticBox(*go, b.size);
  // Copied into a std::string so that the comparisons below look at the text and not at the
  // pointers.
  const std::string kind = b.kind;
  if (kind == "sandbox") {
    // The sand is 1 unit smaller than the frame in each direction, so a 6 by 6 sandbox shows 5 by
    // 5 of sand inside a wooden rim 0.5 wide.
    RoundBox(e, *go, "Marco", {}, b.size, kWood, 1, 0.5f, 0.14f);
    RoundBox(e, *go, "Arena", {}, b.size - Vec2{1.0f, 1.0f}, kSand, 2, 0.3f, 0.08f);
    // A bucket and a spade left in the sand.
    Disc(e, *go, "Cubo", {-1.0f, 0.8f}, 0.55f, style::kPlayer2, 3, 0.1f);
    Disc(e, *go, "CuboDentro", {-1.0f, 0.8f}, 0.32f, Color::Hex(0xC9354F), 4);
    RoundBox(e, *go, "Pala", {1.0f, -0.9f}, {0.35f, 1.5f}, style::kGold, 3, 0.15f, 0.08f)
        ->gameObject()
        .transform()
        .localRotation = 35.0f;
    Disc(e, *go, "Castillo", {0.9f, 1.0f}, 0.45f, Color::Hex(0xE9C27A), 3, 0.08f);
  } else if (kind == "bench") {
    RoundBox(e, *go, "Asiento", {}, b.size, kWood, 1, 0.2f);
    // The loop takes only -1 and 1, giving two dark seams. On a bench 1.2 deep they lie at 0.264
    // above and below the middle.
    for (int i = -1; i <= 1; i += 2) {
      RoundBox(e, *go, "Tabla", {0.0f, i * b.size.y * 0.22f}, {b.size.x - 0.4f, 0.06f}, kWoodDark,
               2, 0.03f, 0.0f);
    }
  } else if (kind == "slide") {
    RoundBox(e, *go, "Rampa", {}, b.size, style::kOrange, 1, 0.5f);
    RoundBox(e, *go, "Pista", {0.0f, -0.3f}, {b.size.x * 0.5f, b.size.y - 1.4f}, style::kGold, 2,
             0.3f, 0.08f);
    // Placed from the top end so it follows the slide's length. For a slide 5 long the centre is
    // at 2.5 - 0.6 = 1.9, so the ladder covers 1.5 to 2.3 and stays inside the outline.
    RoundBox(e, *go, "Escalera", {0.0f, b.size.y * 0.5f - 0.6f}, {b.size.x - 0.4f, 0.8f},
             style::kPurple, 2, 0.2f, 0.08f);
  } else {
    RoundBox(e, *go, "Seto", {}, b.size, kHedge, 1, 0.55f);
    // Spreads the leaves evenly along the longer side. A hedge 5 long gets 5 / 1.2 = 4 after
    // truncation, and t runs through -0.375, -0.125, 0.125 and 0.375, which puts them at -1.875,
    // -0.625, 0.625 and 1.875.
    const int bumps = static_cast<int>(std::max(b.size.x, b.size.y) / 1.2f);
    for (int i = 0; i < bumps; ++i) {
      const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bumps) - 0.5f;
      const Vec2 at = b.size.x > b.size.y ? Vec2{t * b.size.x, 0.0f} : Vec2{0.0f, t * b.size.y};
      Disc(e, *go, "Hoja", at, 0.28f, kGrassDark, 2);
    }
  }
}

// The collider has the plain radius, while the canopy is drawn at orders 15 and 16, above the
// runner's figure and cap at 10 and 12. A runner brushing the trunk therefore passes under the
// leaves.
void BuildTree(engine::Engine& e, GameObject& parent, const Tree& t, int index) {
  GameObject* go = e.CreateObject("Arbol", &parent);
  go->transform().localPosition = t.center;
  go->AddComponent<engine::CircleCollider2D>(t.radius);
  Disc(e, *go, "Sombra", {0.25f, -0.25f}, t.radius + 0.1f, style::kInk.WithAlpha(0.18f), 0);
  Disc(e, *go, "Copa", {}, t.radius + 0.15f,
       index % 2 == 0 ? Color::Hex(0x3F8F3A) : Color::Hex(0x4FA044), 15, 0.14f);
  Disc(e, *go, "Brillo", {-t.radius * 0.3f, t.radius * 0.3f}, t.radius * 0.45f,
       Color::Hex(0x7BC86C), 16);
}

/// Side of each stick's touch region, canvas units.
constexpr float kStickSize = 380.0f;
/// World units of grass a view may show beyond the fence.
constexpr float kViewPastFence = 1.2f;
/// The fence's thickness, world units.
constexpr float kFence = 0.8f;

void BuildFloorAndFence(engine::Engine& e, GameObject& parent) {
  const Vec2 size = kMax - kMin;
  const Vec2 mid = (kMin + kMax) * 0.5f;
  // Tufts of darker grass outside the fence.
  for (int i = 0; i < 90; ++i) {
    const float x = kMin.x - 8.0f + Hash01(i) * (size.x + 16.0f);
    const float y = kMin.y - 8.0f + Hash01(i + 500) * (size.y + 16.0f);
    if (x > kMin.x - 1.5f && x < kMax.x + 1.5f && y > kMin.y - 1.5f && y < kMax.y + 1.5f) continue;
    Disc(e, parent, "Mata", {x, y}, 0.35f + Hash01(i + 900) * 0.4f, kGrassDark, -12);
  }
  RoundBox(e, parent, "Suelo", mid, size + Vec2{0.6f, 0.6f}, kFloor, -11, 0.8f, 0.0f);
  // Chalk games drawn on the floor: a hopscotch and two circles.
  for (int i = 0; i < 5; ++i) {
    auto* box = RoundBox(e, parent, "Rayuela", {-8.5f, -10.0f + i * 1.3f}, {1.2f, 1.2f}, kFloor,
                         -10, 0.05f, 0.07f);
    box->outlineColor = kFloorLine;
  }
  for (const Vec2 at : {Vec2{8.0f, 11.0f}, Vec2{-8.0f, -17.0f}}) {
    auto* ring = Shape(e, parent, "Tiza", at, -10);
    ring->shape = engine::ShapeKind::kRing;
    ring->radius = 1.6f;
    ring->thickness = 0.09f;
    ring->fillColor = kFloorLine;
  }
  // The fence: four static walls just outside the rectangle, drawn as planks with posts.
  const float t = kFence;
  struct Wall {
    Vec2 at, size;
  };
  const Wall walls[] = {{{mid.x, kMax.y + t * 0.5f}, {size.x + 2 * t, t}},
                        {{mid.x, kMin.y - t * 0.5f}, {size.x + 2 * t, t}},
                        {{kMin.x - t * 0.5f, mid.y}, {t, size.y}},
                        {{kMax.x + t * 0.5f, mid.y}, {t, size.y}}};
  for (const Wall& w : walls) {
    GameObject* go = e.CreateObject("Valla", &parent);
    go->transform().localPosition = w.at;
    StaticBox(*go, w.size);
    RoundBox(e, *go, "Tablas", {}, w.size, kWood, 1, 0.25f);
    const bool across = w.size.x > w.size.y;
    const float length = across ? w.size.x : w.size.y;
    for (float s = -length * 0.5f + 0.6f; s < length * 0.5f; s += 3.0f) {
      Disc(e, *go, "Poste", across ? Vec2{s, 0.0f} : Vec2{0.0f, s}, 0.5f, kWoodDark, 2, 0.1f);
    }
  }
}

std::vector<GameObject*> BuildMud(engine::Engine& e, GameObject& parent) {
  std::vector<GameObject*> out;
  int n = 0;
  for (const Mud& m : kMud) {
    GameObject* go = e.CreateObject("Barro", &parent);
    go->tag = "barro_tag";
    go->transform().localPosition = m.center;
    auto* area = go->AddComponent<engine::BoxCollider2D>(m.size);
    // A trigger lets runners pass through and reports entering and leaving. Each patch has its own
    // collider, so the runner's count goes up and down once per patch.
    area->isTrigger = true;
    // The corner radius is 0.45 of the shorter side, 1.35 for a patch of 4 by 3, which gives a
    // nearly round puddle. Order -8 lies above the floor and the chalk and below everything on a
    // runner.
    auto* puddle = RoundBox(e, *go, "Charco", {}, m.size, kMudColor, -8,
                            std::min(m.size.x, m.size.y) * 0.45f, 0.1f);
    puddle->outlineColor = kMudDark;
    for (int i = 0; i < 4; ++i) {
      // With six patches n * 7 + i goes up to 38, so the offsets 50 and 90 keep the inputs for x,
      // y and radius apart. The factor 0.6 draws the blots in towards the middle of the puddle.
      const Vec2 at{(Hash01(n * 7 + i) - 0.5f) * m.size.x * 0.6f,
                    (Hash01(n * 7 + i + 50) - 0.5f) * m.size.y * 0.6f};
      Disc(e, *go, "Burbuja", at, 0.18f + Hash01(n * 7 + i + 90) * 0.2f, kMudDark, -7);
    }
    out.push_back(go);
    ++n;
  }
  return out;
}

// Makes one empty object per position, in array order. They draw nothing and collide with nothing;
// the game and the CPU only read where they are. The count is passed because the array arrives as
// a bare pointer.
std::vector<GameObject*> BuildSpots(engine::Engine& e, GameObject& parent, const std::string& name,
                                    const Vec2* spots, size_t count) {
  std::vector<GameObject*> out;
  for (size_t i = 0; i < count; ++i) {
    GameObject* go = e.CreateObject(name + std::to_string(i), &parent);
    go->transform().localPosition = spots[i];
    out.push_back(go);
  }
  return out;
}

// Builds the cap at the parent's origin, in the middle of the sandbox. Ctrl_GameTag::Start moves
// it to a random spot through RandomPosGorra. Its trigger serves two readers: a runner's pick-up
// and Ctrl_GorraTag's removal of boots.
GameObject* BuildGoldenCap(engine::Engine& e, GameObject& parent) {
  GameObject* go = e.CreateObject("Gorra", &parent);
  go->tag = "gorra_tag";
  go->AddComponent<engine::CircleCollider2D>(0.7f)->isTrigger = true;
  go->AddComponent<Ctrl_GorraTag>();
  auto* glow = Shape(e, *go, "Brillo", {}, 4);
  glow->shape = engine::ShapeKind::kRing;
  glow->radius = 0.9f;
  glow->thickness = 0.14f;
  glow->fillColor = style::kGold;
  GameObject* art = e.CreateObject("Figura", go);
  auto* sprite = art->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = e.renderer().sprites().Load("cap_gold");
  sprite->size = {1.3f, 1.3f};
  sprite->sortingOrder = 5;
  auto* animator = go->AddComponent<engine::Animator>();
  // The ring has faded to 0 by the time it reaches full size, so its jump back to 0.8 at the loop
  // is not seen, and the cap ends at the scale it began with. The clip finds its targets by name,
  // so renaming Brillo or Figura means changing it here as well.
  animator->AddState(
      "Brilla",
      AnimClip::Make(1.0f)
          .Scale("Brillo", {{0.0f, {0.8f, 0.8f}}, {1.0f, {1.6f, 1.6f}}})
          .Alpha("Brillo", {{0.0f, 1.0f}, {1.0f, 0.0f}})
          .Scale("Figura", {{0.0f, {1.0f, 1.0f}}, {0.5f, {1.12f, 1.12f}}, {1.0f, {1.0f, 1.0f}}}),
      {.loop = true});
  return go;
}

/// One boot, inactive, under `parent`. A boot has a dynamic body (it never moves: no gravity, and
/// its only shape is a trigger) because two static triggers never meet, and the golden cap must
/// notice a boot that appears under it.
GameObject* MakeBoot(engine::Engine& e, GameObject& parent, const engine::Sprite& art,
                     const std::shared_ptr<const AnimClip>& hop) {
  GameObject* go = e.CreateObject("Bota", &parent);
  // Switched off before the body and trigger are added, so an unfinished boot cannot touch
  // anything at the parent's origin. CrearBotaRandom activates a copy after placing it.
  go->SetActive(false);
  go->tag = "bota_tag";
  go->layer = kBootLayer;
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->gravityScale = 0.0f;
  body->freezeRotation = true;
  go->AddComponent<engine::CircleCollider2D>(0.55f)->isTrigger = true;
  Disc(e, *go, "Sombra", {0.0f, -0.45f}, 0.45f, style::kInk.WithAlpha(0.15f), 3);
  GameObject* figure = e.CreateObject("Figura", go);
  auto* sprite = figure->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = art;
  sprite->size = {1.2f, 1.2f};
  sprite->sortingOrder = 4;
  // The clip is shared by every boot, while each has its own Animator and so its own time: boots
  // that appear at different moments hop out of step.
  go->AddComponent<engine::Animator>()->AddState("Salta", hop, {.loop = true});
  return go;
}

/// The hop every boot plays, made once for all of them.
std::shared_ptr<const AnimClip> BootHop() {
  // Held through a shared pointer to a const clip, so no boot can alter it for the others and it
  // lives as long as a boot or the factory still needs it. The first and last keys are equal,
  // which makes the loop seamless.
  return std::make_shared<const AnimClip>(
      AnimClip::Make(0.8f)
          .Position("Figura", {{0.0f, {0.0f, 0.0f}}, {0.4f, {0.0f, 0.25f}}, {0.8f, {0.0f, 0.0f}}},
                    engine::Ease::kInOut)
          .Rotation("Figura", {{0.0f, -6.0f}, {0.4f, 6.0f}, {0.8f, -6.0f}}));
}

engine::NavSurface* BuildNavigation(GameObject& patio) {
  auto* surface = patio.AddComponent<engine::NavSurface>();
  surface->settings.min = kMin;
  surface->settings.max = kMax;
  surface->settings.agentRadius = kRunnerRadius;
  // At 0.1 per cell the field of 30 by 42 units comes to 300 by 420, or 126,000 cells. Halving the
  // value would make four times as many.
  surface->settings.cellSize = 0.1f;
  // The walls, sandbox, benches, slides, hedges and trees are static colliders: gathered.
  surface->useStaticColliders = true;
  return surface;
}

// ---- runners ----------------------------------------------------------------------------------

GameObject* BuildStunEffect(engine::Engine& e, GameObject& parent) {
  // The whole effect hangs on this one object, so the runner shows or hides stars, ring and burst
  // with a single SetActive.
  GameObject* go = e.CreateObject("PartStunned", &parent);
  const engine::Sprite star = e.renderer().sprites().Load("star");
  GameObject* orbit = e.CreateObject("Orbita", go);
  for (int i = 0; i < 3; ++i) {
    // Three stars at 0, 120 and 240 degrees on a circle of radius 0.75, starting straight above
    // the runner.
    const Vec2 at = Vec2{0.0f, 0.75f}.Rotated(120.0f * static_cast<float>(i));
    Picture(e, *orbit, "Estrella", star, {0.5f, 0.5f}, 13)->gameObject().transform().localPosition =
        at;
  }
  auto* ring = Shape(e, *go, "Mareo", {}, 12);
  ring->shape = engine::ShapeKind::kRing;
  ring->radius = 0.8f;
  ring->thickness = 0.08f;
  ring->fillColor = Color::Hex(0xFFFFFF).WithAlpha(0.8f);
  auto* burst = go->AddComponent<engine::ParticleBurst>();
  burst->sortingOrder = 14;
  burst->settings.burstCount = 16;
  burst->settings.lifetime = {0.3f, 0.6f};
  burst->settings.speed = {2.0f, 4.0f};
  burst->settings.startSize = 0.3f;
  burst->settings.shape = engine::ParticleShape::kStar;
  burst->settings.palette = {style::kGold, Color::Hex(0xFFFFFF), style::kOrange};
  burst->settings.drag = 2.0f;
  // Only Orbita turns and the stars ride along as its children. It makes a full 360 degrees in 0.9
  // s, so the end of the loop lines up with its start.
  auto* animator = go->AddComponent<engine::Animator>();
  animator->AddState(
      "Gira",
      AnimClip::Make(0.9f)
          .Rotation("Orbita", {{0.0f, 0.0f}, {0.9f, 360.0f}})
          .Scale("Mareo", {{0.0f, {1.0f, 0.8f}}, {0.45f, {0.8f, 1.0f}}, {0.9f, {1.0f, 0.8f}}}),
      {.loop = true});
  // Hidden last, after the parts are in place. QuitarCorona shows it and EsperarQuitarStunned
  // hides it again.
  go->SetActive(false);
  return go;
}

GameObject* BuildMudSplash(engine::Engine& e, GameObject& parent) {
  GameObject* go = e.CreateObject("PartLodo", &parent);
  for (int i = 0; i < 4; ++i) {
    // The four drops sit at 45, 135, 225 and 315 degrees, 0.55 from the runner's centre, so they
    // peep out around the figure.
    const Vec2 at = Vec2{0.0f, 0.55f}.Rotated(45.0f + 90.0f * static_cast<float>(i));
    Disc(e, *go, "Gota" + std::to_string(i), at, 0.16f, kMudDark, 9, 0.04f);
  }
  auto* burst = go->AddComponent<engine::ParticleBurst>();
  burst->sortingOrder = 9;
  burst->settings.burstCount = 10;
  burst->settings.lifetime = {0.25f, 0.5f};
  burst->settings.speed = {1.0f, 2.5f};
  burst->settings.startSize = 0.22f;
  burst->settings.startColor = kMudColor;
  burst->settings.endColor = kMudDark.WithAlpha(0.0f);
  burst->settings.drag = 3.0f;
  auto* animator = go->AddComponent<engine::Animator>();
  AnimClip splash = AnimClip::Make(0.5f);
  for (int i = 0; i < 4; ++i) {
    // Even drops swell in the first quarter second and odd ones in the second, which makes
    // opposite pairs splash in turn over the 0.5 s loop. The names must match those given to the
    // drops above.
    const float phase = (i % 2 == 0) ? 0.0f : 0.25f;
    splash.Scale("Gota" + std::to_string(i),
                 {{phase, {0.6f, 0.6f}}, {phase + 0.25f, {1.3f, 1.3f}}});
  }
  animator->AddState("Salpica", splash, {.loop = true});
  go->SetActive(false);
  return go;
}

// A burst with no animator or lasting part. It plays when the object is activated, which is why
// Destello switches it off and on for each pick-up.
GameObject* BuildPickUpSparkle(engine::Engine& e, GameObject& parent) {
  GameObject* go = e.CreateObject("PartItem", &parent);
  auto* burst = go->AddComponent<engine::ParticleBurst>();
  burst->sortingOrder = 14;
  burst->settings.burstCount = 18;
  burst->settings.lifetime = {0.3f, 0.7f};
  burst->settings.speed = {2.5f, 5.0f};
  burst->settings.startSize = 0.35f;
  burst->settings.shape = engine::ParticleShape::kStar;
  burst->settings.palette = {style::kGold, Color::Hex(0xFFFFFF), Color::Hex(0xFFE49A)};
  burst->settings.drag = 2.5f;
  go->SetActive(false);
  return go;
}

// A child of the runner, so it is drawn along wherever the runner goes. With a lifetime of 0.35 s
// and a boosted speed of 20 units/s the trail is up to about 7 units long. Order 7 keeps it
// beneath the runner's shadow and figure.
engine::TrailRenderer* BuildBootTrail(engine::Engine& e, GameObject& parent) {
  GameObject* go = e.CreateObject("TrailBota", &parent);
  auto* trail = go->AddComponent<engine::TrailRenderer>(engine::TrailSettings{
      .time = 0.35f,
      .minVertexDistance = 0.1f,
      .startWidth = 0.9f,
      .endWidth = 0.0f,
      .startColor = style::kGold.WithAlpha(0.85f),
      .endColor = style::kOrange.WithAlpha(0.0f),
  });
  trail->sortingOrder = 7;
  go->SetActive(false);
  return trail;
}

GameObject* BuildRadar(engine::Engine& e, GameObject& parent) {
  // Rotation and pulse are kept on separate objects. Ctrl_GameTag turns this root, which swings
  // the arrow round the runner, while the animator moves only Flecha along the root's own up
  // direction. Writing both to one object would make them overwrite each other.
  GameObject* go = e.CreateObject("Radar", &parent);
  GameObject* holder = e.CreateObject("Flecha", go);
  holder->transform().localPosition = {0.0f, 1.9f};
  auto* arrow = Shape(e, *holder, "Punta", {}, 14);
  arrow->shape = engine::ShapeKind::kPolygon;
  arrow->points = ArrowPoints();
  arrow->fillColor = style::kGold;
  arrow->outlineColor = style::kInk;
  arrow->outlineWidth = 0.1f;
  holder->transform().localScale = {1.3f, 1.3f};
  auto* animator = go->AddComponent<engine::Animator>();
  animator->AddState(
      "Late",
      AnimClip::Make(0.6f).Position(
          "Flecha", {{0.0f, {0.0f, 1.8f}}, {0.3f, {0.0f, 2.2f}}, {0.6f, {0.0f, 1.8f}}},
          engine::Ease::kInOut),
      {.loop = true});
  go->SetActive(false);
  return go;
}

/// Keeps `camera`'s view on the playground: it may show a strip of grass beyond the fence, and
/// at the player's own edge as much more as the controls cover there, so that a runner at that
/// fence still stands above the stick.
void LimitCamera(Ctrl_CorredorTag& runner, const engine::Camera& camera) {
  const float halfH = camera.orthographicSize;
  const float canvasH = 1920.0f * camera.viewport.h;
  const float halfW = halfH * 1080.0f * camera.viewport.w / canvasH;
  const float controls = (style::kControlReserve + kStickSize) * 2.0f * halfH / canvasH;
  const float edge = kFence + kViewPastFence;
  // Each player's own edge of the screen shows the playground's bottom: player 2's view is turned,
  // and they sit at the top.
  runner.camaraMin = {kMin.x - edge + halfW, kMin.y - edge - controls + halfH};
  runner.camaraMax = {kMax.x + edge - halfW, kMax.y + edge - halfH};
}

Ctrl_CorredorTag* BuildRunner(engine::Engine& e, const TagTunables& t, int player) {
  GameObject* go = e.CreateObject("Corredor" + std::to_string(player));
  go->tag = "jugador_tag";
  go->transform().localPosition = kStart[player - 1];
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->gravityScale = 0.0f;
  body->freezeRotation = true;
  go->AddComponent<engine::CircleCollider2D>(kRunnerRadius);

  Disc(e, *go, "Sombra", {0.1f, -0.12f}, 0.7f, style::kInk.WithAlpha(0.2f), 8);
  // goChar (the animator) → Rot (faces the motion) → two poses of the stride and the cap.
  GameObject* figure = e.CreateObject("Char", go);
  GameObject* rot = e.CreateObject("Rot", figure);
  const engine::Sprite art =
      e.renderer().sprites().Load(player == 1 ? "runner_blue" : "runner_red");
  for (int pose = 0; pose < 2; ++pose) {
    auto* sprite = Picture(e, *rot, pose == 0 ? "PasoA" : "PasoB", art, {2.0f, 2.0f}, 10);
    sprite->flipX = pose == 1;
  }
  GameObject* cap = e.CreateObject("GorraOro", rot);
  auto* capSprite = cap->AddComponent<engine::SpriteRenderer>();
  capSprite->sprite = e.renderer().sprites().Load("cap_gold");
  capSprite->size = {1.35f, 1.35f};
  capSprite->sortingOrder = 12;
  cap->SetActive(false);

  auto* animator = figure->AddComponent<engine::Animator>();
  animator->AddState(
      "Idle",
      AnimClip::Make(1.2f)
          .Active("Rot/PasoA", {{0.0f, true}})
          .Active("Rot/PasoB", {{0.0f, false}})
          .Scale("", {{0.0f, {1.0f, 1.0f}}, {0.6f, {1.04f, 1.04f}}, {1.2f, {1.0f, 1.0f}}}),
      {.loop = true});
  animator->AddState("Run",
                     AnimClip::Make(0.4f)
                         .Active("Rot/PasoA", {{0.0f, true}, {0.2f, false}})
                         .Active("Rot/PasoB", {{0.0f, false}, {0.2f, true}})
                         .Scale("", {{0.0f, {1.0f, 1.0f}},
                                     {0.1f, {1.06f, 0.96f}},
                                     {0.2f, {1.0f, 1.0f}},
                                     {0.3f, {1.06f, 0.96f}},
                                     {0.4f, {1.0f, 1.0f}}}),
                     {.loop = true, .speed = 1.0f, .speedParameter = "velocidad"});
  animator->AddTransition("Idle", "Run",
                          {.conditions = {engine::Condition::Greater("velocidad", 0.04f)}});
  animator->AddTransition("Run", "Idle",
                          {.conditions = {engine::Condition::Less("velocidad", 0.04f)}});

  // The view keeps its runner above the stick: in a half it sits well above the centre; alone
  // against the CPU the view is twice as tall and the runner stays near its middle.
  const bool two = match_kit::TwoPlayers();
  const float lift = two ? 3.4f : 1.0f;
  // Player 2's camera is turned, so the same offset puts its runner above the centre as they see
  // it.
  const Vec2 offset{0.0f, -lift};
  engine::Camera* camera = match_kit::BuildPlayerCamera(e, player,
                                                        {.orthographicSize = t.cameraSize,
                                                         .background = kGrass,
                                                         .position = kStart[player - 1] + offset});

  auto* runner = go->AddComponent<Ctrl_CorredorTag>();
  runner->goChar = figure;
  runner->goCharRot = rot;
  runner->cameraPlayer = camera;
  if (camera) LimitCamera(*runner, *camera);
  runner->body = body;
  runner->goGorraOro = cap;
  runner->numJugador = player;
  runner->goPartStunned = BuildStunEffect(e, *go);
  runner->goPartLodo = BuildMudSplash(e, *go);
  runner->trailBota = BuildBootTrail(e, *go);
  runner->goPartItem = BuildPickUpSparkle(e, *go);
  runner->tunables = &t;
  // Player 2 faces the far end, towards player 1's side.
  if (player == 2) rot->transform().localRotation = 180.0f;
  return runner;
}

// ---- hud --------------------------------------------------------------------------------------

Ctrl_JoyStick* BuildStick(engine::Engine& e, GameObject& canvas, int player, bool hints) {
  GameObject* half = match_kit::PlayerHalf(e, canvas, player, "Mitad" + std::to_string(player));
  const Color color = player == 1 ? style::kPlayer1 : style::kPlayer2;
  Ctrl_JoyStick* stick = BuildJoystick(
      e, *half,
      {.id = "tag.p" + std::to_string(player) + ".stick",
       .rect = style::Centered({0.5f, 1.0f}, {0.0f, -(style::kControlReserve + kStickSize * 0.5f)},
                               {kStickSize, kStickSize}),
       .color = color,
       .movMax = 100.0f,
       .keys = player == 1 ? kJoystickKeysP1 : kJoystickKeysP2,
       // Alone against the CPU, player 1 may steer with either hand.
       .extraKeys = player == 1 && !match_kit::TwoPlayers() ? kJoystickKeysP2 : JoystickKeys{},
       .pads = match_kit::PadsFor(player)});
  const std::string label =
      player == 1 ? "WASD" : "\xE2\x86\x91\xE2\x86\x90\xE2\x86\x93\xE2\x86\x92";
  match_kit::KeyChip(e, stick->gameObject(),
                     RectSettings::At({1.0f, 0.0f}, {-30.0f, 60.0f}, {130.0f, 70.0f}), label, hints,
                     match_kit::PadGlyph{engine::PadButton::kLeftStick, player});
  return stick;
}

/// Shows a small golden cap beside the score of whoever wears it, in both halves, so each player
/// sees at a glance who holds it (a shape, not only a colour).
class CapBadges : public engine::Component {
 public:
  // Matched with badges by index. The pointers are not owned and are followed every frame, so the
  // runners have to stay alive as long as this component.
  std::vector<Ctrl_CorredorTag*> runners;
  /// [player - 1]: the badge beside that player's score.
  std::vector<GameObject*> badges;

  void Update() override {
    // Stops at the shorter of the two lists, so a badge without a runner is left as it is.
    for (size_t i = 0; i < badges.size() && i < runners.size(); ++i) {
      const bool show = runners[i]->conGorra;
      if (badges[i]->activeSelf() != show) badges[i]->SetActive(show);
    }
  }
};

void BuildCapBadges(engine::Engine& e, GameObject& canvas,
                    const std::vector<Ctrl_CorredorTag*>& runners) {
  GameObject* root = engine::CreateUIObject(e, "Insignias", canvas);
  auto* badges = root->AddComponent<CapBadges>();
  badges->runners = runners;
  const engine::Sprite cap = e.renderer().sprites().Load("cap_gold");
  // The kit's scoreboard sits at the right edge on the line between the halves: player 1's score
  // in its lower half, player 2's (turned) in its upper half.
  const Vec2 anchors[2] = {{1.0f, 0.5f + 65.0f / 1920.0f}, {1.0f, 0.5f - 65.0f / 1920.0f}};
  for (int p = 0; p < 2; ++p) {
    GameObject* badge =
        engine::CreateUIObject(e, "Gorra" + std::to_string(p + 1), *root,
                               style::Centered(anchors[p], {-230.0f, 0.0f}, {110.0f, 110.0f}));
    // Turned with player 2's score, which faces the far player only when there is one.
    if (p == 1 && match_kit::TwoPlayers()) badge->transform().localRotation = 180.0f;
    engine::CreateImage(
        e, "Fondo", *badge,
        {.color = style::kInk.WithAlpha(0.85f), .cornerRadius = 55.0f, .raycastTarget = false});
    engine::CreateImage(e, "Icono", *badge,
                        {.rect = RectSettings::Stretch(10.0f),
                         .sprite = cap,
                         .preserveAspect = true,
                         .aspectRatio = 1.0f,
                         .raycastTarget = false});
    badge->SetActive(false);
    badges->badges.push_back(badge);
  }
}

// ---- build ------------------------------------------------------------------------------------

void BuildTag(engine::Engine& e, const MatchSetup& setup) {
  // The controller comes first so that it is the scene's Instance before anything else starts.
  auto* game = match_kit::CreateController<Ctrl_GameTag>(e, Game::game::Tag, setup);
  game->tunables = LoadTagTunables(e);
  game->sounds = TagSounds::Get();
  const TagTunables& t = game->tunables;

  GameObject* patio = e.CreateObject("Patio");
  BuildFloorAndFence(e, *patio);
  for (const Block& b : kBlocks) BuildBlock(e, *patio, b);
  int treeIndex = 0;
  for (const Tree& tree : kTrees) BuildTree(e, *patio, tree, treeIndex++);
  BuildMud(e, *patio);
  engine::NavSurface* surface = BuildNavigation(*patio);

  GameObject* spots = e.CreateObject("Puntos", patio);
  game->lPuntosPosibles = BuildSpots(e, *spots, "Punto", kSpots, std::size(kSpots));
  GameObject* escapes = e.CreateObject("Escapes", patio);
  const std::vector<GameObject*> escapeSpots =
      BuildSpots(e, *escapes, "Escape", kEscapes, std::size(kEscapes));

  game->goGorra = BuildGoldenCap(e, *patio);
  GameObject* boots = e.CreateObject("Botas", patio);
  e.physics().IgnoreLayerCollision(kBootLayer, kBootLayer);
  const engine::Sprite bootArt = e.renderer().sprites().FromSvg("tag_boot", BootSvg());
  const std::shared_ptr<const AnimClip> hop = BootHop();
  game->pfBota = MakeBoot(e, *boots, bootArt, hop);
  game->pfBota->name = "BotaPlantilla";
  game->fabricaBota = [&e, boots, bootArt, hop] { return MakeBoot(e, *boots, bootArt, hop); };

  Ctrl_CorredorTag* runner1 = BuildRunner(e, t, 1);
  Ctrl_CorredorTag* runner2 = BuildRunner(e, t, 2);
  game->lCorredores = {runner1, runner2};
  game->lRadares = {BuildRadar(e, runner1->gameObject()), BuildRadar(e, runner2->gameObject())};

  // The CPU waits, disabled, on runner 2 until a match against it enables it; it updates after
  // the runner's own step, so its "velocidad" is the one the figure shows.
  auto* ia = runner2->gameObject().AddComponent<IA_Corredor>();
  ia->corredor = runner2;
  ia->lPuntosEscape = escapeSpots;
  ia->SetEnabled(false);
  auto* agent = runner2->gameObject().AddComponent<engine::NavAgent>();
  agent->surface = surface;
  agent->acceleration = t.agentAcceleration;
  agent->autoBraking = false;
  agent->stoppingDistance = 0.0f;
  agent->updateRotation = false;
  agent->SetEnabled(false);
  ia->agente = agent;

  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "TagCanvas", .sortingOrder = 5});
  GameObject& root = canvas->gameObject();
  if (!setup.vsCPU)
    engine::CreateImage(e, "Division", root,
                        {.rect = RectSettings::At({0.5f, 0.5f}, {}, {1080.0f, 10.0f}),
                         .color = style::kInk,
                         .raycastTarget = false});
  const bool hints = match_kit::ShowKeyHints(e, t.keyHints);
  Ctrl_JoyStick* stick1 = BuildStick(e, root, 1, hints);
  Ctrl_JoyStick* stick2 = BuildStick(e, root, 2, hints);
  game->lJoysticks = {stick1, stick2};
  runner1->joystick = stick1;
  runner2->joystick = stick2;
  BuildCapBadges(e, root, game->lCorredores);

  match_kit::FinishMatchScene(e, *game, {.ids = {"tag.p1.stick", "tag.p2.stick"}});
}

// An object at namespace scope, constructed during static initialisation. It receives the builder
// and the sound cue function by address, tied to the Tag game's id, so no other code has to name
// BuildTag.
match_kit::MatchSceneRegistrar reg(Game::game::Tag, &BuildTag, &TagSounds::Cues);

}  // namespace

#include "games/joystick/ctrl_joystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_system.h"
#include "session/match_input.h"

using engine::Vec2;

namespace {

// Opacity of a stick that takes no input: still on screen (the player sees where it is) but
// plainly switched off.
constexpr float kDisabledAlpha = 0.35f;
constexpr float kPressedAlpha = 0.5f;

// Every enabled stick of every engine, so that two sticks never follow the same finger (a finger
// dragged from one player's stick across the other's keeps steering its own).
std::vector<Ctrl_JoyStick*>& LiveSticks() {
  static std::vector<Ctrl_JoyStick*> sticks;
  return sticks;
}

void Forget(Ctrl_JoyStick* stick) {
  std::erase(LiveSticks(), stick);
}

float Round3(float v) {
  return std::round(v * 1000.0f) / 1000.0f;
}

// The stick's base: a faint disc with a ring around the knob's travel, in the player's colour.
// Not a raycast target, like every graphic of the stick.
class JoystickRing : public engine::Graphic {
 public:
  engine::Color color = engine::colors::kWhite;
  float radius = 100.0f;
  float thickness = 10.0f;

  void Paint(engine::Painter& painter, const engine::Rect& rect) override {
    const Vec2 centre = rect.Center();
    engine::Color fill = color;
    fill.a *= 0.18f;
    painter.FillCircle(centre, radius, fill);
    painter.StrokeCircle(centre, radius, thickness, color);
  }
  const char* kind() const override { return "image"; }
  float alpha() const override { return color.a; }
  void SetAlpha(float value) override { color.a = engine::Clamp01(value); }
};

}  // namespace

// ---- queries ----------------------------------------------------------------------------------

Vec2 Ctrl_JoyStick::ScreenMov() const {
  engine::UINode node;
  if (!engine().ui().Resolve(gameObject(), node)) return {movX_, movY_};
  // Local y points down in canvas space; the published y points up. Undo the stick's scale so
  // that only its turn remains.
  const float scale = node.toCanvas.ApplyVector({1.0f, 0.0f}).Length();
  if (scale <= 0.0f) return {};
  const Vec2 v = node.toCanvas.ApplyVector({movX_, -movY_}) * (1.0f / scale);
  return {v.x, -v.y};
}

bool Ctrl_JoyStick::TakesInput() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  engine::UINode node;
  return engine().ui().Resolve(gameObject(), node) && node.canvas->isActiveAndEnabled() &&
         node.interactable && node.blocksRaycasts;
}

bool Ctrl_JoyStick::dumpInteractable() const {
  return TakesInput();
}

void Ctrl_JoyStick::AddDumpFields(engine::Json& entry) const {
  entry["pressed"] = pressed();
  entry["x"] = Round3(movX_);
  entry["y"] = Round3(movY_);
}

// ---- set-up -----------------------------------------------------------------------------------

void Ctrl_JoyStick::SetKeys(engine::Key up, engine::Key down, engine::Key left, engine::Key right) {
  keys = {up, down, left, right};
}

void Ctrl_JoyStick::Release() {
  pulsando_ = false;
  keyed_ = false;
  PlaceKnob({});
}

void Ctrl_JoyStick::OnEnable() {
  PlaceKnob({});
  if (std::find(LiveSticks().begin(), LiveSticks().end(), this) == LiveSticks().end())
    LiveSticks().push_back(this);
}

void Ctrl_JoyStick::OnDisable() {
  // A deactivated stick keeps its outputs at 0 and lets go of its finger for good. The knob is
  // left alone: when the stick's object is being destroyed its children are already gone, and
  // OnEnable centres it before the stick is seen again.
  pulsando_ = keyed_ = false;
  movX_ = movY_ = 0.0f;
  Forget(this);
}

void Ctrl_JoyStick::OnDestroy() {
  Forget(this);
}

Ctrl_JoyStick::~Ctrl_JoyStick() {
  Forget(this);
}

// ---- the frame --------------------------------------------------------------------------------

void Ctrl_JoyStick::Update() {
  if (!TakesInput()) {
    Release();
  } else if (pulsando_) {
    Follow();
  } else {
    const engine::Input& input = engine().input();
    bool captured = false;
    // Every qualifying touch is looked at, so the last one in the list wins a tie.
    for (int i = 0; i < input.touchCount(); ++i) {
      const engine::Touch& touch = input.GetTouch(i);
      if (!Captures(touch)) continue;
      touchAct_ = touch;
      captured = true;
    }
    if (captured) {
      // The knob starts moving in the next frame; a key deflection gives way to the finger now.
      pulsando_ = true;
      keyed_ = false;
      PlaceKnob({});
      if (touchAct_.fingerId == engine::Input::kMouseFingerId)
        engine().Log(">>Click! " + gameObject().name);
    } else {
      ApplyKeys();
    }
  }
  UpdateAlpha();
}

bool Ctrl_JoyStick::Captures(const engine::Touch& touch) const {
  engine::UISystem& ui = engine().ui();
  engine::UINode node;
  if (!ui.Resolve(gameObject(), node)) return false;
  if (!node.ContainsCanvasPoint(ui.ScreenToCanvas(touch.position))) return false;
  // A finger that began on a button, a backdrop or any other UI belongs to the UI, even when it
  // slides onto the stick later.
  if (ui.IsFingerCaptured(touch.fingerId)) return false;
  if (!match_input::TouchAtWouldReach(engine(), gameObject(), touch.position)) return false;
  return !HeldByAnotherStick(touch.fingerId);
}

bool Ctrl_JoyStick::HeldByAnotherStick(int64_t fingerId) const {
  return std::any_of(LiveSticks().begin(), LiveSticks().end(), [&](const Ctrl_JoyStick* other) {
    return other != this && &other->engine() == &engine() && other->pulsando_ &&
           other->touchAct_.fingerId == fingerId;
  });
}

void Ctrl_JoyStick::Follow() {
  const engine::Touch* touch = engine().input().FindTouch(touchAct_.fingerId);
  if (touch) touchAct_ = *touch;
  if (!touch || touchAct_.phase == engine::TouchPhase::kEnded) {
    Release();
    return;
  }
  engine::UISystem& ui = engine().ui();
  engine::UINode node;
  Vec2 local;
  if (!ui.Resolve(gameObject(), node) ||
      !node.CanvasToLocal(ui.ScreenToCanvas(touchAct_.position), local))
    return;  // scaled to nothing this frame: keep the last deflection
  PlaceKnob(local - node.rect.Center());
}

void Ctrl_JoyStick::ApplyKeys() {
  keyed_ = false;
  const engine::Input& input = engine().input();
  auto held = [&input](engine::Key key) {
    return key != engine::Key::kUnknown && input.GetKey(key);
  };
  auto axis = [&held](engine::Key JoystickKeys::*plus, engine::Key JoystickKeys::*minus,
                      const JoystickKeys& set) {
    return (held(set.*plus) ? 1.0f : 0.0f) - (held(set.*minus) ? 1.0f : 0.0f);
  };
  // Published frame: y up. Both sets add up, each direction counted once.
  Vec2 dir;
  for (const JoystickKeys* set : {&keys, &extraKeys}) {
    dir += Vec2{axis(&JoystickKeys::right, &JoystickKeys::left, *set),
                axis(&JoystickKeys::up, &JoystickKeys::down, *set)};
  }
  dir = {std::clamp(dir.x, -1.0f, 1.0f), std::clamp(dir.y, -1.0f, 1.0f)};
  // Keys deflect fully; with no key held a pad's stick steers by as much as it is pushed.
  if (dir.SqrLength() > 0.0f)
    dir = dir.Normalized();
  else
    dir = match_input::PadDirection(input, pads);
  if (dir.SqrLength() == 0.0f || !match_input::TouchWouldReach(engine(), gameObject())) {
    PlaceKnob({});
    return;
  }
  keyed_ = true;
  dir = dir * movMax;
  PlaceKnob({dir.x, -dir.y});
}

void Ctrl_JoyStick::PlaceKnob(Vec2 local) {
  const Vec2 knob = movMax > 0.0f ? Vec2::ClampLength(local, movMax) : Vec2{};
  if (imgPalo) imgPalo->transform().localPosition = knob;
  movX_ = movMax > 0.0f ? knob.x / movMax : 0.0f;
  movY_ = movMax > 0.0f ? -knob.y / movMax : 0.0f;
}

void Ctrl_JoyStick::UpdateAlpha() {
  if (!cgAlfa) return;
  cgAlfa->SetAlpha(!interactable ? kDisabledAlpha : pressed() ? kPressedAlpha : 1.0f);
}

// ---- builder ----------------------------------------------------------------------------------

Ctrl_JoyStick* BuildJoystick(engine::Engine& engine, engine::GameObject& parent,
                             const JoystickSettings& settings) {
  engine::GameObject* go = engine::CreateUIObject(engine, "JoyStick", parent, settings.rect);
  auto* group = go->AddComponent<engine::CanvasGroup>();
  const float knobRadius =
      settings.knobRadius > 0.0f ? settings.knobRadius : settings.movMax * 0.5f;

  auto* ring = go->AddComponent<JoystickRing>();
  ring->raycastTarget = false;
  ring->color = settings.color;
  ring->radius = settings.movMax + knobRadius * 0.6f;

  engine::Image* knob = engine::CreateImage(
      engine, "Palo", *go,
      {.rect = engine::RectSettings::At({0.5f, 0.5f}, {}, {2.0f * knobRadius, 2.0f * knobRadius}),
       .color = settings.color,
       .cornerRadius = knobRadius,
       .raycastTarget = false});
  // A light cap on the knob keeps it readable over the ring and over a background of its colour.
  engine::CreateImage(engine, "Brillo", knob->gameObject(),
                      {.rect = engine::RectSettings::At({0.5f, 0.5f}, {}, {knobRadius, knobRadius}),
                       .color = {1.0f, 1.0f, 1.0f, 0.45f},
                       .cornerRadius = knobRadius * 0.5f,
                       .raycastTarget = false});

  auto* stick = go->AddComponent<Ctrl_JoyStick>();
  stick->imgPalo = knob;
  stick->cgAlfa = group;
  stick->movMax = settings.movMax;
  stick->id = settings.id;
  stick->interactable = settings.interactable;
  stick->keys = settings.keys;
  stick->extraKeys = settings.extraKeys;
  stick->pads = settings.pads;
  if (!settings.id.empty()) engine.ui().RecordId(settings.id);
  return stick;
}

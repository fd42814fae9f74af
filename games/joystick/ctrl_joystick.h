// The on-screen thumb stick of the games steered freely (Spin Battle, Tag): one per player.
//
// How it behaves, frame by frame (in Update, after the UI system has seen the frame's touches):
//   - Idle: every touch lying inside the stick's rect is a candidate, whatever its phase, so a
//     finger that lands elsewhere and slides onto the stick is captured too. A candidate is taken
//     when the UI did not capture that finger (it did not begin on a button, a backdrop or any
//     other raycast target), no UI graphic outside the stick covers the point
//     (match_input::TouchAtWouldReach) and no other stick already follows the finger. When several
//     fingers qualify in one frame the last one in the touch list wins. The knob does not move in
//     the frame of capture.
//   - Held: the stick follows that finger by id wherever it goes on the screen, until the finger
//     lifts (released in that same frame) or drops out of the touch list (a cancelled touch, one
//     frame later). A second finger on a held stick is ignored.
//   - The mouse is finger engine::Input::kMouseFingerId, so on a desktop a press steers the stick
//     for as long as the button is held.
//   - Keys: with no finger down, the stick's four keys deflect it fully in one of eight directions
//     (two keys at once give a diagonal, opposite keys cancel), but only while a touch at the
//     stick's centre would reach it (match_input::TouchWouldReach): the pause panel, countdown,
//     result screen and ads disable keys exactly as they block fingers.
//   - Pressed (finger or keys): the stick's canvas group goes to half opacity.
//
// Output frame. movX() and movY() are the knob's deflection divided by movMax, inside the unit
// disc, in the stick's own frame as the player holding it sees it: +movX towards the stick's
// right, +movY towards its top (y up, unlike canvas units). A stick in a subtree turned by 180°
// (the far player's copy) therefore reports "up" when its player pushes away from themselves. Games
// that want screen directions instead take ScreenMov(), which turns the pair by the stick's
// on-screen rotation (y up as well): for an unturned stick it equals (movX, movY), for the far
// player's turned stick it is (-movX, -movY).
//
// Scripts drive a stick with raw touches at window fractions (`touch down 7 0.25 0.8`, `touch move
// ...`, `touch up ...`); `dump` lists it with kind "joystick", its id, rect, interactable and the
// live values `pressed`, `x` (movX) and `y` (movY).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/render/painter.h"
#include "engine/scene/component.h"
#include "engine/ui/dumped_widget.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class CanvasGroup;
class Engine;
class GameObject;
class Image;
}  // namespace engine

/// The four keys of one stick, in the stick's own frame (`up` pushes towards the stick's top).
/// kUnknown leaves a direction without a key.
struct JoystickKeys {
  engine::Key up = engine::Key::kUnknown;
  engine::Key down = engine::Key::kUnknown;
  engine::Key left = engine::Key::kUnknown;
  engine::Key right = engine::Key::kUnknown;
};

/// The usual bindings of a desktop shared by two players: W A S D for player 1, the arrows for
/// player 2. Like every stick key they act in the stick's own frame, so on player 2's turned
/// stick the up arrow pushes towards the screen's bottom (away from player 2's seat).
inline constexpr JoystickKeys kJoystickKeysP1{engine::Key::kW, engine::Key::kS, engine::Key::kA,
                                              engine::Key::kD};
inline constexpr JoystickKeys kJoystickKeysP2{engine::Key::kUp, engine::Key::kDown,
                                              engine::Key::kLeft, engine::Key::kRight};

class Ctrl_JoyStick : public engine::Component, public engine::DumpedWidget {
 public:
  // ---- scene values ---------------------------------------------------------------------------
  /// The knob, a child of the stick's object (it must live as long as the stick); its local
  /// position is the visible deflection.
  engine::Image* imgPalo = nullptr;
  /// Opacity group of the stick's graphics (half while pressed). May be null.
  engine::CanvasGroup* cgAlfa = nullptr;
  /// Radius of the knob's travel, in the local units of the stick's rect (canvas units when the
  /// stick is not scaled).
  float movMax = 35.0f;
  /// Automation id, e.g. "spin.p1.stick".
  std::string id;
  /// False: the stick stays on screen, dimmed, takes no finger and no key, outputs 0 and dumps as
  /// not interactable. (Deactivating its object hides it instead; it then does nothing at all.)
  bool interactable = true;
  /// Direction keys; see SetKeys.
  JoystickKeys keys;
  /// A second set read exactly like `keys` (the other hand's keys of a lone player).
  JoystickKeys extraKeys;
  /// Pad slots whose left stick or d-pad steer it with no finger down and no key held (in the
  /// stick's own frame, as keys do, and only while keys would act).
  std::vector<int> pads;

  // ---- what the games read ---------------------------------------------------------------------
  /// Steering in the stick's own frame (see the top of this file); 0 while not pressed.
  float movX() const { return movX_; }
  float movY() const { return movY_; }
  /// (movX, movY) turned into screen directions, y up.
  engine::Vec2 ScreenMov() const;
  /// A finger (or the mouse) holds the stick.
  bool pulsando() const { return pulsando_; }
  /// A finger holds the stick or its keys deflect it.
  bool pressed() const { return pulsando_ || keyed_; }
  /// The captured touch as of this frame (finger id, phase, position); stale while not held.
  const engine::Touch& touchAct() const { return touchAct_; }

  /// Binds the four direction keys (in the stick's own frame).
  void SetKeys(engine::Key up, engine::Key down, engine::Key left, engine::Key right);
  /// Lets go at once: knob to the centre, outputs 0, finger forgotten.
  void Release();

  // ---- engine hooks ---------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  const std::string& dumpId() const override { return id; }
  const char* dumpKind() const override { return "joystick"; }
  bool dumpInteractable() const override;
  void AddDumpFields(engine::Json& entry) const override;

  ~Ctrl_JoyStick() override;

 private:
  bool TakesInput() const;
  bool Captures(const engine::Touch& touch) const;
  bool HeldByAnotherStick(int64_t fingerId) const;
  void Follow();
  void ApplyKeys();
  void PlaceKnob(engine::Vec2 local);
  void UpdateAlpha();

  float movX_ = 0.0f, movY_ = 0.0f;
  bool pulsando_ = false;
  bool keyed_ = false;
  engine::Touch touchAct_;
};

/// What BuildJoystick makes.
struct JoystickSettings {
  /// Automation id ("spin.p1.stick", "tag.p2.stick").
  std::string id;
  /// The stick's touch region under `parent`, canvas units. The ring is drawn centred in it; keep
  /// the pivot at the centre (style::Centered) so that a turned parent leaves it in place.
  engine::RectSettings rect{.sizeDelta = {360.0f, 360.0f}};
  /// The player's colour (style::kPlayer1 / style::kPlayer2).
  engine::Color color = engine::colors::kWhite;
  /// Knob travel radius, canvas units.
  float movMax = 110.0f;
  /// Knob radius, canvas units; 0 = half of movMax.
  float knobRadius = 0.0f;
  JoystickKeys keys;
  JoystickKeys extraKeys;
  /// Pad slots that steer it (see Ctrl_JoyStick::pads).
  std::vector<int> pads;
  bool interactable = true;
};

/// A stick under `parent` (an object in a canvas): its object carries the region's rect, a base
/// ring graphic, the canvas group and the component; a "Palo" child is the knob. None of its
/// graphics are raycast targets, so the UI never captures the fingers meant for it. Returns the
/// component (owned by the new object).
Ctrl_JoyStick* BuildJoystick(engine::Engine& engine, engine::GameObject& parent,
                             const JoystickSettings& settings);

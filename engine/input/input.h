// Touches, mouse, keyboard and the back key as seen by components during one frame.
// Positions are screen pixels of the game area (the letterboxed portrait rectangle), origin at
// its top-left corner, y down.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace engine {

class Screen;

enum class TouchPhase { kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3, kCanceled = 4 };

struct Touch {
  int64_t fingerId = 0;
  TouchPhase phase = TouchPhase::kBegan;
  Vec2 position;       // screen pixels, top-left origin
  Vec2 deltaPosition;  // movement since the last frame, pixels
};

class Input {
 public:
  /// Finger id under which the primary mouse button appears as a touch.
  static constexpr int64_t kMouseFingerId = -1;

  /// Applies this frame's events. Touches that ended or were cancelled last frame are dropped,
  /// the rest turn stationary until moved.
  void BeginFrame(const std::vector<InputEvent>& events, const Screen& screen);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  /// The touch with `fingerId`, or null.
  const Touch* FindTouch(int64_t fingerId) const;

  /// Primary mouse button (button 0 only).
  bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
  bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
  Vec2 mousePosition() const { return mousePosition_; }

  bool GetKeyDown(Key key) const;
  bool GetKey(Key key) const;
  bool GetKeyUp(Key key) const;
  /// The device's back key (Escape on a desktop) went down this frame.
  bool backPressed() const { return GetKeyDown(Key::kBack); }
  /// A key other than the back key has gone down since the app started: the player has a
  /// keyboard (a phone's back button and the browser's one do not count).
  bool keyboardUsed() const { return keyboardUsed_; }

  /// Nothing reaches the game this frame: no touch, no mouse button, no key held, pressed or
  /// released, no pad button held, pressed or released and no pad axis off zero. Every query
  /// above (and the pads' below) then answers "nothing", so a control may skip work that only
  /// input could make matter.
  bool idle() const;

  /// The app went to the background / came back this frame.
  bool focusLost() const { return focusLost_; }
  bool focusGained() const { return focusGained_; }
  bool hasFocus() const { return hasFocus_; }

  /// The primary mouse button also acts as finger kMouseFingerId (a desktop with no touch screen).
  bool mouseAsTouch = true;

  // ---- game controllers -----------------------------------------------------------------------
  // Each connected pad holds a slot, 1 to kMaxPads: a pad that arrives takes the lowest free
  // slot and keeps it until it leaves, so the first pad plugged in is slot 1 (player 1) and the
  // second slot 2, and a pad that comes back after leaving gets its place again if it is free.
  static constexpr int kMaxPads = 4;
  /// A pad holds `slot` (1..kMaxPads) now.
  bool PadConnected(int slot) const;
  /// Slots held now.
  int padCount() const;
  bool GetPadButtonDown(int slot, PadButton button) const;
  bool GetPadButton(int slot, PadButton button) const;
  bool GetPadButtonUp(int slot, PadButton button) const;
  /// Any connected pad's `button` went down this frame.
  bool AnyPadButtonDown(PadButton button) const;
  /// A pad's B or Back button went down this frame: what a menu takes as the back key (a match
  /// does not, where B is one of the game's buttons).
  bool padBackPressed() const {
    return AnyPadButtonDown(PadButton::kB) || AnyPadButtonDown(PadButton::kBack);
  }
  /// The axis as the pad reports it (sticks -1..1 with +y down, triggers 0..1); 0 when no pad.
  float GetPadAxis(int slot, PadAxis axis) const;
  /// A pad arrived / left this frame.
  bool padAdded() const { return padAdded_; }
  bool padRemoved() const { return padRemoved_; }
  /// Slots that gained (+slot) or lost (-slot) their pad this frame, in order.
  const std::vector<int>& padChanges() const { return padChanges_; }
  /// The slot of pad device `id`, or 0.
  int PadSlotOf(int id) const;

 private:
  void TouchDown(int64_t finger, Vec2 pos);
  void TouchMove(int64_t finger, Vec2 pos);
  void TouchUp(int64_t finger, Vec2 pos);

  struct Pad {
    int id = 0;
    bool connected = false;
    uint32_t held = 0, down = 0, up = 0;
    std::array<float, static_cast<size_t>(PadAxis::kCount)> axes{};
  };
  Pad* PadAt(int slot);
  const Pad* PadAt(int slot) const;
  Pad* PadById(int id);
  void ReleasePad(Pad& pad);

  std::array<Pad, kMaxPads> pads_{};
  bool padAdded_ = false, padRemoved_ = false;
  std::vector<int> padChanges_;
  std::vector<Touch> touches_;
  std::vector<Key> keysHeld_, keysDown_, keysUp_;
  Vec2 mousePosition_;
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  bool focusLost_ = false, focusGained_ = false, hasFocus_ = true;
  bool keyboardUsed_ = false;
};

}  // namespace engine

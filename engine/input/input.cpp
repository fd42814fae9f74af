/*
 * Turns a frame's device events into state that can be polled: touches, mouse, keys and pads.
 * BeginFrame first wipes what lasts a single frame (finished touches, down and up edges, pad
 * changes), then applies the events in order. A key pressed and released within one frame
 * therefore answers true to both GetKeyDown and GetKeyUp, but not to GetKey. Held state and
 * connected pads carry over between frames. Pads are stored from index 0 but named by slots from
 * 1.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/render/screen.h"

namespace engine {

void Input::BeginFrame(const std::vector<InputEvent>& events, const Screen& screen) {
  // Finished touches go before the new events are applied, so a touch that ends below stays
  // readable until the next call.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::kStationary;
    t.deltaPosition = {};
  }
  keysDown_.clear();
  keysUp_.clear();
  mouseDown_ = mouseUp_ = false;
  focusLost_ = focusGained_ = false;
  padAdded_ = padRemoved_ = false;
  padChanges_.clear();
  // Only the edges are cleared; held bits stay until a release, a removal or a loss of focus.
  for (Pad& pad : pads_) pad.down = pad.up = 0;

  using T = InputEvent::Type;
  for (const InputEvent& e : events) {
    Vec2 pos = screen.WindowFractionToScreen({e.x, e.y});
    switch (e.type) {
      case T::kTouchDown:
        TouchDown(e.finger, pos);
        break;
      case T::kTouchMove:
        TouchMove(e.finger, pos);
        break;
      case T::kTouchUp:
        TouchUp(e.finger, pos);
        break;
      case T::kMouseDown:
        mousePosition_ = pos;
        mouseDown_ = mouseHeld_ = true;
        if (mouseAsTouch) TouchDown(kMouseFingerId, pos);
        break;
      case T::kMouseMove:
        mousePosition_ = pos;
        if (mouseAsTouch && mouseHeld_) TouchMove(kMouseFingerId, pos);
        break;
      case T::kMouseUp:
        mousePosition_ = pos;
        // After a loss of focus the button no longer counts as held, so a late up event reports no
        // second release.
        if (mouseHeld_) mouseUp_ = true;
        mouseHeld_ = false;
        if (mouseAsTouch) TouchUp(kMouseFingerId, pos);
        break;
      case T::kKeyDown:
        // Repeated down events for a held key are dropped, so holding it gives one GetKeyDown and
        // one entry in keysHeld_.
        if (!GetKey(e.key)) {
          if (e.key != Key::kBack) keyboardUsed_ = true;
          keysDown_.push_back(e.key);
          keysHeld_.push_back(e.key);
        }
        break;
      case T::kKeyUp:
        if (GetKey(e.key)) {
          std::erase(keysHeld_, e.key);
          keysUp_.push_back(e.key);
        }
        break;
      case T::kFocusLost:
        // No device reports a cancel: a finger that is down when the app leaves is cancelled.
        for (Touch& t : touches_) t.phase = TouchPhase::kCanceled;
        if (mouseHeld_) mouseUp_ = true;
        mouseHeld_ = false;
        // Held keys are forgotten without entering keysUp_, and a later up event for one of them
        // is ignored because GetKey is already false.
        keysHeld_.clear();
        // Nor does a pad report what was let go while the app was away.
        for (Pad& pad : pads_) ReleasePad(pad);
        focusLost_ = true;
        hasFocus_ = false;
        break;
      case T::kFocusGained:
        focusGained_ = true;
        hasFocus_ = true;
        break;
      case T::kPadAdded: {
        if (PadById(e.pad)) break;
        for (Pad& pad : pads_) {
          if (pad.connected) continue;
          // The whole slot is overwritten, so a press left by a pad that went earlier in this
          // frame is not credited to the newcomer.
          pad = Pad{.id = e.pad, .connected = true};
          padAdded_ = true;
          // Index plus one gives the slot: the first pad is reported as 1 and its removal as -1, a
          // sign that index 0 could not carry.
          padChanges_.push_back(static_cast<int>(&pad - pads_.data()) + 1);
          break;
        }
        break;  // a fifth pad plays no part
      }
      case T::kPadRemoved:
        if (Pad* pad = PadById(e.pad)) {
          // Must run before the next event that could reuse the slot: buttons still held become
          // releases.
          ReleasePad(*pad);
          pad->connected = false;
          pad->axes = {};
          padRemoved_ = true;
          padChanges_.push_back(-(static_cast<int>(pad - pads_.data()) + 1));
        }
        break;
      case T::kPadButtonDown:
      case T::kPadButtonUp: {
        Pad* pad = PadById(e.pad);
        const auto b = static_cast<unsigned>(e.button);
        // The range check also keeps the shift below within 32 bits.
        if (!pad || b >= static_cast<unsigned>(PadButton::kCount)) break;
        const uint32_t bit = 1u << b;
        // A second down without an up between them sets no new edge.
        if (e.type == T::kPadButtonDown && !(pad->held & bit)) {
          pad->held |= bit;
          pad->down |= bit;
        } else if (e.type == T::kPadButtonUp && (pad->held & bit)) {
          pad->held &= ~bit;
          pad->up |= bit;
        }
        break;
      }
      case T::kPadAxis: {
        Pad* pad = PadById(e.pad);
        const auto a = static_cast<size_t>(e.axis);
        if (pad && a < pad->axes.size()) pad->axes[a] = std::clamp(e.value, -1.0f, 1.0f);
        break;
      }
      case T::kResize:
      case T::kQuit:
        break;
    }
  }
}

const Touch* Input::FindTouch(int64_t fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// Finger ids stay unique in touches_: a finger lifted and put down again in one frame restarts its
// old entry as began, with no movement.
void Input::TouchDown(int64_t finger, Vec2 pos) {
  for (Touch& t : touches_) {
    if (t.fingerId == finger) {
      t = {finger, TouchPhase::kBegan, pos, {}};
      return;
    }
  }
  touches_.push_back({finger, TouchPhase::kBegan, pos, {}});
}

void Input::TouchMove(int64_t finger, Vec2 pos) {
  for (Touch& t : touches_) {
    if (t.fingerId != finger || t.phase == TouchPhase::kEnded) continue;
    // Several moves in a frame add up: from x 100 to 110 and then 125 gives a delta of 25.
    t.deltaPosition += pos - t.position;
    t.position = pos;
    // A touch that began this frame keeps that phase even if it moved, so its start is not hidden.
    if (t.phase != TouchPhase::kBegan) t.phase = TouchPhase::kMoved;
    return;
  }
}

void Input::TouchUp(int64_t finger, Vec2 pos) {
  for (Touch& t : touches_) {
    if (t.fingerId != finger) continue;
    // The lift can carry movement of its own, which joins the frame's delta.
    t.deltaPosition += pos - t.position;
    t.position = pos;
    t.phase = TouchPhase::kEnded;
    return;
  }
}

bool Input::GetKeyDown(Key key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}
bool Input::GetKey(Key key) const {
  return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}
bool Input::GetKeyUp(Key key) const {
  return std::find(keysUp_.begin(), keysUp_.end(), key) != keysUp_.end();
}

bool Input::idle() const {
  if (!touches_.empty() || !keysHeld_.empty() || !keysDown_.empty() || !keysUp_.empty() ||
      mouseDown_ || mouseHeld_ || mouseUp_) {
    return false;
  }
  for (const Pad& pad : pads_) {
    // A pad that left this frame still reports its releases (GetPadButtonUp).
    if (pad.up != 0) return false;
    if (!pad.connected) continue;
    if (pad.held != 0 || pad.down != 0) return false;
    for (float a : pad.axes) {
      if (a != 0.0f) return false;
    }
  }
  return true;
}

Input::Pad* Input::PadAt(int slot) {
  // The range test comes first, since slot 0 would otherwise index far outside the array.
  if (slot < 1 || slot > kMaxPads || !pads_[static_cast<size_t>(slot - 1)].connected)
    return nullptr;
  return &pads_[static_cast<size_t>(slot - 1)];
}

const Input::Pad* Input::PadAt(int slot) const {
  // The cast is harmless because the other overload only reads; both share one check.
  return const_cast<Input*>(this)->PadAt(slot);
}

Input::Pad* Input::PadById(int id) {
  for (Pad& pad : pads_) {
    // A removed pad leaves its id in the slot, so the id alone is not enough to match.
    if (pad.connected && pad.id == id) return &pad;
  }
  return nullptr;
}

void Input::ReleasePad(Pad& pad) {
  // Merged rather than assigned, to keep releases already seen this frame.
  pad.up |= pad.held;
  pad.held = 0;
}

bool Input::PadConnected(int slot) const {
  return PadAt(slot) != nullptr;
}

int Input::padCount() const {
  return static_cast<int>(
      std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.connected; }));
}

int Input::PadSlotOf(int id) const {
  for (size_t i = 0; i < pads_.size(); ++i) {
    if (pads_[i].connected && pads_[i].id == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool Input::GetPadButtonDown(int slot, PadButton button) const {
  const Pad* pad = PadAt(slot);
  // The shift binds tighter than the mask: for kX, bit 2, a value of 4 becomes 1.
  return pad && (pad->down >> static_cast<unsigned>(button) & 1u);
}

bool Input::GetPadButton(int slot, PadButton button) const {
  const Pad* pad = PadAt(slot);
  return pad && (pad->held >> static_cast<unsigned>(button) & 1u);
}

bool Input::GetPadButtonUp(int slot, PadButton button) const {
  // A pad that left this frame reports its release through its old slot.
  const Pad& pad = pads_[static_cast<size_t>(std::clamp(slot, 1, kMaxPads) - 1)];
  // The slot was clamped only to make the reference valid; slot 0 reads the first pad but fails
  // here.
  return slot >= 1 && slot <= kMaxPads && (pad.up >> static_cast<unsigned>(button) & 1u);
}

bool Input::AnyPadButtonDown(PadButton button) const {
  for (int slot = 1; slot <= kMaxPads; ++slot) {
    if (GetPadButtonDown(slot, button)) return true;
  }
  return false;
}

float Input::GetPadAxis(int slot, PadAxis axis) const {
  const Pad* pad = PadAt(slot);
  const auto a = static_cast<size_t>(axis);
  return pad && a < pad->axes.size() ? pad->axes[a] : 0.0f;
}

}  // namespace engine

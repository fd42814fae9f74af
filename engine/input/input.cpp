#include "engine/input/input.h"

#include <algorithm>

#include "engine/render/screen.h"

namespace engine {

void Input::BeginFrame(const std::vector<InputEvent>& events, const Screen& screen) {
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

  using T = InputEvent::Type;
  for (const InputEvent& e : events) {
    Vec2 pos = screen.WindowFractionToScreen({e.x, e.y});
    switch (e.type) {
      case T::kTouchDown: TouchDown(e.finger, pos); break;
      case T::kTouchMove: TouchMove(e.finger, pos); break;
      case T::kTouchUp: TouchUp(e.finger, pos); break;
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
        if (mouseHeld_) mouseUp_ = true;
        mouseHeld_ = false;
        if (mouseAsTouch) TouchUp(kMouseFingerId, pos);
        break;
      case T::kKeyDown:
        if (!GetKey(e.key)) {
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
        keysHeld_.clear();
        focusLost_ = true;
        hasFocus_ = false;
        break;
      case T::kFocusGained:
        focusGained_ = true;
        hasFocus_ = true;
        break;
      case T::kResize:
      case T::kQuit: break;
    }
  }
}

const Touch* Input::FindTouch(int64_t fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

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
    t.deltaPosition += pos - t.position;
    t.position = pos;
    if (t.phase != TouchPhase::kBegan) t.phase = TouchPhase::kMoved;
    return;
  }
}

void Input::TouchUp(int64_t finger, Vec2 pos) {
  for (Touch& t : touches_) {
    if (t.fingerId != finger) continue;
    t.deltaPosition += pos - t.position;
    t.position = pos;
    t.phase = TouchPhase::kEnded;
    return;
  }
}

bool Input::GetKeyDown(Key key) const { return std::ranges::find(keysDown_, key) != keysDown_.end(); }
bool Input::GetKey(Key key) const { return std::ranges::find(keysHeld_, key) != keysHeld_.end(); }
bool Input::GetKeyUp(Key key) const { return std::ranges::find(keysUp_, key) != keysUp_.end(); }

}  // namespace engine

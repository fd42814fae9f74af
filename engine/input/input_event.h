// Device-independent input events: what a backend (SDL or headless) or a script hands to the
// engine at the start of a frame. Positions are fractions of the window, 0..1 from the top-left.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class Key {
  kUnknown, kBack, kSpace, kEnter, kLeft, kRight, kUp, kDown,
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX,
  kY, kZ, k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, kF11,
};

struct InputEvent {
  enum class Type {
    kTouchDown, kTouchMove, kTouchUp,
    kMouseDown, kMouseMove, kMouseUp,
    kKeyDown, kKeyUp,
    kFocusLost, kFocusGained,
    kResize, kQuit,
  };
  Type type = Type::kQuit;
  int64_t finger = 0;  // touch events: the finger id
  float x = 0.0f;      // touch and mouse events: window fraction, 0..1 from the left
  float y = 0.0f;      // touch and mouse events: window fraction, 0..1 from the top
  Key key = Key::kUnknown;
  int width = 0;       // resize: new window size in pixels
  int height = 0;
};

/// "back", "space", "a", ... → Key; kUnknown when the name is not a key.
Key KeyFromName(const std::string& name);
const char* KeyName(Key key);

}  // namespace engine

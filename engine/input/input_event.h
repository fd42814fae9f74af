// Device-independent input events: what a backend (SDL or headless) or a script hands to the
// engine at the start of a frame. Positions are fractions of the window, 0..1 from the top-left.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class Key {
  kUnknown,
  kBack,
  kSpace,
  kEnter,
  kLeft,
  kRight,
  kUp,
  kDown,
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
  k0,
  k1,
  k2,
  k3,
  k4,
  k5,
  k6,
  k7,
  k8,
  k9,
  kF11,
  kBackspace,
};

/// A game controller's buttons, in the usual layout (A at the bottom of the face buttons, B on the
/// right, X on the left, Y at the top).
enum class PadButton {
  kA,
  kB,
  kX,
  kY,
  kBack,
  kGuide,
  kStart,
  kLeftStick,
  kRightStick,
  kLeftShoulder,
  kRightShoulder,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
  kCount,
};
/// A game controller's axes: the sticks from -1 to 1 (+x right, +y down, as the pad reports
/// them) and the triggers from 0 (released) to 1.
enum class PadAxis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger, kCount };

struct InputEvent {
  enum class Type {
    kTouchDown,
    kTouchMove,
    kTouchUp,
    kMouseDown,
    kMouseMove,
    kMouseUp,
    kKeyDown,
    kKeyUp,
    kFocusLost,
    kFocusGained,
    kResize,
    kQuit,
    kPadAdded,
    kPadRemoved,
    kPadButtonDown,
    kPadButtonUp,
    kPadAxis,
  };
  Type type = Type::kQuit;
  int64_t finger = 0;  // touch events: the finger id
  float x = 0.0f;      // touch and mouse events: window fraction, 0..1 from the left
  float y = 0.0f;      // touch and mouse events: window fraction, 0..1 from the top
  Key key = Key::kUnknown;
  int width = 0;  // resize: new window size in pixels
  int height = 0;
  /// resize: window pixels per point of the desktop or the page (2 or 3 on a high-density
  /// display, where the system scales its points up); 0 = unknown.
  float pixelsPerPoint = 0.0f;
  int pad = 0;  // pad events: the device's id (stable while it stays connected)
  PadButton button = PadButton::kA;
  PadAxis axis = PadAxis::kLeftX;
  float value = 0.0f;  // pad axis events: -1..1 for sticks, 0..1 for triggers
};

/// "back", "space", "a", ... → Key; kUnknown when the name is not a key.
Key KeyFromName(const std::string& name);
const char* KeyName(Key key);
/// "a", "start", "dpup", ... → button; kCount when the name is not a pad button.
PadButton PadButtonFromName(const std::string& name);
const char* PadButtonName(PadButton button);
/// "leftx", "righttrigger", ... → axis; kCount when the name is not a pad axis.
PadAxis PadAxisFromName(const std::string& name);
const char* PadAxisName(PadAxis axis);

}  // namespace engine

/*
 * Translates between text names and the key, pad button and pad axis enums by linear search. Keys
 * use a table of pairs, which allows several names for one key; buttons and axes use the position
 * in the table as the enum value. Names must match exactly, including case.
 */
#include "engine/input/input_event.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {
namespace {
// Order matters: KeyName returns the first match, so kBack gives "back" and not "escape", and
// kEnter gives "enter" and not "return". New aliases belong after the main name.
constexpr std::array<std::pair<std::string_view, Key>, 49> kNames{{
    {"backspace", Key::kBackspace},
    {"back", Key::kBack},
    {"space", Key::kSpace},
    {"enter", Key::kEnter},
    {"left", Key::kLeft},
    {"right", Key::kRight},
    {"up", Key::kUp},
    {"down", Key::kDown},
    {"a", Key::kA},
    {"b", Key::kB},
    {"c", Key::kC},
    {"d", Key::kD},
    {"e", Key::kE},
    {"f", Key::kF},
    {"g", Key::kG},
    {"h", Key::kH},
    {"i", Key::kI},
    {"j", Key::kJ},
    {"k", Key::kK},
    {"l", Key::kL},
    {"m", Key::kM},
    {"n", Key::kN},
    {"o", Key::kO},
    {"p", Key::kP},
    {"q", Key::kQ},
    {"r", Key::kR},
    {"s", Key::kS},
    {"t", Key::kT},
    {"u", Key::kU},
    {"v", Key::kV},
    {"w", Key::kW},
    {"x", Key::kX},
    {"y", Key::kY},
    {"z", Key::kZ},
    {"0", Key::k0},
    {"1", Key::k1},
    {"2", Key::k2},
    {"3", Key::k3},
    {"4", Key::k4},
    {"5", Key::k5},
    {"6", Key::k6},
    {"7", Key::k7},
    {"8", Key::k8},
    {"9", Key::k9},
    {"f11", Key::kF11},
    {"escape", Key::kBack},
    {"return", Key::kEnter},
    {"unknown", Key::kUnknown},
    {"", Key::kUnknown},
}};
// Must follow the order of PadButton: "dpup" at index 11 is kDpadUp.
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::kCount)> kButtonNames{
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright"};
// Must follow the order of PadAxis, as "lefttrigger" at index 4 is kLeftTrigger.
constexpr std::array<std::string_view, static_cast<size_t>(PadAxis::kCount)> kAxisNames{
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
}  // namespace

Key KeyFromName(const std::string& name) {
  for (const auto& [n, k] : kNames) {
    if (n == name) return k;
  }
  return Key::kUnknown;
}

const char* KeyName(Key key) {
  for (const auto& [n, k] : kNames) {
    // The views cover string literals, so data() is null-terminated and stays valid for the whole
    // run.
    if (k == key) return n.data();
  }
  return "unknown";
}

PadButton PadButtonFromName(const std::string& name) {
  for (size_t i = 0; i < kButtonNames.size(); ++i) {
    if (kButtonNames[i] == name) return static_cast<PadButton>(i);
  }
  // Input::BeginFrame ignores button events that carry kCount, so an unknown name presses nothing.
  return PadButton::kCount;
}

const char* PadButtonName(PadButton button) {
  const auto i = static_cast<size_t>(button);
  // The bounds check covers kCount, which names no button and would read past the table.
  return i < kButtonNames.size() ? kButtonNames[i].data() : "unknown";
}

PadAxis PadAxisFromName(const std::string& name) {
  for (size_t i = 0; i < kAxisNames.size(); ++i) {
    if (kAxisNames[i] == name) return static_cast<PadAxis>(i);
  }
  // This equals the number of axes, so Input drops such an event and GetPadAxis answers 0 for it.
  return PadAxis::kCount;
}

const char* PadAxisName(PadAxis axis) {
  const auto i = static_cast<size_t>(axis);
  return i < kAxisNames.size() ? kAxisNames[i].data() : "unknown";
}

}  // namespace engine

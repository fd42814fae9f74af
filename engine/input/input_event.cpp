#include "engine/input/input_event.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<std::string_view, Key>, 48> kNames{{
    {"back", Key::kBack}, {"space", Key::kSpace}, {"enter", Key::kEnter}, {"left", Key::kLeft},
    {"right", Key::kRight}, {"up", Key::kUp}, {"down", Key::kDown}, {"a", Key::kA}, {"b", Key::kB},
    {"c", Key::kC}, {"d", Key::kD}, {"e", Key::kE}, {"f", Key::kF}, {"g", Key::kG}, {"h", Key::kH},
    {"i", Key::kI}, {"j", Key::kJ}, {"k", Key::kK}, {"l", Key::kL}, {"m", Key::kM}, {"n", Key::kN},
    {"o", Key::kO}, {"p", Key::kP}, {"q", Key::kQ}, {"r", Key::kR}, {"s", Key::kS}, {"t", Key::kT},
    {"u", Key::kU}, {"v", Key::kV}, {"w", Key::kW}, {"x", Key::kX}, {"y", Key::kY}, {"z", Key::kZ},
    {"0", Key::k0}, {"1", Key::k1}, {"2", Key::k2}, {"3", Key::k3}, {"4", Key::k4}, {"5", Key::k5},
    {"6", Key::k6}, {"7", Key::k7}, {"8", Key::k8}, {"9", Key::k9}, {"f11", Key::kF11},
    {"escape", Key::kBack}, {"return", Key::kEnter}, {"unknown", Key::kUnknown}, {"", Key::kUnknown},
}};
}  // namespace

Key KeyFromName(const std::string& name) {
  for (const auto& [n, k] : kNames) {
    if (n == name) return k;
  }
  return Key::kUnknown;
}

const char* KeyName(Key key) {
  for (const auto& [n, k] : kNames) {
    if (k == key) return n.data();
  }
  return "unknown";
}

}  // namespace engine

// Locale-free reading of a decimal floating-point number, the same on every compiler the game
// builds with (libc++ 14 has no floating-point std::from_chars).
#pragma once

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
template <typename T, typename Convert>
bool ParseDecimal(std::string_view text, T* out, Convert convert) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool allowed =
        (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
    if (!allowed) return false;
  }
  if (text[0] == '+' || text[0] == 'e' || text[0] == 'E') return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const T value = convert(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
  *out = value;
  return true;
}
}  // namespace detail

/// Reads all of `text` as a decimal number ("12", "-0.5", "1.5e3"; no sign '+', no spaces, no
/// hex, no "inf"/"nan": callers want finite numbers) into `*out`. False, leaving `*out` alone, when
/// `text` is anything else or out of the type's range. The program's C locale is never changed, so
/// '.' is the point.
inline bool ParseFloat(std::string_view text, float* out) {
  return detail::ParseDecimal(text, out, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline bool ParseDouble(std::string_view text, double* out) {
  return detail::ParseDecimal(text, out, [](const char* s, char** e) { return std::strtod(s, e); });
}

}  // namespace engine

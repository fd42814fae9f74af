// The whole-number value of a command-line option, for the tools' small parsers.
#pragma once

#include <cstdlib>

namespace tool_options {

/// Reads argv[i + 1] as a decimal in [min, max] into `out` and moves `i` onto it. False (and `out`
/// untouched) when it is missing, not a whole number, or out of range.
inline bool NextLong(int argc, char** argv, int& i, long min, long max, long& out) {
  if (i + 1 >= argc) return false;
  char* end = nullptr;
  const long v = std::strtol(argv[++i], &end, 10);
  if (!end || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace tool_options

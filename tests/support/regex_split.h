// Splitting with a std::regex the way the CSV reader's expressions are meant: every match is a
// separator, the pieces between them are kept, also empty ones at either end. The reader's
// hand-written splitters are checked against it (tests and the fuzz target).
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> RegexSplit(const std::string& text, const std::regex& separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), separator), end; it != end; ++it) {
    size_t at = static_cast<size_t>(it->position());
    pieces.push_back(text.substr(start, at - start));
    start = at + static_cast<size_t>(it->length());
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace testing_support

// The ways a cache file on disk goes bad, as rows for the caches' tests: each row damages the
// file in place and names the note the cache must give when it next reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/temp_files.h"

namespace recess_test {

struct CacheFileDamage {
  const char* name;
  std::function<void(const std::string& file)> apply;
  const char* note;
};

// What a failing row prints: its name, not the bytes of a function object.
inline void PrintTo(const CacheFileDamage& damage, std::ostream* out) {
  *out << damage.name;
}

/// A byte flipped at `flipAt` (inside what the checksum covers), the file cut short, another
/// program's file (`notOursNote`), the file grown to `oversizedBytes`, a folder in its place.
inline std::vector<CacheFileDamage> CommonCacheFileDamages(size_t flipAt, const char* notOursNote,
                                                           uintmax_t oversizedBytes) {
  namespace fs = std::filesystem;
  return {
      {"FlippedByte",
       [flipAt](const std::string& f) {
         std::string b = ReadFile(f);
         b[flipAt] = static_cast<char>(b[flipAt] ^ 0x11);
         WriteFile(f, b);
       },
       "corrupt (checksum)"},
      {"Truncated", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) - 3); },
       "corrupt"},
      {"NotOurs", [](const std::string& f) { WriteFile(f, "hello"); }, notOursNote},
      {"Oversized", [oversizedBytes](const std::string& f) { fs::resize_file(f, oversizedBytes); },
       "oversized"},
      {"AFolder",
       [](const std::string& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       "not a plain file"},
  };
}

}  // namespace recess_test

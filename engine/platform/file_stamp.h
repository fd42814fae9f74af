// What a cache between runs checks instead of asking a library its version: the files the
// answers came from (a shared library, a font), each with its size, modification time and inode,
// so that reading the stamp again costs a stat per file and opens nothing. A package upgrade
// replaces the file, which changes its stamp.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One line per entry, in the order given: "path\tsize\tmtime\tinode\n" for a file
/// ("path\tmissing\n" for one that cannot be stat'ed), "NAME=\tvalue\n" for an entry "NAME=" (an
/// environment variable, with its value now).
std::string StampFiles(const std::vector<std::string>& paths);

/// The entries of a stamp made by StampFiles, in order; empty for text that is not one.
std::vector<std::string> StampedPaths(std::string_view stamp);

/// Whether every file of `stamp` still looks as it did when the stamp was made.
bool StampStillHolds(std::string_view stamp);

/// The files of the loaded shared libraries whose file names begin with one of `prefixes`
/// ("libSDL2_ttf-2.0.so"), in the order the loader has them, after "LD_LIBRARY_PATH=" (where
/// the loader looks first).
std::vector<std::string> LoadedLibraryFiles(std::initializer_list<std::string_view> prefixes);

}  // namespace engine

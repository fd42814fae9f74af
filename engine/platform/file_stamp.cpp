/*
 * Writes a list of files and environment variables as a text stamp and later tells whether the
 * same text would come out again. StampStillHolds recovers the entries with StampedPaths, stamps
 * them afresh and compares the whole text, so writer and parser must keep to one format: a line
 * per entry, with a tab after its name.
 */
#include "engine/platform/file_stamp.h"

#include <sys/stat.h>

#include <cstdlib>

#if !RECESS_BROWSER
#include <link.h>
#endif

namespace engine {

namespace {

// "NAME=" (not a path): an environment variable, stamped with its value now.
bool IsVariable(std::string_view entry) {
  return !entry.empty() && entry.front() != '/' && entry.back() == '=';
}

}  // namespace

std::string StampFiles(const std::vector<std::string>& paths) {
  std::string out;
  for (const std::string& path : paths) {
    // Tab and newline separate the fields and lines, so an entry containing one could not be read
    // back.
    if (path.empty() || path.find_first_of("\t\n") != std::string::npos) continue;
    if (IsVariable(path)) {
      const char* value = std::getenv(path.substr(0, path.size() - 1).c_str());
      std::string v = value ? value : "";
      if (v.find('\n') != std::string::npos) v = "(unusable)";
      out += path + '\t' + v + '\n';
      continue;
    }
    out += path;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      // Absence is recorded too, so a file that appears later changes the stamp.
      out += "\tmissing\n";
      continue;
    }
    out += '\t' + std::to_string(st.st_size) + '\t' + std::to_string(st.st_mtim.tv_sec) + '.' +
           std::to_string(st.st_mtim.tv_nsec) + '\t' + std::to_string(st.st_ino) + '\n';
  }
  return out;
}

std::vector<std::string> StampedPaths(std::string_view stamp) {
  std::vector<std::string> paths;
  while (!stamp.empty()) {
    size_t end = stamp.find('\n');
    if (end == std::string_view::npos) return {};
    std::string_view line = stamp.substr(0, end);
    stamp.remove_prefix(end + 1);
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) return {};
    paths.emplace_back(line.substr(0, tab));
  }
  return paths;
}

bool StampStillHolds(std::string_view stamp) {
  std::vector<std::string> paths = StampedPaths(stamp);
  // An empty or malformed stamp yields no paths and does not hold.
  return !paths.empty() && StampFiles(paths) == stamp;
}

std::vector<std::string> LoadedLibraryFiles(std::initializer_list<std::string_view> prefixes) {
  struct Search {
    std::initializer_list<std::string_view> prefixes;
    std::vector<std::string> found;
  } search{prefixes, {"LD_LIBRARY_PATH="}};
#if !RECESS_BROWSER
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        std::string_view path = info->dlpi_name ? info->dlpi_name : "";
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        std::string_view file = path.substr(path.rfind('/') + 1);
        for (std::string_view prefix : s->prefixes) {
          if (!file.empty() && file.starts_with(prefix)) {
            s->found.emplace_back(path);
            break;
          }
        }
        // Returning 0 keeps the iteration going to the next library.
        return 0;
      },
      &search);
#endif
  return search.found;
}

}  // namespace engine

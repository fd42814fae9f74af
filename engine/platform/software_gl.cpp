/*
 * Puts LP_NUM_THREADS=0 into the process's environment and remembers having done so, so that the
 * list built for child programs leaves that entry out but keeps a value the user chose.
 */
#include "engine/platform/software_gl.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace engine {
namespace {

constexpr char kName[] = "LP_NUM_THREADS";
std::atomic<bool> gChosen{false};

}  // namespace

bool ChooseSoftwareGlThreads() {
  if (std::getenv(kName) != nullptr) return false;
  if (setenv(kName, "0", 0) != 0) return false;
  gChosen = true;
  return true;
}

std::vector<char*> EnvironmentForChildren() {
  std::vector<char*> out;
  const bool chosen = gChosen;
  for (char** e = environ; e && *e; ++e) {
    // The '=' test keeps longer names that merely begin the same way.
    if (chosen && std::strncmp(*e, kName, sizeof kName - 1) == 0 && (*e)[sizeof kName - 1] == '=')
      continue;
    out.push_back(*e);
  }
  out.push_back(nullptr);
  return out;
}

}  // namespace engine

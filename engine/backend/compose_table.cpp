#include "engine/backend/compose_table.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr const char* kVariable = "XCOMPOSEFILE";
}

EmptyComposeTable::EmptyComposeTable() {
  // Whatever the user set, even empty, is theirs.
  if (std::getenv(kVariable)) return;
  active_ = setenv(kVariable, "/dev/null", 1) == 0;
}

EmptyComposeTable::~EmptyComposeTable() {
  if (active_) unsetenv(kVariable);
}

}  // namespace engine

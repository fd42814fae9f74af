// The compose table SDL's input method would read is skipped only while SDL's video starts, and
// only when the user has not named one: afterwards the environment is as it was.
#include "engine/backend/compose_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

std::optional<std::string> Compose() {
  const char* v = std::getenv("XCOMPOSEFILE");
  return v ? std::optional<std::string>(v) : std::nullopt;
}

TEST(EmptyComposeTable, NamesAnEmptyTableForItsLifeAndPutsTheEnvironmentBack) {
  struct Case {
    const char* what;
    std::optional<std::string> before;
    std::optional<std::string> during;
  };
  const Case cases[] = {
      {"unset", std::nullopt, "/dev/null"},
      {"the user's own table", "/home/me/.XCompose", "/home/me/.XCompose"},
      {"set empty", "", ""},
  };
  const std::optional<std::string> outer = Compose();
  for (const Case& c : cases) {
    if (c.before) {
      setenv("XCOMPOSEFILE", c.before->c_str(), 1);
    } else {
      unsetenv("XCOMPOSEFILE");
    }
    {
      EmptyComposeTable skip;
      EXPECT_EQ(Compose(), c.during) << c.what;
      EXPECT_EQ(skip.active(), !c.before) << c.what;
    }
    EXPECT_EQ(Compose(), c.before) << c.what;
  }
  if (outer) {
    setenv("XCOMPOSEFILE", outer->c_str(), 1);
  } else {
    unsetenv("XCOMPOSEFILE");
  }
}

}  // namespace
}  // namespace engine

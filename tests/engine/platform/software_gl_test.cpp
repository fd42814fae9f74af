// The game asks Mesa's software rasteriser for no threads of its own only when the user chose no
// count, and a program it starts gets the environment without that choice.
#include "engine/platform/software_gl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> ThreadEntries(const std::vector<char*>& env) {
  std::vector<std::string> out;
  EXPECT_FALSE(env.empty());
  EXPECT_EQ(env.back(), nullptr) << "the list ends as environ does";
  for (char* e : env)
    if (e && std::string(e).rfind("LP_NUM_THREADS=", 0) == 0) out.emplace_back(e);
  return out;
}

// Each test runs in a process of its own (ctest), so the environment it changes is its own.
TEST(SoftwareGlThreads, UnsetTheGameAsksForNoneAndKeepsItFromWhatItStarts) {
  unsetenv("LP_NUM_THREADS");
  setenv("RECESS_TEST_KEPT", "yes", 1);
  ASSERT_TRUE(ChooseSoftwareGlThreads());
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "0");
  const std::vector<char*> env = EnvironmentForChildren();
  EXPECT_TRUE(ThreadEntries(env).empty());
  bool kept = false;
  for (char* e : env) kept = kept || (e && std::string(e) == "RECESS_TEST_KEPT=yes");
  EXPECT_TRUE(kept) << "everything else is passed on";
  EXPECT_FALSE(ChooseSoftwareGlThreads()) << "set already, by the first call";
}

TEST(SoftwareGlThreads, TheUsersOwnCountStandsAndIsPassedOn) {
  for (const char* users : {"4", "", "0"}) {
    SCOPED_TRACE(std::string("LP_NUM_THREADS='") + users + "'");
    setenv("LP_NUM_THREADS", users, 1);
    EXPECT_FALSE(ChooseSoftwareGlThreads());
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), users);
    EXPECT_EQ(ThreadEntries(EnvironmentForChildren()),
              std::vector<std::string>{std::string("LP_NUM_THREADS=") + users});
  }
}

}  // namespace
}  // namespace engine

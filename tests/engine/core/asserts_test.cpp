// Every build type keeps its asserts: a programmer error stops the program with its sentence,
// in the engine library as in the code that uses it.
#include <gtest/gtest.h>

#include <cassert>

#include "engine/render/camera.h"

namespace {

TEST(AssertsDeathTest, StayOnInEveryBuildType) {
#ifdef NDEBUG
  FAIL() << "NDEBUG is defined: asserts are compiled out of this build";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(engine::Camera::PlayerViewport(3), "takes player 1 or 2");
}

}  // namespace

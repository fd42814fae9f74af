// engine/engine.h is included by almost every file, so it stays light: the JSON library's full
// header is left to the files that build or read JSON values.
#include "engine/engine.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
constexpr bool kEngineHeaderPullsInJson = true;
#else
constexpr bool kEngineHeaderPullsInJson = false;
#endif

#include <gtest/gtest.h>

namespace {

TEST(EngineHeader, LeavesTheFullJsonHeaderOut) {
  EXPECT_FALSE(kEngineHeaderPullsInJson)
      << "engine/engine.h includes <nlohmann/json.hpp>; declare with <nlohmann/json_fwd.hpp>";
}

}  // namespace

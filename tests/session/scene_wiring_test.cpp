// A match scene whose builder leaves out a reference it must set stops at once with a sentence
// saying what is missing, instead of playing on with parts of the match silently dead.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "session/game.h"
#include "session/match_ui.h"

namespace {

class BareGame : public Game {
 public:
  void Start() override { Iniciar(); }
};

struct WiringCase {
  const char* name;
  std::function<void(engine::Engine&)> build;
  const char* sentence;
};

const WiringCase kCases[] = {
    {"MatchWithoutOverlays",
     [](engine::Engine& e) { e.CreateObject("Game")->AddComponent<BareGame>(); },
     "builds its pause panel \\(BuildMatchUI\\)"},
    {"RedLightWithoutRunnersOrLight",
     [](engine::Engine& e) {
       auto* game = e.CreateObject("Game")->AddComponent<Ctrl_GameGreenRedLight>();
       BuildMatchUI(e, *game);
     },
     "both runners, both pairs of step buttons and the light"},
};

class SceneWiringTest : public ::testing::TestWithParam<WiringCase> {};

TEST_P(SceneWiringTest, AMissingReferenceStopsTheMatchWithItsSentence) {
#ifdef NDEBUG
  GTEST_SKIP() << "asserts are compiled out";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        engine::Engine e;
        e.events().echoErrors = false;
        GetParam().build(e);
        e.RunFrame(1.0 / 60.0, {});
      },
      GetParam().sentence);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneWiringTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

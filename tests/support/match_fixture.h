// What every game's own test fixture starts from: a fresh engine booted as the app boots it, in
// process and seeded, with the game's tutorial already seen and its scene loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "session/game.h"
#include "support/event_recorder.h"

namespace testing_support {

class MatchFixture : public ::testing::Test {
 protected:
  void TearDown() override;

  /// Boots `game`'s scene for `mode` and `difficulty` with `seed`, in `language` ("" keeps the
  /// device's English), and runs its first frame. With `quiet`, expected error events are not
  /// echoed to the test's output.
  void BootScene(Game::game game, const std::string& mode, const std::string& difficulty,
                 uint64_t seed, const std::string& language = "", bool quiet = false);

  /// Events of `kind` (with `clip` when given) logged from the `from`-th event on.
  size_t Count(const std::string& kind, const std::string& clip = "", size_t from = 0) const;
  /// Game times at which `clip` was played.
  std::vector<double> SoundTimes(const std::string& clip) const;

  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<EventRecorder> recorder;
};

}  // namespace testing_support

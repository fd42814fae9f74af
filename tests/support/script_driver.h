// Drives an engine in process with script commands, as `recess --script` would.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/automation/script.h"
#include "engine/engine.h"

namespace testing_support {

/// Runs the commands of `text` (script syntax) frame by frame until they are done; fails the
/// test on a parse or run-time script error. Returns false when the script failed.
/// `pads`: the hub the script's `pad` commands use (one that outlives the call keeps its pads
/// plugged in between scripts); null = the runner's own.
inline bool RunScript(engine::Engine& engine, const std::string& text, int maxFrames = 60 * 120,
                      engine::PadHub* pads = nullptr) {
  std::string error;
  auto script = engine::ParseScript(text, "inline", error);
  if (!script) {
    ADD_FAILURE() << error;
    return false;
  }
  engine::ScriptRunner runner(engine, std::move(*script), ".", nullptr, pads);
  for (int frame = 0; frame < maxFrames && !runner.finished() && !runner.failed(); ++frame) {
    std::vector<engine::InputEvent> events;
    runner.BeforeFrame(events);
    engine.RunFrame(1.0 / 60.0, events);
    runner.AfterFrame();
  }
  if (runner.failed()) {
    ADD_FAILURE() << runner.error();
    return false;
  }
  return true;
}

}  // namespace testing_support

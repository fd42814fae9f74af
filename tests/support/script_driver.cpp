// Drives an engine in process with script commands, as `recess --script` would.
#include "support/script_driver.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/automation/script.h"
#include "engine/engine.h"

namespace testing_support {

bool RunScript(engine::Engine& engine, const std::string& text, int maxFrames,
               engine::PadHub* pads) {
  std::string error;
  // A parse error ends the call before the engine has run a frame.
  auto script = engine::ParseScript(text, "inline", error);
  if (!script) {
    ADD_FAILURE() << error;
    return false;
  }
  engine::ScriptRunner runner(engine, std::move(*script), ".", nullptr, pads);
  // BeforeFrame fills the input that RunFrame then takes, so this order must stay. The default cap
  // of 7200 frames is 120 s at 60 frames a second.
  for (int frame = 0; frame < maxFrames && !runner.finished() && !runner.failed(); ++frame) {
    std::vector<engine::InputEvent> events;
    runner.BeforeFrame(events);
    engine.RunFrame(1.0 / 60.0, events);
    runner.AfterFrame();
  }
  if (runner.failed()) {
    // ADD_FAILURE does not leave the function, hence the explicit return.
    ADD_FAILURE() << runner.error();
    return false;
  }
  return true;
}

}  // namespace testing_support

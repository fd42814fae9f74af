// Drives an engine in process with script commands, as `recess --script` would.
#pragma once

#include <string>

namespace engine {
class Engine;
class PadHub;
}  // namespace engine

namespace testing_support {

/// Runs the commands of `text` (script syntax) frame by frame until they are done; fails the
/// test on a parse or run-time script error. Returns false when the script failed.
/// `pads`: the hub the script's `pad` commands use (one that outlives the call keeps its pads
/// plugged in between scripts); null = the runner's own.
bool RunScript(engine::Engine& engine, const std::string& text, int maxFrames = 60 * 120,
               engine::PadHub* pads = nullptr);

}  // namespace testing_support

// The app's main loop: options → engine and backend → frames until the player quits, the
// script ends (headless) or --max-seconds is reached.
#pragma once

#include <functional>
#include <string>

#include "engine/automation/command_line.h"

struct SDL_Renderer;

namespace engine {

class Engine;

struct AppHooks {
  /// Scene loaded when --scene is not given.
  std::string firstScene = "Splash";
  /// Runs once after the engine exists and before the first scene loads: the game makes the
  /// objects that live for the whole run and applies --mode/--difficulty. Returns false (after
  /// writing a message to stderr) to stop with a usage error.
  std::function<bool(Engine&, const AppOptions&)> boot;
  /// Runs before anything is opened or written: checks the options whose values the game
  /// names (--mode, --difficulty). Returns false and sets `error` to a one-line message for a
  /// usage error.
  std::function<bool(const AppOptions&, std::string& error)> checkOptions;
  /// The --help lines for --mode and --difficulty.
  std::string matchOptionsUsage;
};

/// The process exit statuses (the README's "Command line" lists them).
enum ExitStatus : int {
  kExitOk = 0,        // the run ended normally (also on SIGTERM, SIGINT or SIGHUP)
  kExitNoWindow = 1,  // no window could be opened
  kExitUsage = 2,     // usage error (also an --events file that cannot be opened) or script error
  kExitEventLogLost = 3,  // the event log could not be written whole (full disk, size limit, ...)
  kExitNoDataFolder = 4,  // no --data-dir and no absolute XDG_DATA_HOME or HOME
};

/// Runs the app; returns the process exit status (ExitStatus).
int RunApp(const AppOptions& options, const AppHooks& hooks);

/// Parses argv and runs the app (what main() does).
int RunAppFromCommandLine(int argc, char** argv, const AppHooks& hooks);

}  // namespace engine

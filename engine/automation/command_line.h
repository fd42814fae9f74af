// The command line of the game (see the README's "Command line" section).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
  bool headless = false;
  std::string scriptPath;     // --script
  std::string eventsPath;     // --events ('-' = standard output)
  std::string dataDir;        // --data-dir (empty = the per-user data directory)
  std::optional<uint64_t> seed;
  std::string scene;          // --scene (empty = the splash)
  std::string mode;           // --mode solo|players2 (with --scene)
  std::string difficulty;     // --difficulty facil|normal|dificil (with --scene)
  std::string systemLanguage; // --system-language
  std::optional<std::string> localeCountry;  // --locale-country ('' = none)
  std::string screenshotDir = ".";
  double maxSeconds = 0.0;    // 0 = no limit
  std::vector<std::string> prefs;  // --pref KEY=VALUE, in order
  bool help = false;
  bool version = false;
};

/// Parses argv. On a usage error returns nullopt and sets `error` to a one-line message.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
/// The --help text.
std::string UsageText();
/// $XDG_DATA_HOME/recess, else $HOME/.local/share/recess, else ./recess-data.
std::string DefaultDataDir();

}  // namespace engine

// The command line of the game (see the README's "Command line" section).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
  bool headless = false;
  bool offline = false;    // --offline: no network request at all
  std::string scriptPath;  // --script
  std::string eventsPath;  // --events ('-' = standard output)
  std::string dataDir;     // --data-dir (empty = the per-user data directory)
  std::optional<uint64_t> seed;
  std::string scene;           // --scene (empty = the splash)
  std::string mode;            // --mode NAME (with --scene; the game checks the name)
  std::string difficulty;      // --difficulty NAME (with --scene; the game checks the name)
  std::string systemLanguage;  // --system-language
  std::optional<std::string> localeCountry;  // --locale-country ('' = none)
  std::string screenshotDir = ".";
  double maxSeconds = 0.0;         // 0 = no limit
  std::vector<std::string> prefs;  // --pref KEY=VALUE, in order
  bool help = false;
  bool version = false;
};

/// Parses argv. On a usage error returns nullopt and sets `error` to a one-line message. The
/// values of --mode and --difficulty are the game's to check.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error);
/// The --help text; `matchOptions` are the game's lines for --mode and --difficulty.
std::string UsageText(const std::string& matchOptions = {});
/// $XDG_DATA_HOME/recess, else $HOME/.local/share/recess; each only when the variable holds an
/// absolute path (a relative one is ignored). "" when neither does: there is no data folder.
std::string DefaultDataDir();
/// $XDG_CACHE_HOME/recess, else $HOME/.cache/recess, by the same rules; "" when neither.
std::string DefaultCacheDir();

}  // namespace engine

/*
 * Turns the program's arguments into AppOptions and supplies the help text and the default
 * directories. ParseCommandLine deals with plain switches first, then finds the value of any
 * option listed in kWithValue, either after '=' or in the next argument. Rules that span several
 * options are checked after the loop, so the order of arguments does not matter there. The first
 * problem ends parsing with nullopt and a message in `error`.
 */
#include "engine/automation/command_line.h"

#include <cstdlib>
#include <set>

#include "engine/automation/script.h"

namespace engine {
namespace {

bool ParseSeed(const std::string& s, uint64_t& out) {
  // Digits only, because std::stoull would accept "-1" and wrap it to a huge number. Nineteen
  // digits stay below 2^64 (about 1.8e19), so stoull cannot throw for range; longer text is
  // refused even where it would fit.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 19)
    return false;
  out = std::stoull(s);
  return true;
}

bool ParseSeconds(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so `end` must be at the terminator: "5s"
  // fails. Empty text would pass that test and needs its own. NaN fails the comparison with 0.
  return !s.empty() && end && *end == '\0' && out >= 0.0;
}

}  // namespace

// `matchOptions` is pasted between two blocks of lines as it is, so it must end with a line break
// of its own.
std::string UsageText(const std::string& matchOptions) {
  // The game names the values of --mode and --difficulty; without its lines, the bare options.
  const std::string match =
      !matchOptions.empty()
          ? matchOptions
          : R"(  --mode NAME             with --scene: the play mode for that match
  --difficulty NAME       with --scene: the CPU difficulty
)";
  return R"(usage: recess [options]
  --headless              no window and no audio device; frames advance by exactly 1/60 s
  --offline               send nothing over the network (local services keep working)
  --script FILE           run the commands of FILE; with --headless the app exits at its end
  --events FILE           append the event log (JSON Lines) to FILE; '-' = standard output
  --data-dir DIR          where the preference store and the local service files live
  --seed N                seed of the game's random source (default: from the clock)
  --scene NAME            start in scene NAME instead of the splash
)" + match +
         R"(  --system-language NAME  pretend the system language is NAME (an English name: Spanish, ...)
  --locale-country CC     pretend the locale's country is CC ('' = none)
  --screenshot-dir DIR    where the script's screenshots go (default: the current directory)
  --max-seconds S         stop after S seconds of real time
  --pref KEY=VALUE        before start, write this preference (repeatable)
  --help, --version
)";
}

std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
  AppOptions o;
  // An option listed here also needs a branch in the chain below; without one its value would be
  // consumed and silently dropped.
  static const std::set<std::string> kWithValue = {
      "--script",         "--events",         "--data-dir",    "--seed",
      "--scene",          "--mode",           "--difficulty",  "--system-language",
      "--locale-country", "--screenshot-dir", "--max-seconds", "--pref"};
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasInline = false;
    // Splits at the first '=' only, so "--pref=music=0.5" gives "--pref" and "music=0.5".
    // Arguments without the leading "--" are left whole.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInline = true;
    }
    if (arg == "--headless") {
      o.headless = true;
      continue;
    }
    if (arg == "--offline") {
      o.offline = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // Only sets a flag and parsing goes on, so a bad option after --help is still an error.
      o.help = true;
      continue;
    }
    if (arg == "--version") {
      o.version = true;
      continue;
    }
    // Tested before a value is looked for, so a stray word is reported as unknown and does not
    // swallow the next argument.
    if (!kWithValue.count(arg)) {
      error = "unknown option '" + ShownScriptWord(args[i]) + "' (see --help)";
      return std::nullopt;
    }
    // A flag and not value.empty(), because "--locale-country=" gives an empty value on purpose
    // and must not take the next argument.
    if (!hasInline) {
      if (i + 1 >= args.size()) {
        error = "option " + ShownScriptWord(arg) + " needs a value";
        return std::nullopt;
      }
      // Moving `i` on keeps the loop from reading the value as an option. The value is not
      // inspected here, so "--events -" works.
      value = args[++i];
    }
    if (arg == "--script")
      o.scriptPath = value;
    else if (arg == "--events")
      o.eventsPath = value;
    else if (arg == "--data-dir")
      o.dataDir = value;
    else if (arg == "--scene")
      o.scene = value;
    else if (arg == "--system-language")
      o.systemLanguage = value;
    else if (arg == "--locale-country")
      o.localeCountry = value;
    else if (arg == "--screenshot-dir")
      o.screenshotDir = value;
    else if (arg == "--pref")
      o.prefs.push_back(value);
    else if (arg == "--seed") {
      uint64_t seed = 0;
      if (!ParseSeed(value, seed)) {
        error = "--seed needs a whole number, not '" + ShownScriptWord(value) + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (arg == "--max-seconds") {
      if (!ParseSeconds(value, o.maxSeconds)) {
        error = "--max-seconds needs a number of seconds, not '" + ShownScriptWord(value) + "'";
        return std::nullopt;
      }
    } else if (arg == "--mode") {
      o.mode = value;  // its values belong to the game (AppHooks::checkOptions)
    } else if (arg == "--difficulty") {
      o.difficulty = value;
    }
  }
  // Has to wait until all arguments are read, since --scene may come after --mode. An empty value
  // counts as not given.
  if ((!o.mode.empty() || !o.difficulty.empty()) && o.scene.empty()) {
    error = "--mode and --difficulty go with --scene";
    return std::nullopt;
  }
  for (const std::string& p : o.prefs) {
    size_t eq = p.find('=');
    // The key must not be empty but the value may be: "music=" passes, "=1" does not. The strings
    // stay unsplit in o.prefs.
    if (eq == std::string::npos || eq == 0) {
      error = "--pref needs KEY=VALUE, not '" + ShownScriptWord(p) + "'";
      return std::nullopt;
    }
  }
  return o;
}

std::string DefaultDataDir() {
  // The base-directory rules: a relative XDG_DATA_HOME is invalid and ignored. A relative HOME
  // would put the data in whatever folder the game was started from, so it counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/recess";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::string(home) + "/.local/share/recess";
  // Empty means that neither variable holds an absolute path; the caller has to handle that case.
  return "";
}

// Follows the same rules as DefaultDataDir: with XDG_CACHE_HOME unset, empty or relative and
// HOME=/home/player, the result is /home/player/.cache/recess.
std::string DefaultCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/recess";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::string(home) + "/.cache/recess";
  return "";
}

}  // namespace engine

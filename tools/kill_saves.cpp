// recess_kill_saves: starts the real game again and again on one data folder per worker, lets
// it save its preference store as fast as the settings panel allows, and SIGKILLs it at a random
// moment. After every kill the store must still be whole: one JSON object of integers and
// strings holding every key a finished save had written, nothing set aside as corrupt, and the
// next game must take the folder (no lock left behind). Every game starts with party records in its
// store (kept in the same store as the ladder's progress); after every
// kill each of them must still be there, whole and unchanged.
//
//   recess_kill_saves --game PATH [--kills N] [--jobs J] [--seed S] [--max-delay-ms M]
//
// Prints one summary line: kills, kills that caught a save half-written (a temporary file was
// left), torn stores, lost stores. Exits 0 when none was torn or lost, 1 otherwise, 2 on bad use.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "option_value.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string game;
  long kills = 10000;
  int jobs = 4;
  unsigned long seed = 1;
  int maxDelayMs = 120;
};

struct Tally {
  std::atomic<long> kills{0};
  std::atomic<long> midSave{0};
  std::atomic<long> torn{0};
  std::atomic<long> lost{0};
  std::mutex firstProblemMutex;
  std::string firstProblem;

  void Problem(std::atomic<long>& counter, const std::string& what) {
    ++counter;
    std::lock_guard lock(firstProblemMutex);
    if (firstProblem.empty()) firstProblem = what;
  }
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](long min, long max, long& out) {
      return tool_options::NextLong(argc, argv, i, min, max, out);
    };
    long v = 0;
    if (arg == "--game" && i + 1 < argc) {
      o.game = argv[++i];
    } else if (arg == "--kills" && value(1, 100000000, v)) {
      o.kills = v;
    } else if (arg == "--jobs" && value(1, 64, v)) {
      o.jobs = static_cast<int>(v);
    } else if (arg == "--seed" && value(0, 1L << 40, v)) {
      o.seed = static_cast<unsigned long>(v);
    } else if (arg == "--max-delay-ms" && value(1, 10000, v)) {
      o.maxDelayMs = static_cast<int>(v);
    } else {
      std::fprintf(stderr,
                   "usage: recess_kill_saves --game PATH [--kills N] [--jobs J] [--seed S] "
                   "[--max-delay-ms M]\n");
      return false;
    }
  }
  if (o.game.empty()) {
    std::fprintf(stderr, "recess_kill_saves: --game PATH is required\n");
    return false;
  }
  return true;
}

/// Party records every game starts with; each save writes them again with the rest.
const std::pair<const char*, const char*> kPartyEntries[] = {
    {"rec_Ana|Leo_TugWar", "r1 5 3 1 0 2 0 4 123 201"},
    {"rec_#1|@dificil_Tag", "r1 1 4 0 1 3 1 3 0 480"},
    {"rec_cups_Ana|Leo", "c1 2 1"},
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the game headless on `dataDir` with `script`; output goes to `log`.
pid_t StartGame(const Options& o, const std::string& dataDir, const std::string& script,
                const std::string& log) {
  std::vector<std::string> args = {o.game, "--headless", "--scene", "Menu",     "--seed",
                                   "1",    "--data-dir", dataDir,   "--script", script};
  for (const auto& [key, value] : kPartyEntries) {
    args.push_back("--pref");
    args.push_back(std::string(key) + "=" + value);
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, o.game.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return rc == 0 ? pid : -1;
}

// Checks the store after a kill; `seen` holds the keys every earlier finished save had.
void CheckStore(const fs::path& dir, std::vector<std::string>& seen, Tally& tally, long kill) {
  const fs::path store = dir / "prefs.json";
  bool tempLeft = false;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.json.tmp-", 0) == 0) tempLeft = true;
    if (name.rfind("prefs.json.corrupt", 0) == 0) {
      tally.Problem(tally.torn,
                    "kill " + std::to_string(kill) + ": the store was set aside as " + name);
      fs::remove(entry.path());
    }
  }
  if (tempLeft) ++tally.midSave;
  std::error_code ec;
  if (!fs::exists(store, ec)) {
    if (!seen.empty()) tally.Problem(tally.lost, "kill " + std::to_string(kill) + ": no store");
    return;
  }
  const auto doc = nlohmann::json::parse(ReadAll(store), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    tally.Problem(tally.torn, "kill " + std::to_string(kill) + ": the store is not one object");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it.value().is_string() && !it.value().is_number_integer()) {
      tally.Problem(tally.torn, "kill " + std::to_string(kill) + ": bad value under " + it.key());
    }
  }
  // A store that a save has written holds the party's entries as they were.
  if (!seen.empty()) {
    for (const auto& [key, value] : kPartyEntries) {
      if (!doc.contains(key) || doc[key] != value) {
        tally.Problem(tally.lost, "kill " + std::to_string(kill) + ": the party entry " + key +
                                      " is gone or changed");
      }
    }
  }
  for (const std::string& key : seen) {
    if (!doc.contains(key)) {
      tally.Problem(tally.lost, "kill " + std::to_string(kill) + ": " + key + " is gone");
    }
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (std::find(seen.begin(), seen.end(), it.key()) == seen.end()) seen.push_back(it.key());
  }
}

void Worker(const Options& o, int job, long kills, const fs::path& root, Tally& tally) {
  const fs::path dir = root / ("job" + std::to_string(job));
  fs::create_directories(dir / "data");
  // Every tap on the sound switch writes the store; the taps go on far longer than any delay.
  const std::string script = (dir / "saves.txt").string();
  {
    std::ofstream out(script);
    out << "click menu.settings\nframes 2\n";
    for (int i = 0; i < 2000; ++i) out << "click settings.sound\n";
    out << "quit\n";
  }
  const std::string log = (dir / "stderr.txt").string();
  std::mt19937_64 random(o.seed * 1000003u + static_cast<unsigned long>(job));
  std::uniform_int_distribution<int> delayUs(0, o.maxDelayMs * 1000);
  std::vector<std::string> seen;
  for (long k = 0; k < kills; ++k) {
    const pid_t pid = StartGame(o, (dir / "data").string(), script, log);
    if (pid < 0) {
      tally.Problem(tally.lost, "cannot start " + o.game);
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++tally.kills;
    CheckStore(dir / "data", seen, tally, k);
    // The next game must own the folder: a killed one leaves no lock behind.
    if (ReadAll(log).find("in use by another running game") != std::string::npos) {
      tally.Problem(tally.lost, "kill " + std::to_string(k) + ": the folder stayed locked");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;
  const fs::path root = fs::temp_directory_path() / ("recess-kill-" + std::to_string(::getpid()));
  fs::remove_all(root);
  Tally tally;
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int j = 0; j < o.jobs; ++j) {
    const long share = o.kills / o.jobs + (j < o.kills % o.jobs ? 1 : 0);
    workers.emplace_back(Worker, std::cref(o), j, share, std::cref(root), std::ref(tally));
  }
  for (auto& w : workers) w.join();
  fs::remove_all(root);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("kills %ld, mid-save %ld, torn %ld, lost %ld (%.0f s)\n", tally.kills.load(),
              tally.midSave.load(), tally.torn.load(), tally.lost.load(), seconds);
  if (!tally.firstProblem.empty()) std::printf("first problem: %s\n", tally.firstProblem.c_str());
  return tally.torn == 0 && tally.lost == 0 && tally.kills == o.kills ? 0 : 1;
}

// Runs the real game binary headless, as CI and bug reports do.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/lazy_libraries.h"

namespace fs = std::filesystem;

namespace {

// status is the game's exit code as the shell passes it on, or -1 when the command did not end by
// an ordinary exit. The -1 default matches none of the codes the tests expect, so a run that never
// happened cannot pass for a good one.
struct RunResult {
  int status = -1;
  std::string stderrText;
};

// Each test gets a folder of its own, named after the process and the test, so tests running side
// by side do not share files. Script, stderr, event log, screenshots and the game's data all live
// in it. The usual order is WriteScript, Run with EventsArg, then ReadEvents.
class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("recess-app-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same pid may have left a folder of this name, and a stale log or
    // store in it would mislead the checks.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every call overwrites the same script.txt, so a test has one script at a time. The stream is a
  // temporary that is closed at the end of its statement, so the text is on disk before the path
  // is returned.
  std::string WriteScript(const std::string& text) {
    std::string path = (dir_ / "script.txt").string();
    std::ofstream(path) << text;
    return path;
  }
  /// `environment`: "NAME=value " settings for the run.
  RunResult Run(const std::string& args, const std::string& environment = "") {
    std::string errPath = (dir_ / "stderr.txt").string();
    // The shell splits and interprets this line. That is why args may hold a redirection, as the
    // --help test does, and why environment must end in a space: it is joined directly to the
    // binary's path.
    std::string cmd = environment + std::string(RECESS_BINARY) + " --headless --data-dir " +
                      (dir_ / "data").string() + " --screenshot-dir " + dir_.string() + " " + args +
                      " 2>" + errPath;
    RunResult r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errPath);
    std::stringstream ss;
    ss << in.rdbuf();
    r.stderrText = ss.str();
    return r;
  }
  // Reads the log that EventsArg names, one JSON value a line in file order. A missing log gives
  // an empty vector and not an error, so callers check that events were found before relying on a
  // loop over them.
  std::vector<nlohmann::json> ReadEvents() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      out.push_back(nlohmann::json::parse(line));  // throws (fails the test) on a bad line
    }
    return out;
  }
  std::string EventsArg() { return "--events " + (dir_ / "events.jsonl").string(); }
  fs::path dir_;
};

TEST_F(AppRun, ScriptRunsToItsEndAndEveryLineHasTheCommonFields) {
  std::string script = WriteScript("wait 0.5\ndump\nscreenshot splash\nframes 2\n");
  RunResult r = Run("--seed 7 --script " + script + " " + EventsArg());
  ASSERT_EQ(r.status, 0) << r.stderrText;
  auto events = ReadEvents();
  ASSERT_FALSE(events.empty());
  for (const auto& e : events) {
    for (const char* field : {"frame", "t", "gt", "kind"})
      EXPECT_TRUE(e.contains(field)) << e.dump();
  }
  EXPECT_EQ(events.front()["kind"], "scene");
  // The loop checks nothing when the log has no ui event, so the flag proves that the dump was
  // logged.
  bool sawDump = false;
  for (const auto& e : events) {
    if (e["kind"] == "ui") {
      sawDump = true;
      // At 60 frames a second 0.5 s is 30 frames. Counted from 0 they are frames 0 to 29, and the
      // dump is logged on the last of them.
      EXPECT_EQ(e["frame"], 29) << "wait 0.5 is 30 frames";
    }
  }
  EXPECT_TRUE(sawDump);
  EXPECT_TRUE(fs::exists(dir_ / "splash.png"));
}

TEST_F(AppRun, ScriptErrorsExitTwoNamingFileAndLine) {
  // Each pair is a script and the text that must follow its path in the message. The number is the
  // script line counted from 1: teleport stands on the second line, hence ":2:". The pad commands
  // are well formed and fail only because of which pads earlier lines attached.
  const std::pair<const char*, const char*> cases[] = {
      {"wait 0.1\nteleport 3\n", ":2: unknown command"},
      {"frames 2\nclick no.such.button\n", ":2: unknown button id"},
      {"touch down 1 1.5 0\n", ":1: usage: touch"},
      {"frames 1\npad detach 1\n", ":2: pad 1 is not attached"},
      {"pad attach 1\npad attach 1\n", ":2: pad 1 is already attached"},
      {"pad attach 1\npad press 2 a\n", ":2: pad 2 is not attached"},
  };
  for (auto [text, expected] : cases) {
    std::string script = WriteScript(text);
    RunResult r = Run("--script " + script);
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_NE(r.stderrText.find(script + expected), std::string::npos) << r.stderrText;
  }
}

TEST_F(AppRun, AScriptPathThatIsAFolderIsAUsageError) {
  // The folder really exists, so a check that the path exists would not be enough to refuse it.
  fs::create_directories(dir_ / "scripts");
  RunResult r = Run("--script " + (dir_ / "scripts").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderrText.find("cannot read the script"), std::string::npos) << r.stderrText;
}

TEST_F(AppRun, ASecondGameOnTheSameFolderSaysSoAndLeavesTheFirstOnesStore) {
  // The first game holds the folder (a headless run this long outlives the test) and saves on
  // its way in; it is killed at the end.
  const std::string data = (dir_ / "data").string();
  // The shell starts the game in the background, prints its pid with echo $! and exits. The game's
  // own output goes to /dev/null so that the pipe carries nothing but that number.
  const std::string first = std::string(RECESS_BINARY) + " --headless --scene Menu --data-dir " +
                            data + " --pref owner=1 --max-seconds 100000 >/dev/null 2>&1 & echo $!";
  FILE* p = ::popen(first.c_str(), "r");
  ASSERT_NE(p, nullptr);
  long pid = 0;
  ASSERT_EQ(std::fscanf(p, "%ld", &pid), 1);
  ::pclose(p);
  // The destructor also runs when a failed ASSERT returns early, and before TearDown removes the
  // folder the game is using. The game is the shell's child and not ours, so waitpid cannot wait
  // for it; signal 0 asks whether the pid still exists, for up to 500 x 10 ms = 5 s.
  struct Killer {
    pid_t pid;
    ~Killer() {
      ::kill(pid, SIGKILL);
      for (int i = 0; i < 500 && ::kill(pid, 0) == 0; ++i) ::usleep(10000);
    }
  } killer{static_cast<pid_t>(pid)};
  const fs::path store = dir_ / "data" / "prefs.json";
  // Waits up to 5 s for the first game's store. Starting the second game earlier could let it take
  // the folder first, and the roles would be swapped.
  for (int i = 0; i < 500 && !fs::exists(store); ++i) ::usleep(10000);
  ASSERT_TRUE(fs::exists(store));

  // Run passes the same data folder as the first game has. The second game is expected to play on
  // and end normally, only without saving.
  RunResult r = Run("--scene Menu --pref intruder=1 --max-seconds 0.2");

  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("in use by another running game"), std::string::npos) << r.stderrText;
  std::ifstream in(store);
  const auto saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved.value("owner", 0), 1);
  EXPECT_FALSE(saved.contains("intruder")) << "the second game wrote the first one's store";
  // Neither game may leave a file with .tmp- in its name beside the store.
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
  }
}

TEST_F(AppRun, UsageErrorsExitTwo) {
  // Four different mistakes: an unknown option, an unknown scene, a seed that is no number and a
  // pref without an equals sign.
  for (const char* args :
       {"--no-such-option", "--scene NoSuchScene", "--seed x", "--pref broken"}) {
    RunResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_FALSE(r.stderrText.empty()) << args;
  }
}

TEST_F(AppRun, TheGameChecksItsMatchOptionsBeforeAnythingIsWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"--mode trio", "--mode must be solo or players2, not 'trio'"},
      {"--difficulty easy", "--difficulty must be facil, normal or dificil, not 'easy'"},
  };
  for (auto [args, expected] : cases) {
    RunResult r = Run(std::string("--scene RedLightGreenLight ") + args + " " + EventsArg());
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.stderrText.find(expected), std::string::npos) << r.stderrText;
    // Run names a data folder and EventsArg a log, so the game had both paths in hand. That
    // neither exists shows the options were refused before either was created.
    EXPECT_FALSE(fs::exists(dir_ / "events.jsonl")) << args;
    EXPECT_FALSE(fs::exists(dir_ / "data")) << args;
  }
  const std::string help = (dir_ / "help.txt").string();
  // Run appends its own 2> after args, so the help text on stdout lands in help.txt while stderr
  // still goes to its usual file.
  ASSERT_EQ(Run("--help >" + help).status, 0);
  std::ifstream in(help);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("--mode solo|players2"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("--difficulty facil|normal|dificil"), std::string::npos);
}

TEST_F(AppRun, SameSeedAndScriptGiveTheSameLog) {
  // Virtual pads too: plugged in, pressed and pulled out at the same frames every time.
  std::string script = WriteScript(
      "wait 1\npad attach 1\npad attach 2\nframes 2\npad press 1 dpdown\npad axis 2 leftx 0.8\n"
      "frames 3\npad press 1 x\nframes 3\npad detach 1\nwait 0.5\ndump\n");
  ASSERT_EQ(Run("--seed 3 --script " + script + " " + EventsArg()).status, 0);
  std::ifstream a(dir_ / "events.jsonl");
  std::stringstream first;
  first << a.rdbuf();
  // Without this the second comparison could read the first run's log again. The data folder is
  // kept, so the second run starts from whatever the first left there and must still log the same.
  fs::remove(dir_ / "events.jsonl");
  ASSERT_EQ(Run("--seed 3 --script " + script + " " + EventsArg()).status, 0);
  std::ifstream b(dir_ / "events.jsonl");
  std::stringstream second;
  second << b.rdbuf();
  EXPECT_EQ(first.str(), second.str());
}

// ---- exit statuses, the event log, signals and the data folder ------------------------------

std::string ReadText(const fs::path& path) {
  // A file that does not exist reads as an empty string, which lets the SIGTERM test poll for a
  // log the game has yet to create.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A script that saves the store again and again: every tap on the sound switch is a save.
std::string SavingScript(int taps) {
  std::string text = "click menu.settings\nframes 2\n";
  // Every click flips the same switch, so an even count puts the sound back where it began and an
  // odd count leaves it changed.
  for (int i = 0; i < taps; ++i) text += "click settings.sound\n";
  return text;
}

TEST_F(AppRun, AnEventLogThatCannotBeOpenedIsAUsageErrorAndNeverAWait) {
  fs::create_directories(dir_ / "folder");
  // Opening a pipe for writing normally blocks until some program opens it for reading. Nobody
  // does here, so a plain open would hang the game and the test with it.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  const std::pair<fs::path, const char*> cases[] = {
      {dir_ / "folder", "it is a folder"},
      {dir_ / "pipe", "it is a pipe that no program reads"},
      {dir_ / "no" / "such" / "folder.jsonl", "No such file or directory"},
  };
  for (const auto& [path, why] : cases) {
    // The short time limit ends the run soon if the game should accept the path after all.
    RunResult r = Run("--scene Menu --max-seconds 0.2 --events " + path.string());
    EXPECT_EQ(r.status, 2) << path;
    EXPECT_NE(r.stderrText.find("cannot open the event log " + path.string() + ": " + why),
              std::string::npos)
        << r.stderrText;
  }
}

TEST_F(AppRun, AnEventLogThatCannotBeWrittenWholeIsOneLineAndStatusThree) {
  const std::string script = WriteScript(SavingScript(40));
  // A full disk, and a file-size limit (an error like a full disk, never a SIGXFSZ kill).
  const std::pair<std::string, std::string> cases[] = {
      {"", "--events /dev/full"},
      {"ulimit -f 2; ", EventsArg()},
  };
  // /dev/full opens normally and fails on writing, so the error comes after the start, unlike in
  // the test above. The ulimit prefix acts on the shell that std::system starts and on the game
  // below it, and leaves the test process alone.
  for (const auto& [prefix, events] : cases) {
    SCOPED_TRACE(events);
    // Each case needs a fresh store: the sound must start from its default for the 40 flips to end
    // on it again.
    fs::remove_all(dir_ / "data");
    fs::remove(dir_ / "events.jsonl");
    const std::string errPath = (dir_ / "stderr.txt").string();
    const std::string cmd = prefix + std::string(RECESS_BINARY) + " --headless --scene Menu " +
                            "--data-dir " + (dir_ / "data").string() + " --script " + script + " " +
                            events + " 2>" + errPath;
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "killed by a signal";
    EXPECT_EQ(WEXITSTATUS(raw), 3);
    const std::string err = ReadText(errPath);
    size_t lines = 0;
    // Counts every occurrence by searching on from one past the last hit. The game has many events
    // to log after the first failure, yet it may report the trouble only once.
    for (size_t at = err.find("cannot write the event log"); at != std::string::npos;
         at = err.find("cannot write the event log", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << err;
    // The game's own saves are not touched by the log's trouble: 40 taps leave the sound on.
    const auto saved = nlohmann::json::parse(ReadText(dir_ / "data" / "prefs.json"));
    EXPECT_EQ(saved.value("PP_audioOnOff", -1), 1) << saved.dump();
    // What did reach the file is whole lines only.
    if (fs::exists(dir_ / "events.jsonl")) {
      // Only the ulimit case can create this file. ReadEvents throws on a line cut in the middle,
      // so getting through it shows that the last line is complete too.
      EXPECT_GT(fs::file_size(dir_ / "events.jsonl"), 0u);
      EXPECT_NO_THROW(ReadEvents());
    }
  }
}

TEST_F(AppRun, SigtermMidSaveEndsTheRunAsAWindowCloseDoes) {
  // So many taps keep the game saving long after the signal is sent.
  const std::string script = WriteScript(SavingScript(5000));
  const fs::path data = dir_ / "data";
  const std::string cmd = std::string(RECESS_BINARY) + " --headless --scene Menu --data-dir " +
                          data.string() + " --script " + script + " " + EventsArg() +
                          " 2>/dev/null & echo $!";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  long pid = 0;
  ASSERT_EQ(std::fscanf(p, "%ld", &pid), 1);
  ::pclose(p);
  // Well into the saves: the store has been written a few times.
  for (int i = 0;
       i < 1000 && ReadText(dir_ / "events.jsonl").find("\"kind\":\"save\"") == std::string::npos;
       ++i)
    ::usleep(2000);
  ::usleep(50000);
  // By now a save event has shown up in the log, or the wait of about 2 s has run out, and 50 ms
  // more have passed, so the signal lands among the saves.
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
  int status = 0;
  // Confirms that the shell, now gone, was the parent. The exit status is therefore out of reach
  // here, and the end of the game has to be seen by polling the pid; the next test checks the
  // status.
  ASSERT_EQ(::waitpid(static_cast<pid_t>(pid), &status, 0), -1) << "not our child";
  for (int i = 0; i < 1000 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i) ::usleep(5000);
  ASSERT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "the game did not end";

  // The log ends with the orderly exit, and the store holds the last value the game set.
  const auto events = ReadEvents();
  ASSERT_FALSE(events.empty());
  // The log is in order, so the last pref event wins. The fallback here is -1 and the one for the
  // store below is -2, so a key missing from both cannot compare as equal.
  int lastSound = -1;
  bool endingLogged = false;
  for (const auto& e : events) {
    if (e["kind"] == "pref" && e["key"] == "PP_audioOnOff") lastSound = e["value"];
    if (e["kind"] == "log" && e["text"] == "ending on SIGTERM") endingLogged = true;
  }
  EXPECT_TRUE(endingLogged);
  // The bound counts the 2 opening frames and two for each tap: 2 + 2 x 5000 = 10002. A last event
  // below it means the signal cut the script short.
  EXPECT_LT(events.back()["frame"].get<long>(), 2 + 2 * 5000) << "the script ran to its end";
  const auto saved = nlohmann::json::parse(ReadText(data / "prefs.json"));
  EXPECT_EQ(saved.value("PP_audioOnOff", -2), lastSound);
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

TEST_F(AppRun, SigtermEndsTheRunWithStatusZero) {
  // The exit status of a signalled run, through a shell that waits for it.
  const std::string script = WriteScript(SavingScript(5000));
  // The shell is the game's parent here, so wait returns the game's status and, as the last
  // command, makes it the subshell's own. A game that SIGTERM simply killed would give 128 + 15 =
  // 143 instead of 0.
  const std::string cmd = "( " + std::string(RECESS_BINARY) + " --headless --scene Menu " +
                          "--data-dir " + (dir_ / "data").string() + " --script " + script +
                          " 2>/dev/null & pid=$!; sleep 0.5; kill -TERM $pid; wait $pid )";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
}

TEST_F(AppRun, WithoutAUsableDataFolderTheGameSaysSoAndWritesNothingWhereItStarted) {
  const fs::path work = dir_ / "work";
  const fs::path home = dir_ / "home";
  fs::create_directories(work);
  // Run is not used because it always passes --data-dir, and this test is about the folder the
  // game picks by itself. The inherited HOME and XDG_DATA_HOME are removed first and env then sets
  // only those under test. Since the command changes folder, a relative path to the binary would
  // not resolve.
  auto run = [&](const std::string& env) {
    const std::string errPath = (dir_ / "stderr.txt").string();
    const std::string cmd = "cd " + work.string() + " && env -u HOME -u XDG_DATA_HOME " + env +
                            " " + RECESS_BINARY + " --headless --scene Menu --max-seconds 0.2" +
                            " 2>" + errPath;
    const int raw = std::system(cmd.c_str());
    return std::make_pair(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(errPath));
  };
  // No variable at all, then each of the two alone with a relative path. If the game took a
  // relative path, the folder would appear under work, which the check below would find.
  for (const char* env : {"", "XDG_DATA_HOME=relative/data", "HOME=relative"}) {
    SCOPED_TRACE(env);
    const auto [status, err] = run(env);
    EXPECT_EQ(status, 4);
    EXPECT_NE(err.find("recess: no folder for the game's data"), std::string::npos) << err;
    // One newline in all of stderr means the message is a single line with nothing else around it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(fs::is_empty(work)) << "something was written in the working folder";
  }
  // A relative XDG_DATA_HOME is ignored: the data goes under HOME.
  const auto [status, err] = run("HOME=" + home.string() + " XDG_DATA_HOME=relative/data");
  EXPECT_EQ(status, 0) << err;
  // The test never creates home, so the game has to make the whole path itself.
  EXPECT_TRUE(fs::exists(home / ".local" / "share" / "recess" / "recess.lock"));
  EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(AppRun, TheTutorialsButtonIsKnownBeforeTheTutorialFirstShows) {
  const std::string script = WriteScript("frames 2\nclick tutorial.ok\nframes 2\n");
  RunResult r = Run("--scene Menu --script " + script + " " + EventsArg());
  ASSERT_EQ(r.status, 0) << r.stderrText;
  bool clicked = false;
  for (const auto& e : ReadEvents()) {
    // The button's id is known, so the click is logged and the script goes on, but nothing takes
    // it because the tutorial is not showing. An unknown id would end the run with status 2.
    if (e["kind"] != "click") continue;
    EXPECT_EQ(e["id"], "tutorial.ok");
    EXPECT_EQ(e["taken"], false);
    clicked = true;
  }
  EXPECT_TRUE(clicked);
}

TEST_F(AppRun, EightIdenticalFullLaunchesGiveEightIdenticalLogs) {
  // From the splash through the loading screen and the menu (with its promotion button) into a
  // match and back: nothing in the log may depend on the network or the clock.
  const std::string script = WriteScript(
      "wait 5\nclick menu.settings\nframes 10\nclick settings.close\nwait 1\n"
      "click menu.games\nwait 0.5\nclick games.TugWar\nwait 0.5\nclick card.vs_cpu\nwait 0.5\n"
      "click difficulty.ok\nwait 1\nclick tutorial.ok\nwait 4\nclick tugwar.p1.pull\nwait 1\n"
      "click match.pause\nframes 5\nclick pause.home\nwait 2\ndump\n");
  std::string first;
  for (int run = 0; run < 8; ++run) {
    // Each launch starts with an empty data folder, so nothing saved by one can change the log of
    // the next.
    fs::remove_all(dir_ / "data");
    fs::remove(dir_ / "events.jsonl");
    RunResult r = Run("--seed 11 --locale-country US --script " + script + " " + EventsArg());
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string log = ReadText(dir_ / "events.jsonl");
    // Eight walks that all stopped early would also be identical, so each log must show that the
    // match was reached.
    ASSERT_NE(log.find("\"name\":\"TugWar\""), std::string::npos)
        << "the walk never reached the match";
    if (run == 0) {
      first = log;
      continue;
    }
    EXPECT_EQ(log, first) << "run " << run << " differs from the first";
  }
}

// A headless match whose caches are warm needs no SDL, SDL_image, SDL_ttf or fontconfig: the
// loader never maps them, and the event log is the one the run that measured and rasterised
// wrote, byte for byte.
TEST_F(AppRun, AWarmHeadlessMatchOpensNoDisplayLibraryAndLogsTheSame) {
  // When the libraries are linked in, the loader maps them at every start whatever the caches
  // hold, and the test would have no meaning.
  if (!engine::LibrariesLoadLazily()) GTEST_SKIP() << "this build links the libraries";
  const std::string script = WriteScript("wait 2\n");
  std::vector<std::string> logs, loaded;
  for (int run = 0; run < 2; ++run) {
    // The data and the log are cleared but the cache folder stays, so run 0 fills the caches and
    // run 1 finds them warm.
    fs::remove_all(dir_ / "data");
    fs::remove(dir_ / "events.jsonl");
    // LD_DEBUG=files makes the dynamic loader report on stderr each file it loads, so stderrText
    // doubles as the list of loaded libraries. The cache lives in the test's own folder, which
    // starts empty.
    RunResult r = Run("--scene Tag --mode players2 --pref tutorial_Tag=1 --seed 1 --script " +
                          script + " " + EventsArg(),
                      "XDG_CACHE_HOME=" + (dir_ / "cache").string() + " LD_DEBUG=files ");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    std::ifstream in(dir_ / "events.jsonl");
    std::stringstream ss;
    ss << in.rdbuf();
    logs.push_back(ss.str());
    loaded.push_back(r.stderrText);
  }
  EXPECT_EQ(logs[0], logs[1]);
  // Proves that the loader's report is there and names libraries as expected. Without it, finding
  // no name in the second run would say nothing.
  EXPECT_NE(loaded[0].find("libSDL2_ttf"), std::string::npos) << "the first run measures text";
  for (const char* lib : {"libSDL2-2.0", "libSDL2_image", "libSDL2_ttf", "libfontconfig"}) {
    EXPECT_EQ(loaded[1].find(lib), std::string::npos) << lib << " was loaded:\n" << loaded[1];
  }
}

}  // namespace

/*
 * Plays seeded matches without a display, with bots or nobody at the controls, and prints tables
 * of who won and how long it took. Both run functions parse the command line, turn seeds and
 * difficulties into match setups, have PlayMatch run each on a fresh engine, and add the results
 * to tallies that become table rows. The people run lists its matches first, spreads them over
 * forked processes and sets its exit code from the idle and unfinished matches. The helpers at the
 * end build touch events and repeatable random draws for bots.
 */
#include "tools/balance_harness.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "engine/automation/command_line.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "session/ctrl_tutorial.h"
#include "session/game.h"

namespace balance {

// Stops at the first bad argument, prints the usage and returns null. An option given last without
// its value also ends up in the error branch.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  bool ok = true;
  for (int i = 1; i < argc && ok; ++i) {
    char* end = nullptr;
    if (std::strcmp(argv[i], "--matches") == 0 && i + 1 < argc) {
      const long n = std::strtol(argv[++i], &end, 10);
      // The number must use up the whole text: "12x" stops at the x and fails. Empty text reads as
      // 0 and an overflow as the largest long, both outside the range.
      ok = *end == '\0' && n >= 1 && n <= 100000;
      o.matches = static_cast<int>(n);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      const char* text = argv[++i];
      o.seed = std::strtoull(text, &end, 10);
      // strtoull would also take a sign, leading spaces or empty text, and turn "-1" into the
      // largest seed; asking for a digit first refuses all of these.
      ok = *text >= '0' && *text <= '9' && *end == '\0';
    } else {
      ok = false;
    }
  }
  if (ok) return o;
  std::fprintf(stderr, "usage: %s [--matches N (1-100000, default 200)] [--seed S (default 1)]\n",
               argv[0]);
  return std::nullopt;
}

// Runs one match on an engine that lives for this call. A null `makePlayer`, or one that returns
// an empty Player, leaves the match without input. The result is filled in by the event observer
// while frames run, and the loop ends on a result, on the time limit or on the frame cap.
MatchResult PlayMatch(
    const MatchSetup& setup, const std::function<Player(engine::Engine&)>& makePlayer,
    const std::function<void(engine::Engine&, const std::string&, const std::string&)>& observe) {
  engine::Engine e(engine::EngineSettings{.seed = setup.seed, .systemLanguage = "English"});
  e.events().echoErrors = false;
  MatchResult out;
  engine::AppOptions options;
  options.headless = true;
  options.mode = setup.mode;
  options.difficulty = setup.difficulty;
  const std::string scene(GameSceneName(setup.game));
  // The overrides go in before BootGame, so that start-up code reading the prefs finds them.
  e.prefs().ApplyOverride(TutorialPrefKey(setup.game) + "=1");
  for (const std::string& p : setup.prefs) e.prefs().ApplyOverride(p);
  if (!BootGame(e, options) || !e.LoadSceneImmediately(scene)) {
    std::fprintf(stderr, "balance: cannot start scene %s\n", scene.c_str());
    return out;
  }
  Game* game = nullptr;
  std::optional<double> startedAt;
  bool ended = false;
  // The observer captures locals by reference, so it must be removed before this function returns
  // normally.
  const int handle = e.events().AddObserver([&](const engine::Json& ev) {
    const std::string kind = ev.value("kind", "");
    if (observe) observe(e, kind, ev.dump());
    if (kind == "score") {
      out.p1 = ev.value("p1", 0);
      out.p2 = ev.value("p2", 0);
    }
    // The first result counts; later ones are ignored. Its time is measured from the start noticed
    // by the loop below, or from 0 if none was noticed yet.
    if (kind == "result" && !ended) {
      ended = true;
      out.winner = ev["winner"].get<int>();
      out.seconds = ev["gt"].get<double>() - startedAt.value_or(0.0);
    }
  });
  Player player;
  // The extra 30 s leave room for what comes before the start and also end a match that never
  // starts: a limit of 300 s gives 330 × 60 = 19800 frames.
  const int maxFrames = static_cast<int>((setup.maxSeconds + 30.0) * 60.0);
  for (int frame = 0; frame < maxFrames && !ended; ++frame) {
    std::vector<engine::InputEvent> events;
    if (player) player(e, events);
    e.RunFrame(1.0 / 60.0, events);
    // The bot is made once the scene's Game object can be found, after a frame has run, so at
    // least the first frame has no input.
    if (!game) {
      game = e.FindObjectOfType<Game>();
      if (game && makePlayer) player = makePlayer(e);
    }
    // The limit counts from the first frame after which `iniciado` is seen set, so time spent
    // before it is not charged to the match.
    if (!startedAt && game && game->iniciado) startedAt = e.time().time();
    if (startedAt && e.time().time() - *startedAt > setup.maxSeconds) break;
  }
  e.events().RemoveObserver(handle);
  // Tally::Add takes a negative winner as unfinished.
  if (!ended) out.winner = -1;
  return out;
}

// Winner 1 is a win for the first player, 0 a draw and 2 a loss. Unfinished matches are counted
// apart and add nothing to the times, so a match cut off at the limit does not distort the mean or
// the longest.
void Tally::Add(const MatchResult& r) {
  if (r.winner < 0) {
    ++unfinished;
    return;
  }
  if (r.winner == 1) ++wins;
  if (r.winner == 0) ++draws;
  if (r.winner == 2) ++losses;
  secondsSum += r.seconds;
  longest = std::max(longest, r.seconds);
  ++finished;
}

// Returns 2 for bad arguments, else 0; no outcome of the matches makes it fail.
int RunVsCpu(int argc, char** argv, const VsCpuSettings& s) {
  const std::optional<Options> o = ParseOptions(argc, argv);
  if (!o) return 2;
  std::printf("%s balance: %d seeded matches per difficulty, seeds %llu..%llu\n", s.title.c_str(),
              o->matches, static_cast<unsigned long long>(o->seed),
              static_cast<unsigned long long>(o->seed + static_cast<uint64_t>(o->matches) - 1));
  std::printf("Reference player: %s\n\n", s.player.c_str());
  std::printf("| CPU | player wins | draws | CPU wins | unfinished | mean match s |\n");
  std::printf("| --- | --- | --- | --- | --- | --- |\n");
  for (const char* difficulty : {"facil", "normal", "dificil"}) {
    Tally tally;
    for (int m = 0; m < o->matches; ++m) {
      // Each difficulty replays the same seeds, so its row can be compared with the others: seed 1
      // with 200 matches gives 1 to 200 every time.
      const uint64_t seed = o->seed + static_cast<uint64_t>(m);
      MatchSetup setup{.game = s.game, .mode = "solo", .difficulty = difficulty, .seed = seed};
      const auto make = [&s, seed](engine::Engine& e) {
        return s.makePlayer ? s.makePlayer(e, seed) : Player{};
      };
      tally.Add(PlayMatch(setup, make));
    }
    std::printf("| %s | %d | %d | %d | %d | %.1f |\n", difficulty, tally.wins, tally.draws,
                tally.losses, tally.unfinished, tally.MeanSeconds());
    // Shows each row as soon as its matches are done, also when the output goes to a pipe.
    std::fflush(stdout);
  }
  return 0;
}

// The three reference people. Figures from the usual measures of people on a phone: a simple
// visual reaction is about 0.2 s for someone practised and ready, nearer 0.3 s for someone
// relaxed, and close to half a second for someone still reading the screen; a tap aimed at a
// moving mark lands within a few hundredths of a second for a rhythm-game regular and about a
// tenth off for a beginner; one thumb keeps up four to nine taps a second; an aimed flick or
// stick push is off by about 5 degrees when careful and practised, 15 when hurried.
const std::vector<Person>& People() {
  // RunPeople has tallies for exactly three people and addresses them by position here, so adding
  // a person means enlarging those arrays and its count of unfinished matches too.
  static const std::vector<Person> people = {
      {.name = "first-timer",
       .reactionSeconds = 0.45,
       .timingSdSeconds = 0.12,
       .tapsPerSecond = 4.0,
       .aimSdDegrees = 15.0},
      {.name = "casual",
       .reactionSeconds = 0.30,
       .timingSdSeconds = 0.07,
       .tapsPerSecond = 6.0,
       .aimSdDegrees = 10.0},
      {.name = "skilled",
       .reactionSeconds = 0.20,
       .timingSdSeconds = 0.04,
       .tapsPerSecond = 9.0,
       .aimSdDegrees = 5.0},
  };
  return people;
}

// Takes out --jobs and hands the rest to ParseOptions: "--jobs 8 --seed 5" leaves the program
// name, "--seed" and "5". A --jobs without a value stays in the rest and is refused there.
std::optional<PeopleOptions> ParsePeopleOptions(int argc, char** argv) {
  PeopleOptions o;
  std::vector<char*> rest{argv[0]};
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      // Keeping the earlier `ok` means a valid second --jobs cannot make up for a bad first one.
      ok = ok && *end == '\0' && n >= 1 && n <= 64;
      o.jobs = static_cast<int>(n);
    } else {
      rest.push_back(argv[i]);
    }
  }
  const std::optional<Options> run =
      ok ? ParseOptions(static_cast<int>(rest.size()), rest.data()) : std::nullopt;
  if (!run) {
    if (ok) return std::nullopt;  // ParseOptions printed the usage
    std::fprintf(stderr, "usage: %s [--matches N] [--seed S] [--jobs J (1-64, default 4)]\n",
                 argv[0]);
    return std::nullopt;
  }
  o.run = *run;
  return o;
}

namespace {

// One kind per printed table: a bot against the CPU, two bots with the same person's figures
// against each other, and nobody touching the screen.
enum class RowKind { kVsCpu, kEqualPeople, kIdle };

/// One match of a people run.
struct PeopleJob {
  RowKind kind;
  int person;      // index into People(); unused for the idle rows
  int difficulty;  // index into kDifficulties; unused for two people
  uint64_t seed;
};

// The position is the difficulty index of jobs and tallies; matches between two people use entry
// 1.
constexpr const char* kDifficulties[] = {"facil", "normal", "dificil"};

// What distinguishes a match is all in `s` and `job`, so the parent can repeat a lost worker's
// match with the same call.
MatchResult PlayJob(const PeopleSettings& s, const PeopleJob& job) {
  MatchSetup setup{
      .game = s.game,
      .mode = job.kind == RowKind::kEqualPeople ? "players2" : "solo",
      .difficulty = kDifficulties[job.kind == RowKind::kEqualPeople ? 1 : job.difficulty],
      .seed = job.seed,
      .maxSeconds = s.maxSeconds};
  if (job.kind == RowKind::kIdle || !s.makePlayer) return PlayMatch(setup);
  const Person& person = People()[static_cast<size_t>(job.person)];
  const bool both = job.kind == RowKind::kEqualPeople;
  return PlayMatch(setup, [&](engine::Engine& e) -> Player {
    Player one = s.makePlayer(e, job.seed, person, 1);
    if (!both) return one;
    // The second person's errors come from a stream unrelated to the first's.
    Player two = s.makePlayer(e, job.seed ^ 0x5DEECE66Dull, person, 2);
    // The returned player holds copies of both bots, since the locals are gone by the time frames
    // run. Both add to the same frame's events, player 1 first.
    return [one, two](engine::Engine& en, std::vector<engine::InputEvent>& events) {
      if (one) one(en, events);
      if (two) two(en, events);
    };
  });
}

/// What a worker sends back for one match.
struct JobRecord {
  // Sent as raw bytes, which works because both ends are the same program after a fork. The index
  // says which match it is, as records from several workers arrive mixed.
  int32_t index;
  int32_t winner;
  int32_t p1;
  int32_t p2;
  double seconds;
};

// A pipe may take just part of the data or be interrupted by a signal, so it goes on from where
// the last write stopped; false means the record could not be sent whole.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

/// Plays every job, in `jobs` forked worker processes when there are several. The game keeps
/// per-process singletons (the running game's controller, the game manager), so matches never
/// share a process at the same time; a fork happens before any engine exists in this process.
/// When a worker cannot be started or dies, its matches are played here instead.
std::vector<MatchResult> PlayAll(const PeopleSettings& s, const std::vector<PeopleJob>& all,
                                 int jobs) {
  std::vector<MatchResult> results(all.size());
  std::vector<bool> done(all.size(), false);
  jobs = std::min<int>(jobs, static_cast<int>(all.size()));
  struct Worker {
    pid_t pid;
    int fd;
    std::string pending;
  };
  std::vector<Worker> workers;
  // Text still in the buffers at the fork would be copied into each child and could come out
  // twice.
  std::fflush(stdout);
  std::fflush(stderr);
  // With one job nothing is forked and the loop at the end plays it all. If a pipe or fork fails,
  // the workers already started keep their shares and the others' shares fall to that loop.
  for (int w = 0; jobs > 1 && w < jobs; ++w) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      // Worker w takes every `jobs`-th match from w on: of 10 matches and 4 workers, worker 1
      // plays 1, 5 and 9. The step is the planned number of workers, so shares never overlap even
      // if fewer start.
      for (size_t i = static_cast<size_t>(w); i < all.size(); i += static_cast<size_t>(jobs)) {
        const MatchResult r = PlayJob(s, all[i]);
        const JobRecord rec{static_cast<int32_t>(i), r.winner, r.p1, r.p2, r.seconds};
        if (!WriteAll(fds[1], &rec, sizeof rec)) _exit(3);
      }
      close(fds[1]);
      // _exit skips the exit handlers and buffers inherited from the parent.
      _exit(0);
    }
    // The parent must drop its write end, or it would never see the end of the worker's data;
    // doing so before the next fork keeps later workers from inheriting it.
    close(fds[1]);
    workers.push_back({pid, fds[0], {}});
  }
  const int started = static_cast<int>(workers.size());
  while (!workers.empty()) {
    // Rebuilt each round because finished workers are erased; polls[k] has to belong to
    // workers[k].
    std::vector<pollfd> polls;
    for (const Worker& w : workers) polls.push_back({.fd = w.fd, .events = POLLIN, .revents = 0});
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Goes backwards so that erasing worker k does not move those still to be looked at.
    for (size_t k = workers.size(); k-- > 0;) {
      if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = read(workers[k].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        workers[k].pending.append(buffer, static_cast<size_t>(n));
        // A read can end inside a record, and the rest waits in `pending`. With 24-byte records a
        // full 4096-byte read holds 170 and 16 bytes of the next.
        while (workers[k].pending.size() >= sizeof(JobRecord)) {
          JobRecord rec;
          std::memcpy(&rec, workers[k].pending.data(), sizeof rec);
          workers[k].pending.erase(0, sizeof rec);
          if (rec.index < 0 || static_cast<size_t>(rec.index) >= all.size()) continue;
          results[static_cast<size_t>(rec.index)] =
              MatchResult{.winner = rec.winner, .seconds = rec.seconds, .p1 = rec.p1, .p2 = rec.p2};
          done[static_cast<size_t>(rec.index)] = true;
        }
        continue;
      }
      // Reached at end of data or on a read error. Half a record left in `pending` is dropped, so
      // its match stays not done and is played below.
      close(workers[k].fd);
      int status = 0;
      waitpid(workers[k].pid, &status, 0);
      workers.erase(workers.begin() + static_cast<long>(k));
    }
  }
  for (const Worker& w : workers) {  // poll failed: collect what is left here
    close(w.fd);
    int status = 0;
    waitpid(w.pid, &status, 0);
  }
  int redone = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (done[i]) continue;
    results[i] = PlayJob(s, all[i]);
    ++redone;
  }
  // Without workers, playing here is the normal way and needs no message.
  if (started > 0 && redone > 0)
    std::fprintf(stderr, "balance: %d matches of a lost worker were played again here\n", redone);
  return results;
}

// A total of 0 gives "0 %" instead of dividing by it; 50 of 200 gives "25 %".
std::string Percent(int n, int of) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f %%", of ? 100.0 * n / of : 0.0);
  return text;
}

}  // namespace

// Returns 2 for bad arguments, 1 when a check at the end fails and 0 otherwise. The tables are
// printed in full before the checks.
int RunPeople(int argc, char** argv, const PeopleSettings& s) {
  const std::optional<PeopleOptions> o = ParsePeopleOptions(argc, argv);
  if (!o) return 2;
  const int matches = o->run.matches;
  const std::vector<Person>& people = People();
  std::vector<PeopleJob> all;
  // Each seed gives 3 × (3 + 1) matches with people and 3 idle ones, 15 in all, so 200 seeds make
  // 3000 matches.
  for (int m = 0; m < matches; ++m) {
    const uint64_t seed = o->run.seed + static_cast<uint64_t>(m);
    for (int p = 0; p < static_cast<int>(people.size()); ++p) {
      for (int d = 0; d < 3; ++d) all.push_back({RowKind::kVsCpu, p, d, seed});
      all.push_back({RowKind::kEqualPeople, p, 1, seed});
    }
    for (int d = 0; d < 3; ++d) all.push_back({RowKind::kIdle, 0, d, seed});
  }
  const std::vector<MatchResult> results = PlayAll(s, all, o->jobs);

  Tally vsCpu[3][3];
  Tally equal[3];
  Tally idle[3];
  // results[i] belongs to all[i] whichever process played it, so the tables do not depend on the
  // order in which workers finished.
  for (size_t i = 0; i < all.size(); ++i) {
    const PeopleJob& j = all[i];
    const size_t p = static_cast<size_t>(j.person);
    const size_t d = static_cast<size_t>(j.difficulty);
    if (j.kind == RowKind::kVsCpu) vsCpu[p][d].Add(results[i]);
    if (j.kind == RowKind::kEqualPeople) equal[p].Add(results[i]);
    if (j.kind == RowKind::kIdle) idle[d].Add(results[i]);
  }

  std::printf("%s balance: %d seeded matches per row, seeds %llu..%llu\n", s.title.c_str(), matches,
              static_cast<unsigned long long>(o->run.seed),
              static_cast<unsigned long long>(o->run.seed + static_cast<uint64_t>(matches) - 1));
  std::printf("How the bot plays: %s\n\n", s.player.c_str());
  std::printf("| person | CPU | wins | draws | losses | unfinished | mean s | longest s |\n");
  std::printf("| --- | --- | --- | --- | --- | --- | --- | --- |\n");
  for (size_t p = 0; p < people.size(); ++p) {
    for (size_t d = 0; d < 3; ++d) {
      const Tally& t = vsCpu[p][d];
      // The percentage is of all matches in the row, unfinished ones included.
      std::printf("| %s | %s | %d (%s) | %d | %d | %d | %.1f | %.1f |\n", people[p].name.c_str(),
                  kDifficulties[d], t.wins, Percent(t.wins, matches).c_str(), t.draws, t.losses,
                  t.unfinished, t.MeanSeconds(), t.longest);
    }
  }
  std::printf(
      "\n| two equal people | player 1 wins | draws | player 2 wins | unfinished | mean s | "
      "longest s |\n");
  std::printf("| --- | --- | --- | --- | --- | --- | --- |\n");
  for (size_t p = 0; p < people.size(); ++p) {
    const Tally& t = equal[p];
    std::printf("| %s | %d (%s) | %d | %d | %d | %.1f | %.1f |\n", people[p].name.c_str(), t.wins,
                Percent(t.wins, matches).c_str(), t.draws, t.losses, t.unfinished, t.MeanSeconds(),
                t.longest);
  }
  std::printf(
      "\n| idle player | CPU | idle wins | draws | CPU wins | unfinished | mean s | "
      "longest s |\n");
  std::printf("| --- | --- | --- | --- | --- | --- | --- | --- |\n");
  for (size_t d = 0; d < 3; ++d) {
    const Tally& t = idle[d];
    std::printf("| idle | %s | %d | %d | %d | %d | %.1f | %.1f |\n", kDifficulties[d], t.wins,
                t.draws, t.losses, t.unfinished, t.MeanSeconds(), t.longest);
  }

  int code = 0;
  for (size_t d = 0; d < 3; ++d) {
    const Tally& t = idle[d];
    // An idle win, a draw or an unfinished match each leave the losses short of `matches`, so one
    // is enough to fail. The time check is still needed for matches lost too slowly.
    if (t.losses != matches || t.longest > s.idleLimitSeconds) {
      std::printf("\nFAIL: the idle player did not lose every %s match within %.0f s\n",
                  kDifficulties[d], s.idleLimitSeconds);
      code = 1;
    }
  }
  // Idle matches are left out here, as the check above already catches unfinished ones.
  int unfinished = 0;
  for (size_t p = 0; p < 3; ++p) {
    unfinished += equal[p].unfinished;
    for (size_t d = 0; d < 3; ++d) unfinished += vsCpu[p][d].unfinished;
  }
  if (unfinished > 0) {
    std::printf("\nFAIL: %d matches with a person did not finish within %.0f s\n", unfinished,
                s.maxSeconds);
    code = 1;
  }
  std::fflush(stdout);
  return code;
}

// Gives the button's centre in the form the touch builders below take, so a bot can press it
// whatever the window size.
engine::Vec2 ButtonFraction(engine::Engine& engine, const engine::Button& button) {
  return engine.screen().ScreenToWindowFraction(engine.ui().ScreenCenter(button));
}

// Goes from canvas units to screen to window fraction, for aiming at a point that is not a button.
engine::Vec2 CanvasFraction(engine::Engine& engine, engine::Vec2 canvasPoint) {
  return engine.screen().ScreenToWindowFraction(engine.screen().CanvasToScreen(canvasPoint));
}

// The down, moves and up of one gesture share a finger id; two bots playing at once need different
// ids to stay apart.
engine::InputEvent TouchDown(int64_t finger, engine::Vec2 f) {
  return {.type = engine::InputEvent::Type::kTouchDown, .finger = finger, .x = f.x, .y = f.y};
}
engine::InputEvent TouchMove(int64_t finger, engine::Vec2 f) {
  return {.type = engine::InputEvent::Type::kTouchMove, .finger = finger, .x = f.x, .y = f.y};
}
engine::InputEvent TouchUp(int64_t finger, engine::Vec2 f) {
  return {.type = engine::InputEvent::Type::kTouchUp, .finger = finger, .x = f.x, .y = f.y};
}

namespace {
// splitmix64's output function: small, fast and the same on every platform.
uint64_t Scramble(uint64_t z) {
  // Each step can be undone, so different inputs never give the same output. The products are
  // meant to wrap at 64 bits.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

// A stream begins at its seed run through the mixer: the generator's counter moves by one fixed
// step a draw, so seeds a few steps apart would otherwise give one stream shifted by a few draws.
PlayerRandom::PlayerRandom(uint64_t seed) : state_(Scramble(seed ^ 0x243F6A8885A308D3ull)) {}

// The counter moves before it is mixed. Its step is odd, so it passes through all 2^64 states
// before it repeats.
uint64_t PlayerRandom::Next() {
  return Scramble(state_ += 0x9E3779B97F4A7C15ull);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0 up to but not
// including 1.
double PlayerRandom::Uniform() {
  return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

double PlayerRandom::Normal(double mean, double sd) {
  // Box-Muller with the first of the pair; u1 kept away from 0.
  const double u1 = 1.0 - Uniform();
  // Drawn in its own statement after u1 so that the order of draws is fixed; each call uses two
  // numbers of the stream.
  const double u2 = Uniform();
  // With u1 = 1 the logarithm is 0 and the result is the mean, as it is with an sd of 0.
  return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace balance

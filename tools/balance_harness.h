// What every balance tool shares: its command line, one seeded headless match on a freshly booted
// game, a touch driver for scripted players, the three reference people, the tally per CPU
// difficulty and the Markdown tables. A game's tool only writes how a person plays it.
//
//   int main(int argc, char** argv) {
//     return balance::RunPeople(argc, argv, {
//         .title = "Tug of War", .game = Game::game::TugWar,
//         .player = "taps once per sweep at the centre crossing, off by the person's timing error",
//         .makePlayer = [](engine::Engine& e, uint64_t seed, const balance::Person& who,
//                          int side) { return MyBot(e, seed, who, side); }});
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "session/game.h"

namespace engine {
class Engine;
class Button;
}  // namespace engine

namespace balance {

struct Options {
  int matches = 200;
  uint64_t seed = 1;
};
/// --matches N and --seed S; a bad or unknown argument prints the usage and gives nullopt.
std::optional<Options> ParseOptions(int argc, char** argv);

/// The reference player: called before every frame of the match with the engine and that
/// frame's input list, to which it adds the touches, keys or mouse events a person would make.
using Player = std::function<void(engine::Engine&, std::vector<engine::InputEvent>&)>;

struct MatchSetup {
  /// The game played: the catalogue gives its scene and its tutorial key.
  Game::game game = Game::game::GreenRedLight;
  /// "solo" (player 2 is the CPU) or "players2" (both sides scripted).
  std::string mode = "solo";
  std::string difficulty = "normal";
  uint64_t seed = 1;
  /// Preferences stored before boot, besides the game's tutorial, which is always marked seen.
  std::vector<std::string> prefs;
  /// A match still running after this many seconds of game time counts as unfinished.
  double maxSeconds = 300.0;
};

struct MatchResult {
  /// 0 draw, 1, 2; -1 when the match did not end in time.
  int winner = -1;
  /// Game time from the end of the countdown to the result, seconds.
  double seconds = 0.0;
  int p1 = 0;
  int p2 = 0;
};

/// Plays one match on a freshly booted game: headless, seeded, English, no interstitials, the
/// game's tutorial marked seen. `makePlayer` (may be empty) is called once after the scene has
/// loaded and returns the per-frame reference player; `observe` sees every event of the log.
MatchResult PlayMatch(const MatchSetup& setup,
                      const std::function<Player(engine::Engine&)>& makePlayer = {},
                      const std::function<void(engine::Engine&, const std::string& kind,
                                               const std::string& line)>& observe = {});

/// Wins, draws and losses from player 1's side, and match lengths.
struct Tally {
  int wins = 0;
  int draws = 0;
  int losses = 0;
  int unfinished = 0;
  double secondsSum = 0.0;
  double longest = 0.0;
  int finished = 0;

  void Add(const MatchResult& r);
  double MeanSeconds() const { return finished ? secondsSum / finished : 0.0; }
};

struct VsCpuSettings {
  /// The game's name in the table's title, and the game (its scene and tutorial key come from
  /// the catalogue).
  std::string title;
  Game::game game = Game::game::GreenRedLight;
  /// How the reference player plays, in one line (printed under the table).
  std::string player;
  /// Builds the reference player for a match; `seed` differs per match so its errors vary.
  std::function<Player(engine::Engine&, uint64_t seed)> makePlayer;
};

/// The standard run: for each CPU difficulty, `matches` seeded matches of the reference player
/// against the CPU; prints a Markdown table (player wins / draws / CPU wins, mean match length).
/// Returns the process exit code.
int RunVsCpu(int argc, char** argv, const VsCpuSettings& settings);

/// A reference person: what a human brings to any of the games. The same three people play every
/// game; a game's bot uses the abilities that game asks for.
struct Person {
  std::string name;        // "first-timer", "casual", "skilled"
  double reactionSeconds;  // from a change on screen to the first act on it
  double timingSdSeconds;  // standard deviation of a tap aimed at a moment
  double tapsPerSecond;    // sustained tapping rate
  double aimSdDegrees;     // standard deviation of an aimed direction
};
/// The three reference people, in that order: first-timer, casual, skilled.
const std::vector<Person>& People();

struct PeopleSettings {
  /// The game's name in the table's title, and the game (its scene and tutorial key come from
  /// the catalogue).
  std::string title;
  Game::game game = Game::game::GreenRedLight;
  /// One line: how the bot plays the game (printed under the tables).
  std::string player;
  /// The per-frame player for side 1 or 2 (players2 mode puts the same person on both sides,
  /// with unrelated seeds). `seed` differs per match so the person's errors vary.
  std::function<Player(engine::Engine&, uint64_t seed, const Person&, int side)> makePlayer;
  /// A match still running after this many seconds of game time counts as unfinished.
  double maxSeconds = 300.0;
  /// An idle player must lose every match within this many seconds of play.
  double idleLimitSeconds = 120.0;
};

/// Options of a people run: --matches N (default 200), --seed S (default 1), --jobs J (worker
/// processes, default 4; 1 plays in this process).
struct PeopleOptions {
  Options run;
  int jobs = 4;
};
std::optional<PeopleOptions> ParsePeopleOptions(int argc, char** argv);

/// Plays every person against every CPU difficulty, two equal people against each other (mode
/// players2), and an idle player (no input at all) against every difficulty, `matches` seeded
/// matches each (seeds S..S+N-1, the same seeds in every row). Prints one Markdown table (person ×
/// difficulty: wins / draws / losses / unfinished / mean and longest match), the equal-people split
/// and the idle rows.
///
/// Returns 0 when every match finished and the idle player lost every match within
/// `idleLimitSeconds`; 1 otherwise (a line under the tables says which row failed); 2 on a bad
/// command line. Win rates never change the exit code: they are what the table is for.
int RunPeople(int argc, char** argv, const PeopleSettings& settings);

/// Touch helpers for reference players, in window fractions as InputEvent wants them.
/// The centre of `button` as a window fraction.
engine::Vec2 ButtonFraction(engine::Engine& engine, const engine::Button& button);
/// A point of the 1080×1920 reference canvas as a window fraction.
engine::Vec2 CanvasFraction(engine::Engine& engine, engine::Vec2 canvasPoint);
engine::InputEvent TouchDown(int64_t finger, engine::Vec2 fraction);
engine::InputEvent TouchMove(int64_t finger, engine::Vec2 fraction);
engine::InputEvent TouchUp(int64_t finger, engine::Vec2 fraction);

/// Seeded normal and uniform draws for a reference player's human errors, independent of the
/// game's random source (so the player's errors never change what the game draws).
class PlayerRandom {
 public:
  /// Any two seeds, next to each other or not, give unrelated streams.
  explicit PlayerRandom(uint64_t seed);
  /// Uniform in [0, 1).
  double Uniform();
  /// Normal with `mean` and standard deviation `sd`.
  double Normal(double mean, double sd);

 private:
  uint64_t Next();
  uint64_t state_;
};

}  // namespace balance

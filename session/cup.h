// A cup: several games played back to back by the same two sides, with a running score (one
// point per match won), a decider drawn at random when the planned games end level, and a podium.
// The cup in progress lives in the preference store under "cup_state", so a cup left half way
// resumes after the game restarts; it is removed when the podium is closed or the cup abandoned.
//
// "cup_state" is a string of whole numbers: "u1 vsCpu difficulty planned n g1 .. gn m
// w1 a1 b1 .. wm am bm" — the games to play (Game.game values; planned first, then deciders) and
// the matches played (winner 0/1/2 and both scores). A value that does not parse is an `error`
// event and no cup is running.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/game.h"

namespace engine {
class Engine;
class Prefs;
class Random;
}  // namespace engine

namespace cup {

inline constexpr const char* kPrefCupState = "cup_state";

/// How the games of a new cup are chosen.
enum class Draw {
  kChosen,  // the games the players picked
  kAll,     // all six, in catalogue order
  kRandom,  // three distinct games drawn at random
};

struct Match {
  int winner = 0;  // 0 draw, 1 player 1, 2 player 2 (or the CPU)
  int p1 = 0;
  int p2 = 0;
  bool operator==(const Match&) const = default;
};

struct State {
  bool vsCpu = false;
  /// GameManager::dificultadCPU value, the same for every game of the cup.
  int difficulty = 0;
  /// Games planned when the cup started; games past these are deciders.
  int planned = 0;
  std::vector<Game::game> games;
  std::vector<Match> matches;

  /// Cup points: matches won by player 1 and by player 2.
  int Points(int player) const;
  /// Every game has been played and one side leads.
  bool Finished() const;
  /// 1 or 2 once Finished, else 0.
  int Winner() const;
  /// The game to play next; nullopt once every listed game has been played.
  std::optional<Game::game> Next() const;
  bool IsDecider(size_t index) const { return static_cast<int>(index) >= planned; }
  bool operator==(const State&) const = default;
};

std::string Format(const State& s);
/// False for anything that is not a well-formed cup (then `out` is untouched).
bool Parse(const std::string& text, State& out);

/// The games of a new cup: `chosen` (1 to 6 distinct games, kept in order) for kChosen, all six,
/// or three distinct ones drawn from `random`.
std::vector<Game::game> DrawGames(Draw draw, const std::vector<Game::game>& chosen,
                                  engine::Random& random);

/// The running cup, or nullopt (a damaged one is reported once and removed).
std::optional<State> Load(engine::Engine& e);
/// Stores and saves at once.
void Store(engine::Engine& e, const State& s);
/// Forgets the cup (podium closed or cup abandoned); saved at once.
void Clear(engine::Engine& e);

/// Adds the result of the match just played to `s`: true when it was the cup's next game in its
/// mode (then it is counted; a tie after the last game adds a decider drawn from `random`).
bool AddResult(State& s, Game::game game, bool vsCpu, const Match& m, engine::Random& random);

}  // namespace cup

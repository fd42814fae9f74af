// Party records, kept in the preference store (so they are saved as durably as the ladder's
// progress: one atomic write of the whole store). One entry per pair of sides and game, one per
// pair for the cups; a side is a player's name, "#1" / "#2" for an unnamed player, or "@" + the
// CPU difficulty ("@facil") for the CPU, so "against the CPU per difficulty" is just a pair.
//
// Keys: "rec_" + A + "|" + B + "_" + game member name, and "rec_cups_" + A + "|" + B, where A
// sorts before B. Values are strings of whole numbers ("r1 ..."): an entry that does not parse is
// reported (`error` event) and reads as empty, so a damaged entry loses only itself.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "session/game.h"

namespace engine {
class Engine;
class Prefs;
}  // namespace engine

namespace records {

/// One pair's record in one game, seen from the pair's sorted order (side 0 = A, side 1 = B).
struct PairRecord {
  std::array<int, 2> wins{0, 0};
  int draws = 0;
  /// Who holds the current streak of wins (-1 none, else the side) and its length; a draw or
  /// the other side's win ends it.
  int streakSide = -1;
  int streakLength = 0;
  /// The longest streak ever, and whose.
  int bestSide = -1;
  int bestLength = 0;
  /// Each side's fastest win, tenths of a second of play; 0 = none yet.
  std::array<int, 2> fastestTenths{0, 0};

  int played() const { return wins[0] + wins[1] + draws; }
  bool operator==(const PairRecord&) const = default;
};

/// The side name of a player: their name, or "#1" / "#2" when unnamed.
std::string SideOfPlayer(const std::string& name, int player);
/// The side name of the CPU at `difficulty` (0..2): "@facil", "@normal", "@dificil".
std::string SideOfCpu(int difficulty);

/// A pair in sorted order, and whether `first` came out as side 1 (swapped).
struct Pair {
  std::string a, b;
  bool swapped = false;
};
Pair MakePair(const std::string& first, const std::string& second);

std::string GameKey(const Pair& pair, Game::game game);
std::string CupKey(const Pair& pair);

std::string Format(const PairRecord& r);
/// False for anything that is not a well-formed entry (then `out` is untouched).
bool Parse(const std::string& text, PairRecord& out);
std::string FormatCups(const std::array<int, 2>& cups);
bool ParseCups(const std::string& text, std::array<int, 2>& out);

/// The stored record, empty when there is none or it is damaged (reported).
PairRecord Read(engine::Engine& e, const Pair& pair, Game::game game);
std::array<int, 2> ReadCups(engine::Engine& e, const Pair& pair);

/// Counts one finished match between `first` (player 1's side) and `second`: `winner` 0 draw,
/// 1 first, 2 second; `playSeconds` of play for the fastest win. Stored and saved at once.
void AddMatch(engine::Engine& e, const std::string& first, const std::string& second,
              Game::game game, int winner, float playSeconds);
/// Counts a cup won by `winner` (1 first, 2 second). Stored and saved at once.
void AddCup(engine::Engine& e, const std::string& first, const std::string& second, int winner);

/// `r` after one more match won by `side` (-1 draw) in `tenths` of play.
PairRecord WithMatch(PairRecord r, int side, int tenths);

}  // namespace records

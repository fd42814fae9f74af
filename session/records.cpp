/*
 * Keeps win, draw, streak, fastest-win and cup counts for each pair of sides as short tagged texts
 * in the preference store. MakePair puts the two sides in a fixed order, so the same opponents
 * reach the same entry whichever seat they take, and its swapped flag maps a winner's seat to a
 * side index. Adding a result reads the entry, updates the counts, then writes the whole text back
 * and saves. A missing entry reads as an empty record, and so does a damaged one, which is also
 * reported.
 */
#include "session/records.h"

#include <charconv>
#include <sstream>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "session/game_manager.h"

namespace records {

namespace {

// The tags are the first word of each stored text; entries written under another tag fail to parse
// and count as damaged.
constexpr const char* kTag = "r1";
constexpr const char* kCupTag = "c1";
/// Larger counts are not a record this game could have written.
constexpr int kMaxCount = 100000000;

/// Whole numbers of `text` after its tag; false when the tag, a number or the count is off.
bool Numbers(const std::string& text, const char* tag, size_t count, std::vector<int>& out) {
  // Each word has to be a number to its last character, so "12x" is refused. -1 passes here
  // because it stands for "no side"; callers refuse it for counts. On failure `out` may be partly
  // filled.
  std::istringstream in(text);
  std::string word;
  if (!(in >> word) || word != tag) return false;
  out.clear();
  while (in >> word) {
    int v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc{} || end != word.data() + word.size() || v < -1 || v > kMaxCount)
      return false;
    out.push_back(v);
    if (out.size() > count) return false;
  }
  return out.size() == count;
}

std::string ReadEntry(engine::Engine& e, const std::string& key) {
  if (!e.prefs().HasKey(key)) return {};
  return e.prefs().GetString(key, "");
}

}  // namespace

// CleanName lets neither "#" nor "@" into a name, so a named player cannot share an entry with an
// unnamed one or the CPU.
std::string SideOfPlayer(const std::string& name, int player) {
  return name.empty() ? "#" + std::to_string(player) : name;
}

std::string SideOfCpu(int difficulty) {
  return "@" + std::string(DifficultyName(difficulty));
}

// Orders by byte value: ("Leo", "Ana") gives "Ana" first with swapped true. Equal sides stay as
// given.
Pair MakePair(const std::string& first, const std::string& second) {
  if (second < first) return {second, first, true};
  return {first, second, false};
}

std::string GameKey(const Pair& pair, Game::game game) {
  return "rec_" + pair.a + "|" + pair.b + "_" + std::string(GameName(game));
}

std::string CupKey(const Pair& pair) {
  return "rec_cups_" + pair.a + "|" + pair.b;
}

// The order of these nine numbers is the stored format, and Parse reads them back by position.
std::string Format(const PairRecord& r) {
  std::ostringstream out;
  out << kTag << ' ' << r.wins[0] << ' ' << r.wins[1] << ' ' << r.draws << ' ' << r.streakSide
      << ' ' << r.streakLength << ' ' << r.bestSide << ' ' << r.bestLength << ' '
      << r.fastestTenths[0] << ' ' << r.fastestTenths[1];
  return out.str();
}

bool Parse(const std::string& text, PairRecord& out) {
  std::vector<int> v;
  if (!Numbers(text, kTag, 9, v)) return false;
  PairRecord r;
  r.wins = {v[0], v[1]};
  r.draws = v[2];
  r.streakSide = v[3];
  r.streakLength = v[4];
  r.bestSide = v[5];
  r.bestLength = v[6];
  r.fastestTenths = {v[7], v[8]};
  // Sides are -1 for none, or 0 and 1 as indices into the ordered pair.
  const auto side = [](int s) { return s >= -1 && s <= 1; };
  if (r.wins[0] < 0 || r.wins[1] < 0 || r.draws < 0 || !side(r.streakSide) || !side(r.bestSide) ||
      r.streakLength < 0 || r.bestLength < r.streakLength || r.fastestTenths[0] < 0 ||
      r.fastestTenths[1] < 0)
    return false;
  // Assigned only after every check has passed, so a refused text leaves the caller's record as it
  // was; Read relies on this.
  out = r;
  return true;
}

std::string FormatCups(const std::array<int, 2>& cups) {
  return std::string(kCupTag) + " " + std::to_string(cups[0]) + " " + std::to_string(cups[1]);
}

bool ParseCups(const std::string& text, std::array<int, 2>& out) {
  std::vector<int> v;
  if (!Numbers(text, kCupTag, 2, v) || v[0] < 0 || v[1] < 0) return false;
  out = {v[0], v[1]};
  return true;
}

PairRecord Read(engine::Engine& e, const Pair& pair, Game::game game) {
  const std::string key = GameKey(pair, game);
  const std::string text = ReadEntry(e, key);
  PairRecord r;
  if (!text.empty() && !Parse(text, r)) {
    e.ReportError("records: the entry " + key + " is damaged; it starts again from nothing");
  }
  return r;
}

std::array<int, 2> ReadCups(engine::Engine& e, const Pair& pair) {
  const std::string key = CupKey(pair);
  const std::string text = ReadEntry(e, key);
  std::array<int, 2> cups{0, 0};
  if (!text.empty() && !ParseCups(text, cups)) {
    e.ReportError("records: the entry " + key + " is damaged; it starts again from nothing");
  }
  return cups;
}

// Works on its own copy and touches no storage. A negative side is a draw, which ends the running
// streak but keeps the best one.
PairRecord WithMatch(PairRecord r, int side, int tenths) {
  if (side < 0) {
    ++r.draws;
    r.streakSide = -1;
    r.streakLength = 0;
    return r;
  }
  const auto s = static_cast<size_t>(side);
  ++r.wins[s];
  if (r.streakSide == side) {
    ++r.streakLength;
  } else {
    r.streakSide = side;
    r.streakLength = 1;
  }
  // Strictly longer, so a side that only equals the best streak does not take it over.
  if (r.streakLength > r.bestLength) {
    r.bestLength = r.streakLength;
    r.bestSide = side;
  }
  // Zero means no win timed yet, so the first win always sets the time.
  if (tenths > 0 && (r.fastestTenths[s] == 0 || tenths < r.fastestTenths[s]))
    r.fastestTenths[s] = tenths;
  return r;
}

void AddMatch(engine::Engine& e, const std::string& first, const std::string& second,
              Game::game game, int winner, float playSeconds) {
  const Pair pair = MakePair(first, second);
  int side = -1;
  // With "Ana" in seat 1 against "@normal", "@" sorts first and the pair is swapped, so winner 1
  // becomes side 1. Any winner other than 1 or 2 stays -1, a draw.
  if (winner == 1) side = pair.swapped ? 1 : 0;
  if (winner == 2) side = pair.swapped ? 0 : 1;
  // Rounds to the nearest tenth: 12.34 s gives 123. The floor of 1 keeps a very short match from
  // being stored as 0, which would read as no time.
  const int tenths = std::max(1, static_cast<int>(playSeconds * 10.0f + 0.5f));
  const PairRecord r = WithMatch(Read(e, pair, game), side, tenths);
  e.prefs().SetString(GameKey(pair, game), Format(r));
  e.prefs().Save();
}

void AddCup(engine::Engine& e, const std::string& first, const std::string& second, int winner) {
  if (winner != 1 && winner != 2) return;
  const Pair pair = MakePair(first, second);
  std::array<int, 2> cups = ReadCups(e, pair);
  const bool firstWon = winner == 1;
  // Seat 1's win goes to index 0 unless the pair was swapped, and seat 2's the other way round: a
  // swapped pair with winner 1 adds to index 1.
  ++cups[(firstWon != pair.swapped) ? 0 : 1];
  e.prefs().SetString(CupKey(pair), FormatCups(cups));
  e.prefs().Save();
}

}  // namespace records

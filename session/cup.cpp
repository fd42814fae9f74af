/*
 * Keeps a cup as a list of games and a parallel list of results; the score, the next game and the
 * winner are worked out from those two lists. Format and Parse turn a cup into one line of
 * preference text and back, and Load, Store and Clear apply that to the preferences. AddResult
 * advances a cup but changes only the State passed in, so the caller has to Store it afterwards.
 */
#include "session/cup.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"

namespace cup {

namespace {

constexpr const char* kTag = "u1";
/// More games than any cup holds: six planned and a run of drawn deciders.
constexpr int kMaxGames = 32;

bool ValidGame(int g) {
  return g >= 1 && g <= 6;
}

}  // namespace

int State::Points(int player) const {
  return static_cast<int>(std::count_if(matches.begin(), matches.end(),
                                        [player](const Match& m) { return m.winner == player; }));
}

bool State::Finished() const {
  // Drawn matches give neither side a point: winners 1, 0, 2 make it 1 to 1, so three games played
  // still leave the cup unfinished.
  return !games.empty() && matches.size() >= games.size() && Points(1) != Points(2);
}

int State::Winner() const {
  if (!Finished()) return 0;
  return Points(1) > Points(2) ? 1 : 2;
}

std::optional<Game::game> State::Next() const {
  if (matches.size() >= games.size()) return std::nullopt;
  return games[matches.size()];
}

// A new cup against the CPU at difficulty 1 with games 2, 5 and 3 becomes "u1 1 1 3 3 2 5 3 0".
std::string Format(const State& s) {
  std::ostringstream out;
  out << kTag << ' ' << (s.vsCpu ? 1 : 0) << ' ' << s.difficulty << ' ' << s.planned << ' '
      << s.games.size();
  for (Game::game g : s.games) out << ' ' << static_cast<int>(g);
  out << ' ' << s.matches.size();
  for (const Match& m : s.matches) out << ' ' << m.winner << ' ' << m.p1 << ' ' << m.p2;
  return out.str();
}

bool Parse(const std::string& text, State& out) {
  std::istringstream in(text);
  std::string word;
  if (!(in >> word) || word != kTag) return false;
  std::vector<int> v;
  while (in >> word) {
    int n = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    // The number must fill the whole word, so "3x" is rejected along with negative values.
    if (ec != std::errc{} || end != word.data() + word.size() || n < 0 || n > 1000000) return false;
    v.push_back(n);
    // The longest valid text has 5 fixed numbers (three settings and two counts), then one per
    // game and three per match: 5 + 4 * 32 = 133.
    if (v.size() > 5 + 4 * static_cast<size_t>(kMaxGames)) return false;
  }
  size_t at = 0;
  const auto next = [&](int& x) {
    if (at >= v.size()) return false;
    x = v[at++];
    return true;
  };
  State s;
  int vsCpu = 0, count = 0;
  // planned may be smaller than count, because deciders lengthen the game list without raising
  // planned.
  if (!next(vsCpu) || vsCpu > 1 || !next(s.difficulty) || s.difficulty > 2 || !next(s.planned) ||
      !next(count) || count < 1 || count > kMaxGames || s.planned < 1 ||
      s.planned > std::min(count, 6))
    return false;
  s.vsCpu = vsCpu == 1;
  for (int i = 0; i < count; ++i) {
    int g = 0;
    if (!next(g) || !ValidGame(g)) return false;
    s.games.push_back(static_cast<Game::game>(g));
  }
  int played = 0;
  if (!next(played) || played > count) return false;
  for (int i = 0; i < played; ++i) {
    Match m;
    if (!next(m.winner) || m.winner > 2 || !next(m.p1) || !next(m.p2)) return false;
    s.matches.push_back(m);
  }
  // Numbers left over mean the counts disagree with the content, so the text is refused.
  if (at != v.size()) return false;
  out = std::move(s);
  return true;
}

std::vector<Game::game> DrawGames(Draw draw, const std::vector<Game::game>& chosen,
                                  engine::Random& random) {
  std::vector<Game::game> all(std::begin(kAllGames), std::end(kAllGames));
  switch (draw) {
    case Draw::kAll:
      return all;
    // Invalid values and repeats are dropped, so 2, 2, 9 leaves just game 2. If nothing remains,
    // the random draw below takes over and the cup still gets games.
    case Draw::kChosen: {
      std::vector<Game::game> games;
      for (Game::game g : chosen) {
        if (ValidGame(static_cast<int>(g)) &&
            std::find(games.begin(), games.end(), g) == games.end())
          games.push_back(g);
      }
      if (!games.empty()) return games;
      [[fallthrough]];
    }
    case Draw::kRandom:
      break;
  }
  std::vector<Game::game> games;
  for (int i = 0; i < 3; ++i) {
    // Erasing each pick keeps the three games distinct, with 6, then 5, then 4 candidates left.
    const int pick = random.Range(0, static_cast<int>(all.size()));
    games.push_back(all[static_cast<size_t>(pick)]);
    all.erase(all.begin() + pick);
  }
  return games;
}

std::optional<State> Load(engine::Engine& e) {
  engine::Prefs& prefs = e.prefs();
  if (!prefs.HasKey(kPrefCupState)) return std::nullopt;
  State s;
  if (Parse(prefs.GetString(kPrefCupState, ""), s)) return s;
  e.ReportError("cup: the cup in progress could not be read; it is dropped");
  Clear(e);
  return std::nullopt;
}

void Store(engine::Engine& e, const State& s) {
  e.prefs().SetString(kPrefCupState, Format(s));
  e.prefs().Save();
}

void Clear(engine::Engine& e) {
  e.prefs().DeleteKey(kPrefCupState);
  e.prefs().Save();
}

bool AddResult(State& s, Game::game game, bool vsCpu, const Match& m, engine::Random& random) {
  const std::optional<Game::game> next = s.Next();
  // A result for another game or another mode leaves the cup as it was, so a match outside the
  // cup's order is not counted.
  if (!next || *next != game || vsCpu != s.vsCpu) return false;
  s.matches.push_back(m);
  if (s.matches.size() == s.games.size() && s.Points(1) == s.Points(2) &&
      static_cast<int>(s.games.size()) < kMaxGames) {
    // planned stays as it is, which is how IsDecider tells this game apart: with 3 planned, index
    // 3 is the first decider. It may repeat a game already played.
    s.games.push_back(kAllGames[random.Range(0, 6)]);
  }
  return true;
}

}  // namespace cup

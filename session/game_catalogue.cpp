/*
 * Holds the fixed table of per-game facts, such as names, scene and text codes, and looks entries
 * up by enum value. The lookup computes a position and never compares the stored game, so the rows
 * must stay in enum order without gaps. GameName reads its text from here, and the tutorial's
 * prefs key is built on it, so changing a name makes that tutorial show again.
 */
#include "session/game_catalogue.h"

#include <array>
#include <cassert>

#include "localisation/text_codes.h"

namespace {

using namespace text_codes;

// The first scene's words run the other way round from its member name.
constexpr std::array<GameInfo, 6> kCatalogue = {{
    {Game::game::GreenRedLight, "GreenRedLight", "RedLightGreenLight", "redlight", "icon_redlight",
     "tutorial_redlight", 0x7BD389, kGameRedLightName, kGameRedLightSummary, kGameRedLightHowTo,
     "Red Light, Green Light", "Run on green, freeze on red!"},
    {Game::game::TugWar, "TugWar", "TugWar", "tugwar", "icon_tugwar", "tutorial_tugwar", 0xFF9F1C,
     kGameTugWarName, kGameTugWarSummary, kGameTugWarHowTo, "Tug of War",
     "Pull at the perfect moment!"},
    {Game::game::SpinBattle, "SpinBattle", "SpinBattle", "spin", "icon_spinbattle",
     "tutorial_spinbattle", 0x8338EC, kGameSpinBattleName, kGameSpinBattleSummary,
     kGameSpinBattleHowTo, "Spin Battle", "Knock the other top out of the arena!"},
    {Game::game::CapRace, "CapRace", "CapRace", "caprace", "icon_caprace", "tutorial_caprace",
     0x2EC4B6, kGameCapRaceName, kGameCapRaceSummary, kGameCapRaceHowTo, "Cap Race",
     "Flick your cap to the finish line!"},
    {Game::game::JumpRope, "JumpRope", "JumpRope", "jumprope", "icon_jumprope", "tutorial_jumprope",
     0xFF4D6D, kGameJumpRopeName, kGameJumpRopeSummary, kGameJumpRopeHowTo, "Jump Rope",
     "Jump to the beat and build a streak!"},
    {Game::game::Tag, "Tag", "Tag", "tag", "icon_tag", "tutorial_tag", 0x3A86FF, kGameTagName,
     kGameTagSummary, kGameTagHowTo, "Tag", "Grab the golden cap and keep it!"},
}};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const GameInfo> GameCatalogue() {
  return kCatalogue;
}

const GameInfo* FindGameInfo(Game::game g) {
  const int index = static_cast<int>(g) - 1;
  // Checked while still signed: value 0 gives -1 and value 7 gives 6, and both return null;
  // JumpRope (5) gives row 4.
  if (index < 0 || index >= static_cast<int>(kCatalogue.size())) return nullptr;
  return &kCatalogue[static_cast<size_t>(index)];
}

// For callers that already hold a valid game; a value that may be outside the six belongs in
// FindGameInfo, whose null can be tested.
const GameInfo& GameInfoOf(Game::game g) {
  const GameInfo* info = FindGameInfo(g);
  assert(info && "GameInfoOf takes one of the six games; this value is outside Game::game.");
  return *info;
}

// The game catalogue: one row per minigame with every fact that the menu, the tutorial overlay,
// the house ads, the match kit and the tools need about it. A new game is one row here (plus its
// folder and its texts); nothing else keeps a per-game table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "session/game.h"

struct GameInfo {
  Game::game id;
  /// The `Game.game` member name, stored and sent as text ("TugWar").
  std::string_view name;
  /// The scene that plays it.
  std::string_view scene;
  /// The first word of the game's control ids ("tugwar" in `tugwar.p1.pull`).
  std::string_view idPrefix;
  /// Art under assets/art/ (without .svg): the menu icon and the tutorial picture.
  std::string_view icon;
  std::string_view tutorialArt;
  /// The game's colour, 0xRRGGBB: card background, tutorial tint, house-ad accent.
  uint32_t color;
  /// Text-table codes: the name, the one-line summary (card, house ad) and the how-to-play page.
  const char* nameCode;
  const char* summaryCode;
  const char* howToCode;
  /// English fall-backs of the house ad, shown when the text table lacks the codes.
  std::string_view adTitle;
  std::string_view adTagline;
};

/// Every game in `Game.game` order (value - 1). Static storage.
std::span<const GameInfo> GameCatalogue();
/// The row of `g`; null for a value outside the six.
const GameInfo* FindGameInfo(Game::game g);
/// The row of `g`; `g` must be one of the six (asserted).
const GameInfo& GameInfoOf(Game::game g);

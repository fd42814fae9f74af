// Builds the overlays every match scene shares (scoreboard, pause button and panel, countdown,
// result screen) and wires them to the scene's Game. A minigame's scene builder calls it once.
#pragma once

namespace engine {
class Button;
class Canvas;
class Engine;
}  // namespace engine
class Game;

struct MatchUISettings {
  /// Sorting order of the match's canvas (the tutorial overlay draws above every scene canvas).
  int sortingOrder = 10;
  /// Where the scoreboard sits, as a fraction of the screen height from the top (the line between
  /// the two players' halves in most games).
  float scoreboardY = 0.5f;
  /// Where a named player's tag (their look over their name) goes: at their end of the
  /// scoreboard (player 1's below it, player 2's above), or beside it, left of their own score,
  /// for a game whose own signals sit just above and below the board.
  bool nameTagsBeside = false;
};

struct MatchUI {
  engine::Canvas* canvas = nullptr;
  engine::Button* pauseButton = nullptr;
};

/// Creates the match overlays and sets game.scoreboard, countdown, resultado and goPausa.
MatchUI BuildMatchUI(engine::Engine& engine, Game& game, const MatchUISettings& settings = {});

/// Builds the tutorial overlay on its own canvas, kept across scene loads; returns its component.
class Ctrl_Tutorial;
Ctrl_Tutorial* BuildTutorialOverlay(engine::Engine& engine);

// What a finished match means for the party: its players' records and the running cup. The match
// framework calls these at three moments (result decided, return routine, result buttons), so
// the cup and the records stay out of the match screens' own rules.
#pragma once

#include <string>

class Game;
namespace engine {
class Engine;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace party {

/// True while a finish is being played again: nothing is stored or counted then.
inline bool replaying = false;

/// The result of `game` has just been decided (winner 0 draw, 1, 2): adds it to the records of
/// its two sides and, when it is the running cup's next game, to the cup (a finished cup counts
/// for the cups won and sends "cup_end").
void OnMatchDecided(engine::Engine& e, const Game& game, int winner);

/// True when no interstitial may open now: the match that just ended finished its cup, and the
/// podium comes next.
bool HoldInterstitial(engine::Engine& e);

/// True while a cup is running: the result screen's buttons lead back to the cup screen.
bool CupRunning(engine::Engine& e);

/// Side names of a match's two players for the records ("Ana", "#2", "@normal").
std::string SideOfPlayer1(engine::Engine& e);
std::string SideOfPlayer2(engine::Engine& e, bool vsCpu, int cpuNivel);

/// The result's "Replay the finish": plays the last match's finish again.
void ReplayFinish();
/// Keeps `button` interactable only while there is a finish to replay.
void WatchReplayButton(engine::Button& button);

/// Colours the scoreboard's two score labels in the players' colours and adds a tag with the
/// look and name of each named player (not the CPU's): at their end of the board, or `beside`
/// it (see MatchUISettings::nameTagsBeside). An unnamed player's score keeps its plain look.
void DecorateScoreboard(engine::Engine& e, engine::GameObject& board, engine::Text& p1,
                        engine::Text& p2, bool beside);
/// Adds each player's name and look over their result badge (both layouts).
void DecorateResult(engine::Engine& e, engine::GameObject& onePlayer,
                    engine::GameObject& twoPlayers);

}  // namespace party

// The panels of the scene "Menu", one builder per panel (each in its own file, menu_<panel>.cpp);
// menu_scene.cpp assembles them in drawing order.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class Ctrl_DificultadCPU;
class Ctrl_Menu;

namespace menu_scene {

/// The start panel, shown.
engine::GameObject* BuildStartPanel(engine::Engine& e, engine::GameObject& root, Ctrl_Menu& menu);

/// The game list, hidden; its animator plays the entrance.
engine::GameObject* BuildGameList(engine::Engine& e, engine::GameObject& root, Ctrl_Menu& menu);

/// The game card (a Ctrl_MenuJuegoAct), hidden.
engine::GameObject* BuildGameCard(engine::Engine& e, engine::GameObject& root, Ctrl_Menu& menu);

/// The difficulty panel, hidden.
Ctrl_DificultadCPU* BuildDifficultyPanel(engine::Engine& e, engine::GameObject& root,
                                         Ctrl_Menu& menu);

/// The challenge ladder, hidden.
engine::GameObject* BuildLadder(engine::Engine& e, engine::GameObject& root, Ctrl_Menu& menu);

/// The header; fills the menu's tally fields.
void BuildHeader(engine::Engine& e, engine::GameObject& root, Ctrl_Menu& menu);

/// The ladder-complete panel, hidden.
engine::GameObject* BuildChallengeWin(engine::Engine& e, engine::GameObject& root);

/// The rating prompt, hidden.
engine::GameObject* BuildRate(engine::Engine& e, engine::GameObject& root, Ctrl_Menu& menu);

/// The ranking panel (a Ctrl_Ranking), hidden; fills the menu's ranking fields.
engine::GameObject* BuildRanking(engine::Engine& e, engine::GameObject& root, Ctrl_Menu& menu);

}  // namespace menu_scene

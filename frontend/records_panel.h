// The records panel ("records", from the menu header): for the two current players, or player 1
// against the CPU at one difficulty, one row per game with a bar that splits the matches into
// each side's wins and the draws, the best streak and the fastest wins, and the cups won.
#pragma once

#include <array>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class PlayerBadge;

class Ctrl_Records : public engine::Component {
 public:
  struct Row {
    engine::RectTransform* bar1 = nullptr;
    engine::RectTransform* barDraw = nullptr;
    engine::RectTransform* bar2 = nullptr;
    engine::Image* bar1Image = nullptr;
    engine::Image* bar2Image = nullptr;
    engine::Text* wins1 = nullptr;
    engine::Text* wins2 = nullptr;
    engine::Text* detail = nullptr;
  };
  std::array<Row, 6> rows;
  std::array<PlayerBadge*, 2> badges{};
  engine::Text* cups = nullptr;
  engine::Button* bTwoPlayers = nullptr;
  engine::Button* bVsCpu = nullptr;
  engine::Button* bDifficulty = nullptr;
  engine::Text* difficultyText = nullptr;

  void Mostrar();
  void ClickCerrar();
  void ClickModo(bool vsCpu);
  /// The next difficulty (vs CPU records).
  void ClickDificultad();
  void Refresh();

 private:
  bool vsCpu_ = false;
  int difficulty_ = 1;
};

Ctrl_Records* BuildRecordsPanel(engine::Engine& e, engine::GameObject& root);

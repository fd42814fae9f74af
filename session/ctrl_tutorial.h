// The instruction page of each game: picture, translated explanation, tinted background. It lives
// with the session object and serves the menu and every match.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"
#include "engine/scene/component.h"
#include "session/game.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Ctrl_Tutorial : public engine::Component {
 public:
  engine::Image* imgTuto = nullptr;
  engine::Text* txtExplicacion = nullptr;
  /// Whether this showing stopped game time.
  bool pausar = true;
  engine::Image* imgFondo = nullptr;
  /// Per game, indexed by Game::game value - 1.
  std::vector<engine::Color> lColoresFondo;
  std::vector<std::string> lTutoriales;
  std::vector<engine::Sprite> lSprites;

  void IniciarTutorialJuego(Game::game game, bool pausar);
  void ClickOkTutorial();
};

/// "tutorial_" + the game's member name.
std::string TutorialPrefKey(Game::game g);

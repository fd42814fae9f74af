// The challenge ladder's level buttons. A level is a match against the CPU in a fixed game at a
// fixed difficulty; it can be played once the level before it has been won. The only stored
// progress is the highest level won ("nivel_challenge"), raised by the result screen.
#pragma once

#include <array>

#include "engine/scene/component.h"
#include "session/game.h"
#include "session/game_manager.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// One rung of the ladder.
struct ChallengeLevel {
  Game::game game;
  GameManager::dificultadCPU dificultad;
};

inline constexpr int kChallengeLevelCount = 18;

/// The ladder, level 1 first: the six games at easy, then at normal, then at hard, each tier in
/// its own order so that no two neighbouring levels play the same game.
inline constexpr std::array<ChallengeLevel, kChallengeLevelCount> kChallengeLevels = {{
    {Game::game::GreenRedLight, GameManager::dificultadCPU::facil},
    {Game::game::TugWar, GameManager::dificultadCPU::facil},
    {Game::game::JumpRope, GameManager::dificultadCPU::facil},
    {Game::game::SpinBattle, GameManager::dificultadCPU::facil},
    {Game::game::CapRace, GameManager::dificultadCPU::facil},
    {Game::game::Tag, GameManager::dificultadCPU::facil},
    {Game::game::TugWar, GameManager::dificultadCPU::normal},
    {Game::game::GreenRedLight, GameManager::dificultadCPU::normal},
    {Game::game::SpinBattle, GameManager::dificultadCPU::normal},
    {Game::game::JumpRope, GameManager::dificultadCPU::normal},
    {Game::game::Tag, GameManager::dificultadCPU::normal},
    {Game::game::CapRace, GameManager::dificultadCPU::normal},
    {Game::game::JumpRope, GameManager::dificultadCPU::dificil},
    {Game::game::GreenRedLight, GameManager::dificultadCPU::dificil},
    {Game::game::TugWar, GameManager::dificultadCPU::dificil},
    {Game::game::CapRace, GameManager::dificultadCPU::dificil},
    {Game::game::SpinBattle, GameManager::dificultadCPU::dificil},
    {Game::game::Tag, GameManager::dificultadCPU::dificil},
}};

class Ctrl_BotonNivel : public engine::Component {
 public:
  enum class Estado { locked, ready, beaten };

  /// 1 to 18.
  int iNivel = 1;
  Game::game game = Game::game::GreenRedLight;
  GameManager::dificultadCPU dificultad = GameManager::dificultadCPU::facil;
  engine::GameObject* goLocked = nullptr;
  engine::GameObject* goReady = nullptr;
  engine::GameObject* goBeat = nullptr;
  engine::Text* txtNivel = nullptr;

  /// Shows the look of the level's state, fires its trigger ("desbloquear" ready, "completar"
  /// beaten) on the button's animator and shows the number; a locked level takes no taps.
  void Iniciar();
  /// Starts the level's match unless it is locked.
  void ClickNivel();
  /// The state for the stored progress.
  Estado ObtEstado() const;

  void Start() override;
};

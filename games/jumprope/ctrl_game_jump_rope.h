// The match controller of Jump Rope: four lanes per player, jumps that slide down them in sets
// that both players receive alike, taps graded by how close a jump is to its button, a streak
// bonus, and the CPU tapping player 2's jumps in a match against it.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "games/jumprope/jump_rope_sounds.h"
#include "games/jumprope/jump_rope_tunables.h"
#include "session/match_kit.h"

class Ctrl_CarrilJumpRope;
namespace engine {
class Animator;
class Button;
}  // namespace engine

class Ctrl_gameJumpRope : public match_kit::MatchGame<Ctrl_gameJumpRope> {
 public:
  /// Growth of fAceleracion per set of jumps, and its cap.
  static constexpr float kPasoAceleracion = 0.025f;
  static constexpr float kAceleracionMax = 2.5f;
  /// Base points by distance: 3 below kDistancia3, 2 below kDistancia2, else 1 (world units,
  /// strict comparisons).
  static constexpr float kDistancia3 = 0.6f;
  static constexpr float kDistancia2 = 2.0f;

  /// The scene values (velMov, tEntreSaltos, puntosGanar, the CPU per difficulty, ...).
  JumpRopeTunables tunables;
  /// The game's cues, each named by its field (jump_rope_sounds.h).
  JumpRopeSounds sounds;
  /// Index = lane number - 1.
  std::vector<Ctrl_CarrilJumpRope*> lCarrilesP1;
  std::vector<Ctrl_CarrilJumpRope*> lCarrilesP2;
  /// The players' characters: triggers "jump" and "fall", float "velocidad".
  engine::Animator* animP1 = nullptr;
  engine::Animator* animP2 = nullptr;
  /// Speed factor of new jumps and of the set rhythm; 1 at the start, at most kAceleracionMax.
  float fAceleracion = 1.0f;
  /// Consecutive hits per player (index = player - 1); back to 0 on every miss.
  std::vector<int> lPuntosRacha;
  /// Player 2's four lane buttons (index = lane - 1); they take no tap against the CPU.
  std::vector<engine::Button*> lBotonesP2;
  /// Percent chance that the CPU taps a jump of player 2's lanes (tunables.fProbCPU by
  /// difficulty).
  float fProbCPU = 100.0f;
  /// Relative error of the CPU's tap time: the wait is scaled by a factor drawn from
  /// [1 - error, 1 + error] (tunables.cpuError by difficulty).
  float fErrorCPUTiempo = 0.1f;

  /// What the last tap or let-through jump of a lane did, for the on-screen judgement.
  struct Golpe {
    /// Base points of the last hit, 0 for a miss.
    int puntos = 0;
    /// Points that hit added to the score (base × multiplier), 0 for a miss.
    int sumados = 0;
    /// Grows with every hit or miss in the lane, so a display can tell a new one from the last.
    int numero = 0;
  };
  /// Index [player - 1][lane - 1]; hits and misses without a lane are not recorded.
  std::array<std::array<Golpe, 4>, 2> lGolpes{};

  /// The lane buttons: player 1's and player 2's, each with its lane number (1 to 4).
  void ClickBotonP1(int iBoton);
  void ClickBotonP2(int iBoton);
  /// One tap of player `iJugador` (1 or 2) on lane `iBoton`; other players are ignored.
  void ClickBoton(int iJugador, int iBoton);
  /// One set of jumps: the same one or two lanes for both players.
  void CrearSaltoAleatorio();
  /// Scores a hit worth `iPuntos` base points in lane `iCalle` of player `iJugador` (streak,
  /// multiplier, effects, score, end of the match). A lane below 1 skips the lane's effects.
  void AddPuntos(int iJugador, int iPuntos, int iCalle);
  using Game::AddPuntos;
  /// Records a miss: the streak breaks and, for a lane of 1 or more, the character falls.
  void FalloJugador(int iJugador, int iCalle);

  /// The streak bonus for a streak of `racha` hits (this hit included): 1, 2, 3 or 4.
  static int Multiplicador(int racha);
  /// Base points of a hit `d` world units from its button's centre.
  static int PuntosPorDistancia(float d);

  /// Player `iJugador`'s lanes (1 or 2); empty for any other number.
  const std::vector<Ctrl_CarrilJumpRope*>& Carriles(int iJugador) const;
  /// Player `iJugador`'s score as the scoreboard shows it; 0 without one.
  int PuntosDe(int iJugador) const;
  /// Player `iJugador`'s character; null for any other number.
  engine::Animator* Anim(int iJugador) const;

  void Start() override;

 private:
  engine::Routine LoopCrearPiezas();
  /// Records a lane's hit (points > 0) or miss for the judgement display.
  void Anotar(int iJugador, int iCalle, int puntos, int sumados);
  void PlaySound(const engine::AudioClipPtr& clip) const;

  std::vector<Ctrl_CarrilJumpRope*> sinCarriles_;
};

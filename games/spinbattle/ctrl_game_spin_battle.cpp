#include "games/spinbattle/ctrl_game_spin_battle.h"

#include <cassert>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/spinbattle/ctrl_peonza.h"
#include "session/match_screens.h"

void Ctrl_GameSpinBattle::Start() {
  Iniciar();
  assert(lPeonzas.size() == 2 && lPeonzas[0] && lPeonzas[1] && lJoysticks.size() == 2 &&
         lJoysticks[0] && lJoysticks[1] &&
         "The scene builder gives the match both tops and both sticks.");
  if (!vsCPU) return;
  // The CPU's stick (the builder gave the CPU top 2) stays on screen, dimmed, so the far half
  // still shows whose side it is; it takes no finger and no key.
  lJoysticks[1]->interactable = false;
  lJoysticks[1]->Release();
}

void Ctrl_GameSpinBattle::AddPuntos(int iJugador, int iPuntos) {
  Game::AddPuntos(iJugador, iPuntos);
  if (!scoreboard || scoreboard->lPuntos.size() < 2) return;
  const int puntosGanar = tunables.puntosGanar;
  if (scoreboard->lPuntos[0] >= puntosGanar || scoreboard->lPuntos[1] >= puntosGanar) Terminar();
}

void Ctrl_GameSpinBattle::SonidoImpacto() {
  const float now = static_cast<float>(engine().time().time());
  if (now <= tUltimoImpacto + 0.25f) return;
  if (AudioManager::Instance) AudioManager::Instance->PlaySound(sounds.audio_choque, 1.0f, true);
  tUltimoImpacto = now;
}

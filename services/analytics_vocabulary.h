// Every analytics event the game sends, as constants: event names, parameter names and values.
// The names are part of the analytics data already collected, so they are spelled exactly and
// never translated. Game and difficulty names are the member names of Game.game and
// GameManager.dificultadCPU ("TugWar", "dificil", ...).
//
// What sends what (event; parameter = value):
// - a challenge level starts: PinwickGameEvent, "pinwickgames"; "challenge" = "nivel_" + level.
// - the main menu starts a game: PinwickGameEvent, "pinwickgames"; "jugarjuego" = game name,
//   then "modojuego" = "2players", or "1player_" + difficulty against the CPU.
// - a match against the CPU ends: PinwickGameEvent, "pinwickgames";
//   "cpu_" + game + "_" + difficulty = "ganar", "perder" or "empatar".
// - the consent window is shown / accepted: FirebaseEvent(name, value), the select-content
//   event; "GDPR" = "Mostrar" / "Aceptar".
#pragma once

#include <string>
#include <string_view>

namespace analytics {

/// The event that PinwickGameEvent sends.
inline constexpr const char* kEventPinwickGames = "pinwickgames";

inline constexpr const char* kParamChallenge = "challenge";
inline constexpr const char* kValueChallengeLevelPrefix = "nivel_";

inline constexpr const char* kParamJugarJuego = "jugarjuego";

inline constexpr const char* kParamModoJuego = "modojuego";
inline constexpr const char* kValueModoDosJugadores = "2players";
inline constexpr const char* kValueModoUnJugadorPrefix = "1player_";

inline constexpr const char* kParamCpuResultPrefix = "cpu_";
inline constexpr const char* kValueGanar = "ganar";
inline constexpr const char* kValuePerder = "perder";
inline constexpr const char* kValueEmpatar = "empatar";

inline constexpr const char* kParamGDPR = "GDPR";
inline constexpr const char* kValueGDPRMostrar = "Mostrar";
inline constexpr const char* kValueGDPRAceptar = "Aceptar";

/// "nivel_" + `level` in decimal: level 7 gives "nivel_7".
inline std::string ChallengeLevelValue(int level) {
  return kValueChallengeLevelPrefix + std::to_string(level);
}

/// "2players" in two-player mode, else "1player_" + the difficulty's member name.
inline std::string ModoJuegoValue(bool twoPlayers, std::string_view difficultyName) {
  if (twoPlayers) return kValueModoDosJugadores;
  return kValueModoUnJugadorPrefix + std::string(difficultyName);
}

/// "cpu_" + game member name + "_" + difficulty member name, e.g. "cpu_TugWar_dificil".
inline std::string CpuResultParam(std::string_view gameName, std::string_view difficultyName) {
  return kParamCpuResultPrefix + std::string(gameName) + "_" + std::string(difficultyName);
}

}  // namespace analytics

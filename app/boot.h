// What the game does once, after the engine starts and before the first scene loads.
#pragma once

#include <string>

#include "engine/automation/command_line.h"

namespace engine {
class Engine;
}

/// Checks the values of --mode and --difficulty, the names of the game's play modes and CPU
/// difficulties. Returns false and sets `error` to a one-line message for an unknown name.
bool CheckMatchOptions(const engine::AppOptions& options, std::string& error);
/// The --help lines for --mode and --difficulty.
extern const char kMatchOptionsUsage[];

/// Makes the objects that live for the whole run and applies the match options of the command
/// line (--mode, --difficulty). Returns false after writing a message to stderr when the options
/// cannot be honoured.
bool BootGame(engine::Engine& engine, const engine::AppOptions& options);

// What the game does once, after the engine starts and before the first scene loads.
#pragma once

#include "engine/automation/command_line.h"

namespace engine {
class Engine;
}

/// Makes the objects that live for the whole run and applies the match options of the command
/// line (--mode, --difficulty). Returns false after writing a message to stderr when the options
/// cannot be honoured.
bool BootGame(engine::Engine& engine, const engine::AppOptions& options);

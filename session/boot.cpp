#include "session/boot.h"

#include "engine/engine.h"

bool BootGame(engine::Engine& engine, const engine::AppOptions& options) {
  (void)engine;
  (void)options;
  return true;
}

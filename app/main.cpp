// Recess: six playground duels for two players on one device, or one against the CPU.
#include "app/boot.h"
#include "engine/backend/app.h"

int main(int argc, char** argv) {
  engine::AppHooks hooks;
  hooks.firstScene = "Splash";
  hooks.boot = &BootGame;
  hooks.checkOptions = &CheckMatchOptions;
  hooks.matchOptionsUsage = kMatchOptionsUsage;
  return engine::RunAppFromCommandLine(argc, argv, hooks);
}

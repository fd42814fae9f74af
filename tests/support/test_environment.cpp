// Every test process runs SDL without a display or a sound card unless the caller chose
// otherwise (the on-screen test starts its own display). Children started by tests inherit it.
#include <cstdlib>

namespace {
struct DummyDevices {
  DummyDevices() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} dummyDevices;
}  // namespace

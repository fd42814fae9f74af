// The browser says what its pointers are: a phone's is "coarse" (a finger) and it has no "fine"
// one (a mouse or a pen). A tablet with a mouse attached, or a laptop with a touch screen, has.
#include <emscripten.h>

#include "engine/platform/device_kind.h"

namespace engine {
namespace {

EM_JS(int, PointerIsOnlyCoarse, (), {
  if (!self.matchMedia) return 0;
  const fingersOnly = matchMedia('(pointer: coarse)').matches;
  const fine = matchMedia('(any-pointer: fine)').matches;
  return fingersOnly && !fine ? 1 : 0;
});

}  // namespace

bool TouchFirstDevice() {
  return PointerIsOnlyCoarse() != 0;
}

}  // namespace engine

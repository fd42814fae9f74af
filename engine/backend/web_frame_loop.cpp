// The browser drives the frames: one call per animation frame of the page, never a loop of our
// own (a loop would hold the page). The page's own frame callback also measures frame times.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "engine/backend/backend.h"

namespace engine {
namespace {

// How long each frame took, for the page's measurements (window.recessFrameTimes).
// clang-format off
EM_JS(void, RecordFrameTime, (double ms), {
  const times = (Module.recessFrameTimes = Module.recessFrameTimes || []);
  times.push(ms);
  if (times.length > 20000) times.splice(0, times.length - 20000);
});
// clang-format on

void OneFrame(void* arg) {
  const auto& frame = *static_cast<const std::function<bool()>*>(arg);
  const double start = emscripten_get_now();
  const bool more = frame();
  RecordFrameTime(emscripten_get_now() - start);
  if (!more) {
    emscripten_cancel_main_loop();
    EM_ASM({
      if (Module.recessEnded) Module.recessEnded();
    });
  }
}

}  // namespace

void RunFrames(const std::function<bool()>& frame) {
  // Simulating an infinite loop leaves this call (and its caller's frame) in place for good.
  emscripten_set_main_loop_arg(&OneFrame, const_cast<std::function<bool()>*>(&frame), 0, true);
  std::abort();  // not reached
}

}  // namespace engine

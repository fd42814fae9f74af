/*
 * Calls frames back to back on the caller's thread; attaching does nothing.
 */
#include "engine/backend/backend.h"

namespace engine {

void RunFrames(const std::function<bool()>& frame) {
  while (frame()) {
  }
}

void AttachPage(Engine&) {}

}  // namespace engine

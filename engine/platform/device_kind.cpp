/*
 * Answers with a constant false here; no device is probed.
 */
#include "engine/platform/device_kind.h"

namespace engine {

bool TouchFirstDevice() {
  return false;
}

}  // namespace engine

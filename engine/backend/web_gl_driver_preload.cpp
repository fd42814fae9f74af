// The page's WebGL context comes with the canvas: there is no driver to load ahead.
#include "engine/backend/gl_driver_preload.h"

namespace engine {

bool VideoWillBeX11(const EnvLookup&) {
  return false;
}

std::vector<std::string> GlLibrariesToPreload(const EnvLookup&, const FileCheck&,
                                              const LibFolder&) {
  return {};
}

int PreloadGlDriver() {
  return 0;
}

}  // namespace engine

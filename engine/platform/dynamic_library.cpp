/*
 * Wraps dlopen and dlsym so that a failure comes back as null plus a labelled sentence in `why`.
 */
#include "engine/platform/dynamic_library.h"

#include <dlfcn.h>

namespace engine {

void* OpenLibrary(const char* file, const char* label, std::string& why) {
  // RTLD_NOW makes unresolved functions fail here, not at a later call.
  void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* err = dlerror();
    why = std::string(label) + " could not be loaded: " + (err ? err : "unknown error");
  }
  return lib;
}

void* FindSymbol(void* lib, const char* name, const char* label, std::string& why) {
  void* symbol = dlsym(lib, name);
  if (!symbol && why.empty()) why = std::string(label) + " has no " + name;
  return symbol;
}

}  // namespace engine

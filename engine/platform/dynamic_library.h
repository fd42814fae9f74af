// A shared library opened at run time, and its functions found by name. Desktop only: the page in
// a browser links its libraries into the build instead.
#pragma once

#include <string>

namespace engine {

/// Opens `file` for the rest of the process (it is never closed: what it hands out may live that
/// long). Returns null and sets `why` ("<label> could not be loaded: ...") when it cannot.
void* OpenLibrary(const char* file, const char* label, std::string& why);

/// The symbol `name` of `lib`, or null; the first symbol missing sets `why` ("<label> has no
/// <name>"), later ones leave it as it is.
void* FindSymbol(void* lib, const char* name, const char* label, std::string& why);

/// FindSymbol into a function pointer; true when found.
template <typename F>
bool FindFunction(void* lib, const char* name, const char* label, F& out, std::string& why) {
  out = reinterpret_cast<F>(FindSymbol(lib, name, label, why));
  return out != nullptr;
}

}  // namespace engine

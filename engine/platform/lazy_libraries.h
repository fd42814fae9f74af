// SDL2, SDL_image, SDL_ttf and fontconfig, opened the first time one of their functions is called
// rather than when the game starts. Debian's SDL2 alone pulls some fifty libraries (X11, Wayland,
// PulseAudio and its decoders, ALSA, D-Bus, ...), SDL_image its image formats and SDL_ttf
// FreeType and HarfBuzz: mapping and starting them cost every process some milliseconds, and a
// headless run with warm caches calls none of them.
//
// The call sites keep calling SDL_CreateWindow, TTF_SizeUTF8, FcFontMatch, ... as declared by the
// libraries' own headers: on x86-64 Linux each of those names is a two-instruction stub of ours
// (lazy_libraries.cpp) that jumps through a slot; the first call through any of a library's slots
// opens the library and fills them all. Elsewhere (the browser build, other processors) the
// libraries are linked as usual and everything here says "loaded".
//
// A function called when its library cannot be opened has nothing to return, so the process
// ends with one line saying which library is missing. Code that can carry on without a library
// asks `LoadLazyLibrary` first.
#pragma once

#include <string>

namespace engine {

enum class LazyLibrary { kSdl, kSdlImage, kSdlTtf, kFontconfig };

/// Whether the libraries are opened on first use in this build (false: linked as usual).
bool LibrariesLoadLazily();

/// Opens `library` (and what it needs: SDL for SDL_image and SDL_ttf) unless it is open already.
/// True when its functions can be called; otherwise false, with `why` set to one sentence
/// ("SDL_ttf could not be loaded: ..."). Any thread; the answer never changes.
bool LoadLazyLibrary(LazyLibrary library, std::string* why = nullptr);

/// Whether `library` is open, without opening it.
bool LazyLibraryLoaded(LazyLibrary library);

/// The file `library` is opened from (its soname), for messages and tests.
const char* LazyLibraryFile(LazyLibrary library);

}  // namespace engine

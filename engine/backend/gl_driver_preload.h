// Opening a GL window on X11 spends much of its time in the system's loader: Mesa's driver is
// one large library that pulls in LLVM, some 20 ms of mapping and relocating on this machine.
// SDL's video start (the X connection, keyboard, input devices) is another 25 ms that never
// touches GL. The window's thread therefore has the GL libraries loaded on a second thread while
// SDL's video starts, and waits for them only before it makes the window.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Reads one environment variable: its value, or null when unset.
using EnvLookup = std::function<const char*(const char*)>;
/// Tells whether a file exists at a path.
using FileCheck = std::function<bool(const std::string&)>;
/// The folder of the libGL the process would load, with a trailing '/' (empty when none): asked
/// only once the environment says a GLX window is coming, since finding it loads libGL.
using LibFolder = std::function<std::string()>;

/// True when SDL's video will be X11: SDL_VIDEODRIVER is unset, empty or "x11", and DISPLAY
/// names a server.
bool VideoWillBeX11(const EnvLookup& env);

/// The libraries a GL window on X11 will load, in load order, or none when that cannot be told
/// from here. Only Mesa's are named: libglvnd's libGL, Mesa's GLX vendor library beside it in
/// `libDir()`, and its DRI driver: Mesa builds every gallium driver as one library with a name per
/// device (all links of one file, which the loader maps once), so `swrast_dri.so` in that folder's
/// `dri` folder (or the first folder of LIBGL_DRIVERS_PATH, or the driver
/// MESA_LOADER_DRIVER_OVERRIDE names) is the file any Mesa device ends up with. None when SDL's
/// video will not be X11 (SDL_VIDEODRIVER names another driver, no DISPLAY), when SDL is told
/// to load another GL library or to use EGL, when another vendor is asked for
/// (__GLX_VENDOR_LIBRARY_NAME) or installed (NVIDIA's libGLX_nvidia beside Mesa's: its server
/// would pick it), or when the files are not there.
std::vector<std::string> GlLibrariesToPreload(const EnvLookup& env, const FileCheck& exists,
                                              const LibFolder& libDir);

/// Loads GlLibrariesToPreload for this process (its folder: the one of the libGL it finds)
/// and keeps them loaded for good, so that SDL's window finds them there. Returns how many
/// loaded. Never loads anything when the list is empty; a library that fails to load stops
/// the rest (the window then loads it itself, and says why if it cannot).
int PreloadGlDriver();

}  // namespace engine

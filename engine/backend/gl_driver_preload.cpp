#include "engine/backend/gl_driver_preload.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool IsSet(const char* value) {
  return value && *value;
}

/// SDL reads its EGL hints as booleans: "0" is as good as unset.
bool IsOn(const char* value) {
  return IsSet(value) && std::strcmp(value, "0") != 0;
}

/// The folder of the loaded library that `handle` opened, with a trailing '/'; empty when unknown.
std::string FolderOf(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return "";
  const std::string path = map->l_name;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

bool VideoWillBeX11(const EnvLookup& env) {
  const char* video = env("SDL_VIDEODRIVER");
  return (!IsSet(video) || std::strcmp(video, "x11") == 0) && IsSet(env("DISPLAY"));
}

std::vector<std::string> GlLibrariesToPreload(const EnvLookup& env, const FileCheck& exists,
                                              const LibFolder& libFolder) {
  if (!VideoWillBeX11(env)) return {};
  if (IsSet(env("SDL_OPENGL_LIBRARY")) || IsSet(env("SDL_VIDEO_GL_DRIVER"))) return {};
  if (IsOn(env("SDL_VIDEO_X11_FORCE_EGL")) || IsOn(env("SDL_VIDEO_FORCE_EGL"))) return {};
  const char* vendor = env("__GLX_VENDOR_LIBRARY_NAME");
  if (IsSet(vendor) && std::strcmp(vendor, "mesa") != 0) return {};
  const std::string libDir = libFolder();
  if (libDir.empty() || libDir.back() != '/') return {};
  const std::string mesa = libDir + "libGLX_mesa.so.0";
  if (!exists(mesa) || exists(libDir + "libGLX_nvidia.so.0")) return {};

  std::string driverDir = libDir + "dri/";
  if (const char* paths = env("LIBGL_DRIVERS_PATH"); IsSet(paths)) {
    const std::string first(paths, std::strcspn(paths, ":"));
    if (first.empty()) return {};
    driverDir = first.back() == '/' ? first : first + "/";
  }
  std::string name = "swrast";
  if (const char* override = env("MESA_LOADER_DRIVER_OVERRIDE"); IsSet(override)) {
    name = override;
    // A name, never a path.
    if (name.find('/') != std::string::npos) return {};
  }
  const std::string driver = driverDir + name + "_dri.so";
  if (!exists(driver)) return {};
  return {libDir + "libGL.so.1", mesa, driver};
}

int PreloadGlDriver() {
  const auto env = [](const char* name) -> const char* { return std::getenv(name); };
  const auto exists = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  // libGL's folder as the loader finds it (SDL opens it by this name, with these flags).
  const auto libFolder = []() -> std::string {
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    return gl ? FolderOf(gl) : "";
  };
  int loaded = 0;
  for (const std::string& path : GlLibrariesToPreload(env, exists, libFolder)) {
    // Mesa opens its driver global; the others as SDL and libglvnd do. Never closed.
    const int flags = path.ends_with("_dri.so") ? RTLD_NOW | RTLD_GLOBAL : RTLD_NOW | RTLD_LOCAL;
    if (!dlopen(path.c_str(), flags)) break;
    ++loaded;
  }
  return loaded;
}

}  // namespace engine

// Which GL libraries a window's thread loads ahead, from the environment and the files there:
// only what SDL's GLX window on X11 would load itself, and nothing in any other case.
#include "engine/backend/gl_driver_preload.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// The trailing slash matters: the tests build paths by plain concatenation, and a library folder
// reported without it yields no preload at all.
constexpr const char* kLib = "/usr/lib/x86_64-linux-gnu/";

// A pretend machine whose defaults satisfy every condition for preloading, so a test changes one
// thing and sees its effect. libGL.so.1 is missing from the file set although the expected lists
// name it: its presence is told by the library folder, not by the file check.
struct Machine {
  std::map<std::string, std::string> env = {{"DISPLAY", ":0"}};
  std::set<std::string> files = {std::string(kLib) + "libGLX_mesa.so.0",
                                 std::string(kLib) + "dri/swrast_dri.so"};
  std::string libDir = kLib;
  // Tells a refusal made from the environment alone from one made after the library folder was
  // looked up. Nothing resets it, so each case needs its own Machine.
  bool libDirAsked = false;

  std::vector<std::string> Preload() {
    // An unset variable gives null and one set empty gives "", as with getenv. The pointer aims
    // into the map's own string, so it holds only while that entry is unchanged.
    return GlLibrariesToPreload(
        [this](const char* name) -> const char* {
          auto it = env.find(name);
          return it == env.end() ? nullptr : it->second.c_str();
        },
        [this](const std::string& path) { return files.count(path) > 0; },
        [this] {
          libDirAsked = true;
          return libDir;
        });
  }
};

// The vectors are compared whole, so order counts as well as content: libGL, then the vendor
// library, then the driver.
std::vector<std::string> Mesa(const std::string& driver) {
  return {std::string(kLib) + "libGL.so.1", std::string(kLib) + "libGLX_mesa.so.0", driver};
}

TEST(GlDriverPreload, AGlxWindowOnX11GetsLibglMesasVendorLibraryAndItsDriver) {
  Machine m;
  EXPECT_EQ(m.Preload(), Mesa(std::string(kLib) + "dri/swrast_dri.so"));
}

// Every environment in which SDL would not open a GLX window through Mesa loads nothing, and
// where SDL's own video driver is not X11 libGL is not even looked for.
TEST(GlDriverPreload, NothingWhereTheWindowWouldNotUseMesasGlx) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    bool libDirLookedFor;
  };
  // Only the last two rows pass the checks on window and vendor, so only they reach the folder
  // lookup. In ":/opt/dri" the first entry is the empty text before the colon.
  const Case cases[] = {
      {"Wayland", {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "wayland"}}, false},
      {"offscreen", {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "offscreen"}}, false},
      {"no X server", {}, false},
      {"an empty DISPLAY", {{"DISPLAY", ""}}, false},
      {"another GL library", {{"DISPLAY", ":0"}, {"SDL_OPENGL_LIBRARY", "/opt/gl.so"}}, false},
      {"another GL driver", {{"DISPLAY", ":0"}, {"SDL_VIDEO_GL_DRIVER", "libOSMesa.so"}}, false},
      {"EGL on X11", {{"DISPLAY", ":0"}, {"SDL_VIDEO_X11_FORCE_EGL", "1"}}, false},
      {"EGL everywhere", {{"DISPLAY", ":0"}, {"SDL_VIDEO_FORCE_EGL", "1"}}, false},
      {"another vendor", {{"DISPLAY", ":0"}, {"__GLX_VENDOR_LIBRARY_NAME", "nvidia"}}, false},
      {"a driver path", {{"DISPLAY", ":0"}, {"MESA_LOADER_DRIVER_OVERRIDE", "../evil"}}, true},
      {"an empty driver folder", {{"DISPLAY", ":0"}, {"LIBGL_DRIVERS_PATH", ":/opt/dri"}}, true},
  };
  for (const Case& c : cases) {
    Machine m;
    // Replaces the default environment rather than adding to it, otherwise the "no X server" row
    // would still have a DISPLAY.
    m.env = c.env;
    EXPECT_TRUE(m.Preload().empty()) << c.what;
    EXPECT_EQ(m.libDirAsked, c.libDirLookedFor) << c.what;
  }
}

TEST(GlDriverPreload, SdlsVideoIsX11WithADisplayAndNoOtherDriverNamed) {
  struct Case {
    std::map<std::string, std::string> env;
    bool x11;
  };
  // An empty driver name counts as none named, while naming x11 does not make up for a missing
  // DISPLAY.
  const Case cases[] = {
      {{{"DISPLAY", ":0"}}, true},
      {{{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", ""}}, true},
      {{{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "x11"}}, true},
      {{{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "wayland"}}, false},
      {{{"SDL_VIDEODRIVER", "x11"}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    const auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(VideoWillBeX11(env), c.x11) << testing::PrintToString(c.env);
  }
}

TEST(GlDriverPreload, NothingWhenTheFilesAreNotThere) {
  struct Case {
    const char* what;
    std::string addFile, removeFile, libDir;
  };
  // The environment stays at its defaults here, so only the files and the folder decide. The
  // NVIDIA row keeps Mesa's library in place: a second vendor beside it is enough to load nothing.
  const Case cases[] = {
      {"no libGL", "", "", ""},
      {"a folder without its slash", "", "", "/usr/lib"},
      {"no Mesa vendor library", "", std::string(kLib) + "libGLX_mesa.so.0", kLib},
      {"NVIDIA's vendor library too", std::string(kLib) + "libGLX_nvidia.so.0", "", kLib},
      {"no driver", "", std::string(kLib) + "dri/swrast_dri.so", kLib},
  };
  for (const Case& c : cases) {
    Machine m;
    m.libDir = c.libDir;
    if (!c.addFile.empty()) m.files.insert(c.addFile);
    // Needs no guard like the insert above: erasing an empty name that is not in the set does
    // nothing.
    m.files.erase(c.removeFile);
    EXPECT_TRUE(m.Preload().empty()) << c.what;
  }
}

TEST(GlDriverPreload, TheDriverFolderAndNameFollowMesasOwnSettings) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::string file;
  };
  const Case cases[] = {
      {"SDL told X11 by name",
       {{"SDL_VIDEODRIVER", "x11"}},
       std::string(kLib) + "dri/swrast_dri.so"},
      {"Mesa asked for by name",
       {{"__GLX_VENDOR_LIBRARY_NAME", "mesa"}},
       std::string(kLib) + "dri/swrast_dri.so"},
      {"EGL hint off", {{"SDL_VIDEO_X11_FORCE_EGL", "0"}}, std::string(kLib) + "dri/swrast_dri.so"},
      {"the first driver folder",
       {{"LIBGL_DRIVERS_PATH", "/opt/dri:/usr/lib/dri"}},
       "/opt/dri/swrast_dri.so"},
      {"a folder with its slash", {{"LIBGL_DRIVERS_PATH", "/opt/dri/"}}, "/opt/dri/swrast_dri.so"},
      {"a driver named",
       {{"MESA_LOADER_DRIVER_OVERRIDE", "zink"}},
       std::string(kLib) + "dri/zink_dri.so"},
  };
  for (const Case& c : cases) {
    Machine m;
    for (const auto& [k, v] : c.env) m.env[k] = v;
    // The default swrast driver stays in the set too, so a lookup that ignored the zink or folder
    // setting would find that one and fail the comparison.
    m.files.insert(c.file);
    EXPECT_EQ(m.Preload(), Mesa(c.file)) << c.what;
  }
}

}  // namespace
}  // namespace engine

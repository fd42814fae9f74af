// The page's files live in the browser's memory file system; those the game saves durably
// (preferences, set-aside copies) are also kept in the browser's localStorage under
// "recess:<path>" and put back before the game starts (web/shell.js). localStorage answers at
// once, so a save is acknowledged only after the browser has stored it. Which tab holds the data
// folder is settled by the page before the game starts (a Web Lock, web/shell.js).
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/platform/file_io.h"
#include "engine/platform/file_io_platform.h"

namespace engine {

namespace {

// Stores the file at `path` (bytes as char codes 0..255); "" when stored, else why not.
EM_JS(char*, StoreFile, (const char* path), {
  const name = UTF8ToString(path);
  let why = "";
  try {
    const bytes = FS.readFile(name);
    let text = "";
    for (let i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    window.localStorage.setItem("recess:" + name, text);
  } catch (e) {
    why = String((e && e.name) || e);
    if (Module.recessStorageRefused) Module.recessStorageRefused(why);
  }
  return allocateUTF8(why);
});

EM_JS(void, MoveStoredFile, (const char* from, const char* to), {
  try {
    const store = window.localStorage;
    const value = store.getItem("recess:" + UTF8ToString(from));
    if (value == = null) return;
    store.setItem("recess:" + UTF8ToString(to), value);
    store.removeItem("recess:" + UTF8ToString(from));
  } catch (e) {
  }
});

EM_JS(int, DataFolderState, (), {
  // 0 held by this tab, 1 held by another tab of the game.
  return Module.recessOtherTab ? 1 : 0;
});

}  // namespace

namespace fileio {

int RenameNoReplace(const std::string& from, const std::string& to) {
  // One thread, one page: nothing can take `to` between the check and the rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  MoveStoredFile(from.c_str(), to.c_str());
  return 0;
}

bool MakeLasting(const std::string& path, std::string* error) {
  char* why = StoreFile(path.c_str());
  const std::string reason = why ? why : "unknown";
  std::free(why);
  if (reason.empty()) return true;
  *error =
      "the browser refused to keep " + path + " (" + reason + "); it lasts until the page closes";
  return false;
}

}  // namespace fileio

DataDirLock::DataDirLock(const std::string& dir) {
  fd_ = -1;  // no descriptor: the page holds a Web Lock instead
  if (!MakeDirectories(dir, &error_)) return;
  if (DataFolderState() == 1) {
    state_ = State::kInUse;
    error_ = "another tab of the game is open; this one keeps nothing";
    return;
  }
  state_ = State::kHeld;
}

DataDirLock::~DataDirLock() = default;

}  // namespace engine

// The page's files live in the browser's memory file system; those the game saves durably
// (preferences, set-aside copies) are also kept in the browser's localStorage under
// "recess:<path>" and put back before the game starts (web/shell.js). A durable write ends by
// syncing its folder: here that stores the files renamed into the folder since, and localStorage
// answers at once, so a save is acknowledged only after the browser has stored it. Which tab
// holds the data folder is settled by the page before the game starts (a Web Lock, shell.js).
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/platform/file_io.h"

namespace engine {

namespace {

// Stores the file at `path` (bytes as char codes 0..255); 1 when stored.
// clang-format off
EM_JS(int, StoreFile, (const char* path), {
  const name = UTF8ToString(path);
  try {
    const bytes = FS.readFile(name);
    let text = "";
    for (let i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    window.localStorage.setItem("recess:" + name, text);
    return 1;
  } catch (e) {
    if (Module.recessStorageRefused) Module.recessStorageRefused(String((e && e.name) || e));
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(void, MoveStoredFile, (const char* from, const char* to), {
  try {
    const store = window.localStorage;
    const value = store.getItem("recess:" + UTF8ToString(from));
    if (value == null) return;
    store.setItem("recess:" + UTF8ToString(to), value);
    store.removeItem("recess:" + UTF8ToString(from));
  } catch (e) {
  }
});
// clang-format on

// clang-format off
EM_JS(int, OtherTabHoldsTheData, (), { return Module.recessOtherTab ? 1 : 0; });
// clang-format on

/// The memory file system, with a folder's sync storing what was renamed into it.
class WebFileSystem final : public FileSystem {
 public:
  int Rename(const char* from, const char* to) override {
    if (FileSystem::Rename(from, to) != 0) return -1;
    MoveStoredFile(from, to);
    renamed_.insert(to);
    return 0;
  }
  int Fsync(int fd) override {
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    if (!S_ISDIR(st.st_mode)) return 0;  // memory holds the bytes; the folder's sync stores them
    // The folder is known only by its descriptor: every pending file is stored, whichever folder
    // it is in (there is one data folder).
    bool stored = true;
    for (auto it = renamed_.begin(); it != renamed_.end();) {
      if (StoreFile(it->c_str())) {
        it = renamed_.erase(it);
      } else {
        stored = false;
        ++it;
      }
    }
    if (stored) return 0;
    errno = ENOSPC;  // the browser refused: private browsing or a full quota
    return -1;
  }

 private:
  std::set<std::string> renamed_;
};

WebFileSystem& PageFileSystem() {
  static WebFileSystem fs;
  return fs;
}

// Before main(): every write goes through the page's file system.
[[maybe_unused]] const bool kInstalled = [] {
  UseFileSystem(&PageFileSystem());
  return true;
}();

}  // namespace

int FileSystem::RenameNoReplace(const char* from, const char* to) {
  // One thread, one page: nothing can take `to` between the check and the rename.
  struct stat st;
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return Rename(from, to);
}

DataDirLock::DataDirLock(const std::string& dir) {
  fd_ = -1;  // no descriptor: the page holds a Web Lock instead
  if (!MakeDirectories(dir, &error_)) return;
  if (OtherTabHoldsTheData()) {
    state_ = State::kInUse;
    error_ = "another tab of the game is open; this one keeps nothing";
    return;
  }
  state_ = State::kHeld;
}

DataDirLock::~DataDirLock() = default;

}  // namespace engine

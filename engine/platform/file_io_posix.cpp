#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/platform/file_io.h"
#include "engine/platform/file_io_platform.h"

namespace engine {

namespace fileio {

namespace {

bool SyncFolder(const std::string& dir, std::string* error) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open folder " + dir + ": " + ErrnoText(errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  if (!ok) *error = "cannot sync folder " + dir + ": " + ErrnoText(err);
  return ok;
}

}  // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system lacks RENAME_NOREPLACE: check, then rename (racy only against another
  // process creating that exact name in between).
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool MakeLasting(const std::string& path, std::string* error) {
  // The file's bytes were synced before the rename; the folder's sync keeps the rename itself.
  return SyncFolder(ParentOf(path), error);
}

}  // namespace fileio

using namespace fileio;

DataDirLock::DataDirLock(const std::string& dir) {
  if (!MakeDirectories(dir, &error_)) return;
  const std::string path = JoinPath(dir, kFileName);
  // O_NOFOLLOW and O_NONBLOCK: whatever sits under the lock's name (a link, a pipe) is refused
  // rather than followed or waited on.
  fd_ =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd_ < 0) {
    error_ = "cannot open " + path + ": " + ErrnoText(errno);
    return;
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = path + " is not a regular file";
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      state_ = State::kInUse;
      error_ = "another running game uses " + dir;
    } else {
      error_ = "cannot lock " + path + ": " + ErrnoText(err);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::kHeld;
  // The holder's process id, for a person wondering which game holds the folder.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    (void)WriteAll(fd_, pid);
  }
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

}  // namespace engine

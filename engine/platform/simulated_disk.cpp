#include "engine/platform/simulated_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {

namespace {

std::string ReadFd(int fd) {
  std::string data;
  char buffer[16384];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  return data;
}

std::string ReadPath(const std::string& path);

// The whole file behind `fd`, which may be open for writing only.
std::string ReadFile(int fd) {
  return ReadPath("/proc/self/fd/" + std::to_string(fd));
}

std::string ReadPath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return "";
  std::string data = ReadFd(fd);
  ::close(fd);
  return data;
}

void WritePath(const std::string& path, const std::string& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string_view rest = data;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n <= 0) break;
    rest.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
}

}  // namespace

SimulatedDisk::SimulatedDisk(std::string root, long cutAfterCalls, uint64_t seed)
    : root_(std::move(root)), cutAfter_(cutAfterCalls), random_(seed * 2654435761u + 1) {
  std::lock_guard lock(mutex_);
  SnapshotTree("");
  // What is there already was written long ago: its data is durable.
  for (auto& [folder, entries] : durableFolders_) {
    for (auto& [name, entry] : entries) {
      if (!entry.folder) durableData_[entry.file] = liveData_[entry.file];
    }
  }
}

std::string SimulatedDisk::Relative(const std::string& path) const {
  if (path.size() >= root_.size() && path.compare(0, root_.size(), root_) == 0) {
    std::string rest = path.substr(root_.size());
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    return rest;
  }
  return path;  // outside the root: kept as is, never restored
}

bool SimulatedDisk::Powered() {
  ++calls_;
  if (!cut_ && cutAfter_ > 0 && calls_ >= cutAfter_) cut_ = true;
  if (cut_) errno = EIO;
  return !cut_;
}

uint64_t SimulatedDisk::FileOf(dev_t device, ino_t inode) {
  auto [it, added] = files_.try_emplace({device, inode}, nextFile_);
  if (added) ++nextFile_;
  return it->second;
}

void SimulatedDisk::Snapshot(const std::string& folder) {
  const std::string path = folder.empty() ? root_ : root_ + "/" + folder;
  std::map<std::string, Entry> entries;
  if (DIR* d = ::opendir(path.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat st;
      if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      Entry entry;
      entry.folder = S_ISDIR(st.st_mode);
      if (!entry.folder) {
        if (!S_ISREG(st.st_mode)) continue;
        entry.file = FileOf(st.st_dev, st.st_ino);
        liveData_[entry.file] = ReadPath(path + "/" + name);
      }
      entries[name] = entry;
    }
    ::closedir(d);
  }
  durableFolders_[folder] = std::move(entries);
}

void SimulatedDisk::SnapshotTree(const std::string& folder) {
  Snapshot(folder);
  for (const auto& [name, entry] : durableFolders_[folder]) {
    if (entry.folder) SnapshotTree(folder.empty() ? name : folder + "/" + name);
  }
}

int SimulatedDisk::Open(const char* path, int flags, mode_t mode) {
  std::lock_guard lock(mutex_);
  if (!Powered()) return -1;
  const int fd = FileSystem::Open(path, flags, mode);
  if (fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL)) {
    // A new file: even under a reused inode, it is not the file an old name points at.
    struct stat st;
    if (::fstat(fd, &st) == 0) files_[{st.st_dev, st.st_ino}] = nextFile_++;
  }
  return fd;
}

ssize_t SimulatedDisk::Write(int fd, const void* data, size_t size) {
  std::lock_guard lock(mutex_);
  if (!Powered()) return -1;
  return FileSystem::Write(fd, data, size);
}

int SimulatedDisk::Fsync(int fd) {
  std::lock_guard lock(mutex_);
  if (!Powered()) return -1;
  const int rc = FileSystem::Fsync(fd);
  if (rc != 0) return rc;
  struct stat st;
  if (::fstat(fd, &st) != 0) return rc;
  if (S_ISDIR(st.st_mode)) {
    // Which folder: its path from the descriptor.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code ec;
    const std::string path = std::filesystem::read_symlink(link, ec).string();
    if (!ec) Snapshot(Relative(path));
  } else if (S_ISREG(st.st_mode)) {
    const uint64_t file = FileOf(st.st_dev, st.st_ino);
    durableData_[file] = liveData_[file] = ReadFile(fd);
  }
  return rc;
}

int SimulatedDisk::Close(int fd) {
  std::lock_guard lock(mutex_);
  // The descriptor goes either way; a closed file's unsynced data is still at risk.
  const bool powered = Powered();
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    liveData_[FileOf(st.st_dev, st.st_ino)] = ReadFile(fd);
  const int rc = FileSystem::Close(fd);
  if (!powered) {
    errno = EIO;
    return -1;
  }
  return rc;
}

int SimulatedDisk::Rename(const char* from, const char* to) {
  std::lock_guard lock(mutex_);
  if (!Powered()) return -1;
  return FileSystem::Rename(from, to);
}

int SimulatedDisk::RenameNoReplace(const char* from, const char* to) {
  std::lock_guard lock(mutex_);
  if (!Powered()) return -1;
  return FileSystem::RenameNoReplace(from, to);
}

int SimulatedDisk::Unlink(const char* path) {
  std::lock_guard lock(mutex_);
  if (!Powered()) return -1;
  return FileSystem::Unlink(path);
}

int SimulatedDisk::Mkdir(const char* path, mode_t mode) {
  std::lock_guard lock(mutex_);
  if (!Powered()) return -1;
  return FileSystem::Mkdir(path, mode);
}

bool SimulatedDisk::powerCut() const {
  std::lock_guard lock(mutex_);
  return cut_;
}

long SimulatedDisk::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void SimulatedDisk::Restore() {
  std::lock_guard lock(mutex_);
  // Files written outside this layer (a lock file, an appended log) count by what they hold
  // now, as far as their names are durable.
  std::error_code ec;
  std::vector<std::string> order = {""};
  std::map<std::string, std::map<std::string, Entry>> tree;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string folder = order[i];
    auto it = durableFolders_.find(folder);
    if (it == durableFolders_.end()) continue;  // never synced after it was made: empty
    tree[folder] = it->second;
    for (const auto& [name, entry] : it->second) {
      if (entry.folder) order.push_back(folder.empty() ? name : folder + "/" + name);
    }
  }
  // Contents first (they are read from the live tree), then the tree is rebuilt.
  std::map<std::string, std::string> contents;
  for (const auto& [folder, entries] : tree) {
    for (const auto& [name, entry] : entries) {
      if (entry.folder) continue;
      const std::string rel = folder.empty() ? name : folder + "/" + name;
      if (auto d = durableData_.find(entry.file); d != durableData_.end()) {
        contents[rel] = d->second;
      } else {
        // Never synced: whatever part of it the disk had got to.
        std::string live = liveData_[entry.file];
        random_ = random_ * 6364136223846793005ull + 1442695040888963407ull;
        live.resize(live.empty() ? 0 : (random_ >> 33) % (live.size() + 1));
        contents[rel] = live;
      }
    }
  }
  for (const auto& child : std::filesystem::directory_iterator(root_, ec))
    std::filesystem::remove_all(child.path(), ec);
  // Every folder in `order` hangs from a durable name; one never synced comes back empty.
  for (const std::string& folder : order) {
    if (!folder.empty()) std::filesystem::create_directories(root_ + "/" + folder, ec);
  }
  for (const auto& [rel, data] : contents) WritePath(root_ + "/" + rel, data);
  // Start again from what is there now.
  durableFolders_.clear();
  durableData_.clear();
  liveData_.clear();
  files_.clear();
  SnapshotTree("");
  for (auto& [folder, entries] : durableFolders_) {
    for (auto& [name, entry] : entries) {
      if (!entry.folder) durableData_[entry.file] = liveData_[entry.file];
    }
  }
  cut_ = false;
}

}  // namespace engine

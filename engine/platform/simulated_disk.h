// A disk that can lose power. It passes the game's writes (FileSystem, engine/platform/file_io.h)
// through to the real files under one root folder and keeps track of what a real disk would
// have made durable: a file's data once the file was synced, a name (a new file, a rename, a
// removal, a new folder) once the folder holding it was synced. At the chosen moment the power
// goes: that call and every later one fail with EIO and change nothing. Restore() then puts the
// root back as the disk would come up again: only what was durable, a file whose data was never
// synced cut at a random length (torn).
//
//   SimulatedDisk disk(root, /*cutAfterCalls=*/37, /*seed=*/5);
//   UseFileSystem(&disk);  ... run the game until disk.powerCut() ...
//   UseFileSystem(nullptr); disk.Restore();  ... start the game again and check ...
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "engine/platform/file_io.h"

namespace engine {

class SimulatedDisk : public FileSystem {
 public:
  /// What is under `root` now counts as durable. The power goes at call number `cutAfterCalls`
  /// (counted from 1; 0 never). `seed` picks the lengths of torn files.
  SimulatedDisk(std::string root, long cutAfterCalls, uint64_t seed);

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int RenameNoReplace(const char* from, const char* to) override;
  int Unlink(const char* path) override;
  int Mkdir(const char* path, mode_t mode) override;

  /// The power has gone.
  bool powerCut() const;
  /// Calls made so far (the one that met the cut included).
  long calls() const;
  /// Puts the root back as it would come up after the cut (or now, without one): durable
  /// folders and names only; synced data whole, unsynced data torn.
  void Restore();

 private:
  struct Entry {
    bool folder = false;
    uint64_t file = 0;  // which file (see durableData_) a name points at
  };
  /// Counts the call; false (errno EIO) once the power is gone.
  bool Powered();
  /// The file behind `fd` or `path` now, by its inode (a new one for a file just created).
  uint64_t FileOf(dev_t device, ino_t inode);
  void Snapshot(const std::string& folder);
  void SnapshotTree(const std::string& folder);
  std::string Relative(const std::string& path) const;

  const std::string root_;
  const long cutAfter_;
  uint64_t random_;
  mutable std::mutex mutex_;
  long calls_ = 0;
  bool cut_ = false;
  uint64_t nextFile_ = 1;
  /// Live files by (device, inode) → our id; a file created again under a reused inode gets a
  /// new id.
  std::map<std::pair<dev_t, ino_t>, uint64_t> files_;
  /// Durable contents of each folder (relative path, "" = root): name → entry.
  std::map<std::string, std::map<std::string, Entry>> durableFolders_;
  /// Durable data of each file id (absent: never synced).
  std::map<uint64_t, std::string> durableData_;
  /// Last data written to each file id (what a torn file is cut from).
  std::map<uint64_t, std::string> liveData_;
};

}  // namespace engine

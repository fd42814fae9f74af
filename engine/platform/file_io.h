// File helpers for the modules that keep files of their own (preferences, service files): a
// whole-file read that tells a missing file from an unreadable one, a crash-safe replacement of a
// file, and setting a damaged file aside under a numbered name so that nothing is ever lost.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The calls through which the writes below reach the disk: creating, writing, syncing,
/// renaming and removing files and folders. The real one is the system's; a test or a tool puts
/// a simulated disk under them (SimulatedDisk in engine/platform/simulated_disk.h) to see what a
/// power cut would leave. Each call returns what its system call does (-1 with errno set).
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  /// fsync(2) of a file or of an open folder.
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  /// Renames without ever replacing `to` (EEXIST when it is taken).
  virtual int RenameNoReplace(const char* from, const char* to);
  virtual int Unlink(const char* path);
  virtual int Mkdir(const char* path, mode_t mode);
};

/// The file system the writes below use: the real one unless UseFileSystem set another.
FileSystem& CurrentFileSystem();
/// Puts `fs` under every write below (null: the real one again). Only while no engine runs;
/// `fs` must outlive its use.
void UseFileSystem(FileSystem* fs);

struct FileReadResult {
  enum class Status { kOk, kMissing, kUnreadable };
  Status status = Status::kMissing;
  /// The whole file when kOk; empty otherwise.
  std::string contents;
  /// Why the file could not be read, when kUnreadable (one line, no path).
  std::string error;
};

/// Reads the regular file at `path` whole. Missing (no such file or folder) is kMissing; a file
/// that exists but cannot be read, is not a regular file (a pipe, a device, a folder; a link is
/// followed) or is longer than `maxBytes` is kUnreadable. The open never blocks, so a named pipe
/// in the file's place is refused at once instead of waiting for a writer.
FileReadResult ReadWholeFile(const std::string& path, size_t maxBytes = size_t{64} << 20);

/// Creates `dir` and its missing parents, each made durable (its parent folder synced), so that
/// a power cut cannot take a new folder away with the files saved in it. Returns false with
/// `error` set on failure.
bool MakeDirectories(const std::string& dir, std::string* error);

/// Replaces the file at `path` with `contents` so that a crash or kill at any moment leaves
/// either the old or the new file, never a torn one: a temporary file in the same folder
/// ("<path>.tmp-XXXXXX"), synced, renamed over `path`, then the folder synced. Creates the folder
/// with its parents when missing. The new file is readable by its owner only. Returns false with
/// `error` set on failure; the old file is then untouched.
bool WriteFileDurably(const std::string& path, std::string_view contents, std::string* error);

/// Replaces a cache file at `path` with `contents` through a temporary file beside it and a
/// rename, so that another copy of the game never reads half of it. Not synced: a cache lost to
/// a power cut is only built again. Creates the folder when missing. False when it could not be
/// written; no temporary is left behind then.
bool WriteCacheFile(const std::string& path, std::string_view contents);

/// Deletes the temporaries that a killed WriteFileDurably of `path` left behind. Call it only
/// while no other writer of `path` is running.
void RemoveStaleTemporaries(const std::string& path);

/// Writes `contents` as a new file "<path>.<tag>-N" with the lowest N in 1..maxCopies whose name
/// is free, never replacing anything, durably (as WriteFileDurably). Returns the new path, or
/// nullopt with `error` set.
std::optional<std::string> WriteCopyAside(const std::string& path, std::string_view contents,
                                          const std::string& tag, int maxCopies,
                                          std::string* error);

/// Renames `path` (a file or a folder) to "<path>.<tag>-N" with the lowest N in 1..maxCopies
/// whose name is free, never replacing anything. Returns the new path, or nullopt with `error`
/// set (every name taken, or the rename failed).
std::optional<std::string> SetFileAside(const std::string& path, const std::string& tag,
                                        int maxCopies, std::string* error);

/// Holds the data folder for one running game, so that a second game on the same folder can
/// tell and keep its hands off the first one's files. The lock is an advisory flock on
/// "<dir>/recess.lock" (created when missing, never deleted: the lock goes with the process,
/// so a killed game leaves nothing to clean up).
class DataDirLock {
 public:
  static constexpr const char* kFileName = "recess.lock";
  enum class State {
    kHeld,    // this process owns the folder
    kInUse,   // another running game holds it
    kFailed,  // no lock could be taken (the folder cannot be made, a read-only folder, ...)
  };

  /// Takes the lock of `dir` at once, creating the folder when missing; never waits.
  explicit DataDirLock(const std::string& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  State state() const { return state_; }
  /// Why the lock is not held (kInUse, kFailed), one line.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  State state_ = State::kFailed;
  std::string error_;
};

/// Reports the problems found in one file without flooding the log: the first kShown go out as
/// they come, then, at Finish, one line counting the rest.
class ProblemReport {
 public:
  static constexpr int kShown = 5;

  /// `file` names the file in the count line ("ads.json"); `report` gets each line.
  ProblemReport(std::string file, std::function<void(const std::string&)> report);
  /// Runs Finish.
  ~ProblemReport();
  ProblemReport(const ProblemReport&) = delete;
  ProblemReport& operator=(const ProblemReport&) = delete;

  void Add(const std::string& problem);
  /// Writes the count of the problems not shown (nothing when every one was); once.
  void Finish();
  /// Problems added so far, shown or not.
  long count() const { return count_; }

 private:
  std::string file_;
  std::function<void(const std::string&)> report_;
  long count_ = 0;
  bool finished_ = false;
};

/// `dir` and `name` joined with one '/'; `name` alone when `dir` is empty.
std::string JoinPath(std::string_view dir, std::string_view name);

/// `text` with control characters and DEL written as \xNN, so that outside text (a link, a file
/// name) cannot disturb a terminal or a log line when it is echoed.
std::string PrintableText(std::string_view text);

}  // namespace engine

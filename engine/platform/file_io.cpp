/*
 * Reads files whole, replaces them in one step and sets copies aside under numbered names. A
 * durable write fills a temporary beside its target, syncs and closes it, renames it into place,
 * then syncs the folder so that the new name lasts too. Those steps go through the current
 * FileSystem, which UseFileSystem can swap, while ReadWholeFile, WriteCacheFile and
 * RemoveStaleTemporaries call the system directly. Cleanup calls may change errno, so a failure's
 * errno is saved before they run.
 */
#include "engine/platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

// ---- the file system --------------------------------------------------------------------------

int FileSystem::Open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}
ssize_t FileSystem::Write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}
int FileSystem::Fsync(int fd) {
  return ::fsync(fd);
}
int FileSystem::Close(int fd) {
  return ::close(fd);
}
int FileSystem::Rename(const char* from, const char* to) {
  return ::rename(from, to);
}
// RenameNoReplace and DataDirLock differ by platform: file_io_posix.cpp (the browser's in
// web_file_io.cpp).
int FileSystem::Unlink(const char* path) {
  return ::unlink(path);
}
int FileSystem::Mkdir(const char* path, mode_t mode) {
  return ::mkdir(path, mode);
}

namespace {

FileSystem realFileSystem;
// A plain pointer without a lock: swapping it during a write would split that write's calls
// between two file systems.
FileSystem* currentFileSystem = &realFileSystem;

FileSystem& Fs() {
  return *currentFileSystem;
}

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// "data/a.json" gives "data", "/a.json" gives "/" and a bare "a.json" gives ".", so the result can
// be opened as a folder in each case.
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One call may take only part of the bytes, so the view shrinks by what was taken until nothing is
// left. Empty data succeeds without a call. A return of 0 ends the loop as a failure, since
// retrying it could go on forever.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = Fs().Write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool SyncFolder(const std::string& dir, std::string* error) {
  int fd = Fs().Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    *error = "cannot open folder " + dir + ": " + ErrnoText(errno);
    return false;
  }
  bool ok = Fs().Fsync(fd) == 0;
  // Close may overwrite errno, so the sync's own value is kept for the message.
  int err = errno;
  Fs().Close(fd);
  if (!ok) *error = "cannot sync folder " + dir + ": " + ErrnoText(err);
  return ok;
}

// Renames without ever replacing `to`. Returns 0, or the errno (EEXIST when `to` is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
  return Fs().RenameNoReplace(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// mkostemp through Fs(): "<path>.tmp-XXXXXX", created exclusively, owner-only. Returns the
// descriptor (and the name in `temp`), or -1 with errno set.
int MakeTemporary(const std::string& path, std::string& temp) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Each thread has its own generator, so no lock is needed; 0 marks one that is not seeded yet.
  static thread_local uint64_t state = 0;
  if (state == 0) {
    state = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
            static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&temp)) ^
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + ".tmp-";
    for (int i = 0; i < 6; ++i) {
      // A linear congruential step modulo 2^64. The low bits of such a generator repeat after
      // short periods, so the letter is picked from bit 33 upwards; the - 1 leaves out the
      // terminating zero of kLetters.
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      temp.push_back(kLetters[(state >> 33) % (sizeof kLetters - 1)]);
    }
    const int fd = Fs().Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL turns a name already in use into EEXIST, which draws another name. A different error
    // would not go away with a new name, so it is returned at once with errno as Open left it.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

FileSystem& CurrentFileSystem() {
  return Fs();
}

void UseFileSystem(FileSystem* fs) {
  currentFileSystem = fs ? fs : &realFileSystem;
}

FileReadResult ReadWholeFile(const std::string& path, size_t maxBytes) {
  FileReadResult result;
  // O_NONBLOCK: a named pipe would otherwise hold the open until something writes to it. It
  // changes nothing for the regular files that are read below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    // The result's default status is already kMissing.
    if (errno == ENOENT || errno == ENOTDIR) return result;
    result.status = FileReadResult::Status::kUnreadable;
    result.error = ErrnoText(errno);
    return result;
  }
  // From here only reaching the end of the file sets kOk, so the other ways out just fill in
  // `error`.
  result.status = FileReadResult::Status::kUnreadable;
  struct stat st;
  // Asking the open descriptor, not the path, makes the checks apply to the very file that is
  // read, even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    result.error = ErrnoText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    result.error = "not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    result.error = "larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    std::string data;
    char buffer[16384];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = ErrnoText(errno);
        break;
      }
      if (n == 0) {
        result.status = FileReadResult::Status::kOk;
        result.contents = std::move(data);
        break;
      }
      data.append(buffer, static_cast<size_t>(n));
      // The file may have grown since fstat, so the limit is checked again on the bytes actually
      // read. Exactly maxBytes still passes.
      if (data.size() > maxBytes) {
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

bool MakeDirectories(const std::string& dir, std::string* error) {
  std::error_code ec;
  // An existing folder returns here, without a mkdir or a sync.
  if (std::filesystem::is_directory(dir, ec)) return true;
  if (dir.empty()) {
    *error = "cannot create a folder with no name";
    return false;
  }
  // The missing folders, outermost first.
  std::vector<std::string> missing;
  // Walks up until something exists. With only "/srv" there, "/srv/a/b" collects "/srv/a/b" and
  // then "/srv/a"; the loop after it runs backwards, so "/srv/a" is made first.
  for (std::string at = dir; !at.empty() && at != "/" && at != ".";) {
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    struct stat st;
    if (::stat(at.c_str(), &st) == 0) break;
    missing.push_back(at);
    at = ParentOf(at);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may have made the folder since the stat above.
    if (Fs().Mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) {
      *error = "cannot create folder " + *it + ": " + ErrnoText(errno);
      return false;
    }
    // The new folder's name lives in its parent: without this a power cut may take the folder
    // away, and every file saved in it, however well those were synced.
    if (!SyncFolder(ParentOf(*it), error)) return false;
  }
  // If `dir` itself is a file, the walk stops at once with nothing to create, and this check is
  // what refuses it.
  if (std::filesystem::is_directory(dir, ec)) return true;
  *error = "cannot create folder " + dir + ": not a folder";
  return false;
}

bool WriteCacheFile(const std::string& path, std::string_view contents) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent path, and there is no folder to create for it.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  // The process id keeps two running copies of the game from writing into the same temporary.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // A failed open or write leaves the stream in a failed state, so this one check covers
    // opening, writing and flushing.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (!ec) return true;
  std::filesystem::remove(temporary, ec);
  return false;
}

bool WriteFileDurably(const std::string& path, std::string_view contents, std::string* error) {
  const std::string dir = ParentOf(path);
  if (!MakeDirectories(dir, error)) return false;
  std::string temp;
  // The temporary sits in the target's own folder because rename cannot cross file systems.
  int fd = MakeTemporary(path, temp);
  if (fd < 0) {
    *error = "cannot create a temporary file in " + dir + ": " + ErrnoText(errno);
    return false;
  }
  // write(2) leaves nothing in a user-space buffer, so fsync alone makes the bytes durable.
  bool ok = WriteAll(fd, contents);
  int err = errno;
  if (ok && Fs().Fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  // Close comes first in the condition so that the descriptor is released even after a failed
  // write. It can report a late write error itself, but `ok` keeps an earlier errno from being
  // replaced.
  if (Fs().Close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    Fs().Unlink(temp.c_str());
    *error = "cannot write " + temp + ": " + ErrnoText(err);
    return false;
  }
  // Renaming only after the sync matters: otherwise a power cut could leave the new name on a file
  // whose bytes never reached the disk.
  if (Fs().Rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    Fs().Unlink(temp.c_str());
    *error = "cannot replace " + path + ": " + ErrnoText(err);
    return false;
  }
  // Without this the rename itself may be lost in a power cut, bringing the old file back.
  return SyncFolder(dir, error);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string dir = ParentOf(path);
  // For "prefs.json" the prefix has 15 characters, so a match has 21, as in
  // "prefs.json.tmp-a1B2c3".
  const std::string prefix = BaseName(path) + ".tmp-";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* entry = ::readdir(d)) {
    std::string_view name = entry->d_name;
    // mkostemp's six random characters follow the prefix.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    ::unlinkat(::dirfd(d), entry->d_name, 0);
  }
  ::closedir(d);
}

std::optional<std::string> WriteCopyAside(const std::string& path, std::string_view contents,
                                          const std::string& tag, int maxCopies,
                                          std::string* error) {
  const std::string dir = ParentOf(path);
  std::string temp;
  int fd = MakeTemporary(path, temp);
  if (fd < 0) {
    *error = "cannot create a temporary file in " + dir + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  // The && stops at the first failure, so the errno saved next belongs to the call that failed.
  bool ok = WriteAll(fd, contents) && Fs().Fsync(fd) == 0;
  int err = errno;
  if (Fs().Close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    Fs().Unlink(temp.c_str());
    *error = "cannot write " + temp + ": " + ErrnoText(err);
    return std::nullopt;
  }
  // The contents are complete before a name is sought, and the rename itself tells whether a name
  // is free. With "-1" taken it fails with EEXIST and "-2" is tried. A maxCopies below 1 skips the
  // loop and ends in the error at the bottom.
  for (int n = 1; n <= maxCopies; ++n) {
    std::string candidate = path + "." + tag + "-" + std::to_string(n);
    int renameErr = RenameNoReplace(temp, candidate);
    if (renameErr == 0) {
      std::string syncError;
      SyncFolder(dir, &syncError);  // the copy is there either way; the sync only makes it last
      return candidate;
    }
    if (renameErr == EEXIST || renameErr == ENOTEMPTY) continue;
    Fs().Unlink(temp.c_str());
    *error = "cannot rename " + temp + " to " + candidate + ": " + ErrnoText(renameErr);
    return std::nullopt;
  }
  Fs().Unlink(temp.c_str());
  *error =
      "every name from " + path + "." + tag + "-1 to -" + std::to_string(maxCopies) + " is taken";
  return std::nullopt;
}

std::optional<std::string> SetFileAside(const std::string& path, const std::string& tag,
                                        int maxCopies, std::string* error) {
  for (int n = 1; n <= maxCopies; ++n) {
    std::string candidate = path + "." + tag + "-" + std::to_string(n);
    // Nothing has to be undone on failure: `path` keeps its name until a rename succeeds.
    int err = RenameNoReplace(path, candidate);
    if (err == 0) {
      std::string syncError;
      SyncFolder(ParentOf(path), &syncError);  // set aside either way; the sync makes it last
      return candidate;
    }
    // ENOTEMPTY also means a taken name, one held by a folder with something in it.
    if (err == EEXIST || err == ENOTEMPTY) continue;
    *error = "cannot rename " + path + " to " + candidate + ": " + ErrnoText(err);
    return std::nullopt;
  }
  *error =
      "every name from " + path + "." + tag + "-1 to -" + std::to_string(maxCopies) + " is taken";
  return std::nullopt;
}

ProblemReport::ProblemReport(std::string file, std::function<void(const std::string&)> report)
    : file_(std::move(file)), report_(std::move(report)) {}

ProblemReport::~ProblemReport() {
  // The count line may go out from here, so whatever `report` refers to must outlive this object.
  Finish();
}

void ProblemReport::Add(const std::string& problem) {
  // Counting goes on past kShown because Finish derives the rest from the total.
  ++count_;
  if (count_ <= kShown && report_) report_(problem);
}

void ProblemReport::Finish() {
  if (finished_) return;
  finished_ = true;
  // With 7 problems Add has passed on 5, so the line says "2 more problems not listed (7 in all)".
  // With exactly 5 there is no line.
  if (count_ > kShown && report_) {
    const long rest = count_ - kShown;
    report_(file_ + ": " + std::to_string(rest) + " more problem" + (rest == 1 ? "" : "s") +
            " not listed (" + std::to_string(count_) + " in all)");
  }
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty()) return std::string(name);
  // Both "a" and "a/" joined with "b" give "a/b".
  if (out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // char may be signed: without the cast, bytes from 0x80 up, as in UTF-8 text, would be
    // negative and get escaped as control characters.
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      // Four characters, such as \x0A, and the terminating zero.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

}  // namespace engine

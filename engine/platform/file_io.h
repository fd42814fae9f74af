// File helpers for the modules that keep files of their own (preferences, service files): a
// whole-file read that tells a missing file from an unreadable one, a crash-safe replacement of a
// file, and setting a damaged file aside under a numbered name so that nothing is ever lost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileReadResult {
  enum class Status { kOk, kMissing, kUnreadable };
  Status status = Status::kMissing;
  /// The whole file when kOk; empty otherwise.
  std::string contents;
  /// Why the file could not be read, when kUnreadable (one line, no path).
  std::string error;
};

/// Reads the regular file at `path` whole. Missing (no such file or folder) is kMissing; a file
/// that exists but cannot be read, is not a regular file or is longer than `maxBytes` is
/// kUnreadable.
FileReadResult ReadWholeFile(const std::string& path, size_t maxBytes = size_t{64} << 20);

/// Creates `dir` and its missing parents. Returns false with `error` set on failure.
bool MakeDirectories(const std::string& dir, std::string* error);

/// Replaces the file at `path` with `contents` so that a crash or kill at any moment leaves
/// either the old or the new file, never a torn one: a temporary file in the same folder
/// ("<path>.tmp-XXXXXX"), synced, renamed over `path`, then the folder synced. Creates the folder
/// with its parents when missing. The new file is readable by its owner only. Returns false with
/// `error` set on failure; the old file is then untouched.
bool WriteFileDurably(const std::string& path, std::string_view contents, std::string* error);

/// Deletes the temporaries that a killed WriteFileDurably of `path` left behind. Call it only
/// while no other writer of `path` is running.
void RemoveStaleTemporaries(const std::string& path);

/// Renames `path` (a file or a folder) to "<path>.<tag>-N" with the lowest N in 1..maxCopies
/// whose name is free, never replacing anything. Returns the new path, or nullopt with `error`
/// set (every name taken, or the rename failed).
std::optional<std::string> SetFileAside(const std::string& path, const std::string& tag,
                                        int maxCopies, std::string* error);

/// `dir` and `name` joined with one '/'; `name` alone when `dir` is empty.
std::string JoinPath(std::string_view dir, std::string_view name);

/// `text` with control characters and DEL written as \xNN, so that outside text (a link, a file
/// name) cannot disturb a terminal or a log line when it is echoed.
std::string PrintableText(std::string_view text);

}  // namespace engine

// The parts of file_io that differ between platforms: on the desktop (file_io_posix.cpp) a
// rename that never replaces, a folder sync and an advisory lock; in the browser
// (web_file_io.cpp) the page's files live in memory and are kept in the browser's storage.
#pragma once

#include <string>
#include <string_view>

namespace engine::fileio {

// Shared helpers of file_io.cpp.
std::string ErrnoText(int err);
std::string ParentOf(const std::string& path);
std::string BaseName(const std::string& path);
/// Writes all of `data` to `fd`, retrying short writes; false on an error (errno says which).
bool WriteAll(int fd, std::string_view data);

/// Renames without ever replacing `to`. Returns 0, or the errno (EEXIST when `to` is taken).
int RenameNoReplace(const std::string& from, const std::string& to);
/// Makes the file just written (and renamed into place) at `path` outlast the process and a
/// power cut. False with `error` set when it could not be made to last.
bool MakeLasting(const std::string& path, std::string* error);

}  // namespace engine::fileio

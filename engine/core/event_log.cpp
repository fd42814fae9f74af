#include "engine/core/event_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"

namespace engine {

EventLog::~EventLog() {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
}

bool EventLog::OpenFile(const std::string& path) {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  ownsFd_ = false;
  regularFile_ = false;
  writeFailed_ = false;
  path_ = path;
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    return true;
  }
  // O_NONBLOCK: a named pipe with no reader fails at once (ENXIO) instead of waiting for one.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int err = errno;
    const char* why = err == ENXIO    ? "it is a pipe that no program reads"
                      : err == EISDIR ? "it is a folder"
                                      : std::strerror(err);
    std::fprintf(stderr, "recess: cannot open the event log %s: %s\n", path.c_str(), why);
    return false;
  }
  // From here on writes wait for a slow reader as they would on standard output.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  struct stat st;
  regularFile_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  fd_ = fd;
  ownsFd_ = true;
  return true;
}

void EventLog::WriteLine(const std::string& line) {
  // Where the file ended before this line, so that a line cut short can be taken back.
  off_t before = -1;
  if (regularFile_) {
    struct stat st;
    if (::fstat(fd_, &st) == 0) before = st.st_size;
  }
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      writeFailed_ = true;
      if (before >= 0 && rest.size() != line.size() && ::ftruncate(fd_, before) != 0) {
        // The torn line stays; the message below says the log is not whole either way.
      }
      const char* why = err == EFBIG ? "the file-size limit is reached" : std::strerror(err);
      std::fprintf(stderr, "recess: cannot write the event log %s: %s; it ends here\n",
                   path_ == "-" ? "(standard output)" : path_.c_str(), why);
      return;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

void EventLog::Emit(std::string_view kind, const Json& fields) {
  const bool writing = fd_ >= 0 && !writeFailed_;
  if (!writing && observers_.empty()) return;
  Json event = Json::object();
  event["frame"] = time_ ? std::max(0L, time_->frameCount()) : 0L;
  // Rounded so that the log reads well and stays byte-identical across runs.
  event["t"] = time_ ? std::round(time_->realtimeSinceStartup() * 10000.0) / 10000.0 : 0.0;
  event["gt"] = time_ ? std::round(time_->time() * 10000.0) / 10000.0 : 0.0;
  event["kind"] = kind;
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) event[it.key()] = it.value();
  }
  if (writing) {
    std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
    line.push_back('\n');
    WriteLine(line);
  }
  // Observers may add or remove observers; iterate over a copy.
  auto observers = observers_;
  for (auto& entry : observers) entry.fn(event);
}

void EventLog::Scene(const std::string& name) {
  Emit("scene", {{"name", name}});
}
void EventLog::Panel(const std::string& id, bool visible) {
  Emit("panel", {{"id", id}, {"visible", visible}});
}
void EventLog::Click(const std::string& id, bool taken) {
  Emit("click", {{"id", id}, {"taken", taken}});
}
void EventLog::Log(const std::string& text) {
  Emit("log", {{"text", text}});
}

void EventLog::Error(const std::string& text) {
  if (echoErrors) std::fprintf(stderr, "recess: %s\n", text.c_str());
  Emit("error", {{"text", text}});
}

int EventLog::AddObserver(Observer observer) {
  observers_.push_back({nextHandle_, std::move(observer)});
  return nextHandle_++;
}

void EventLog::RemoveObserver(int handle) {
  std::erase_if(observers_, [handle](const Entry& e) { return e.handle == handle; });
}

}  // namespace engine

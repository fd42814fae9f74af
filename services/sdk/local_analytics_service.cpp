/*
 * Writes analytics events as JSON lines to a local file and passes them on to a callback. LogEvent
 * builds the line, AppendLine opens the file on first use and writes under a mutex, so events may
 * come from several threads. A failed open is reported once and ends disk writing for this object,
 * while the callback still receives events. Dependency checks run apart from this, on joined
 * worker threads.
 */
#include "services/sdk/local_analytics_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

// Opens `path` for appending, creating it when missing. Never waits (a named pipe in its place
// is refused at once) and takes only a regular file. Null with errno set otherwise.
std::FILE* OpenForAppend(const std::string& path) {
  // With O_NONBLOCK, opening a pipe that has no reader fails with ENXIO instead of hanging the
  // caller.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) return nullptr;
  struct stat st;
  // Checks the opened descriptor rather than the path, so the file tested is the one written to.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno; AppendLine turns this value into its "not a regular
    // file" text.
    errno = EINVAL;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);  // writes to a regular file may block as usual
  std::FILE* file = ::fdopen(fd, "a");
  // A successful fdopen owns the descriptor; after a failed one it must still be closed here.
  if (!file) ::close(fd);
  return file;
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(LocalAnalyticsSettings settings)
    : settings_(std::move(settings)) {}

// Joins the workers before closing, since a completion may still be logging an event.
LocalAnalyticsService::~LocalAnalyticsService() {
  WaitForCompletions();
  if (file_) std::fclose(file_);
}

void LocalAnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = settings_.dependencyStatus;
  completions_.Run(
      [done = std::move(done), status] {
        if (done) done(status);
      },
      settings_.waitForCompletion);
}

void LocalAnalyticsService::LogEvent(const std::string& name,
                                     const std::vector<AnalyticsParameter>& params) {
  if (!settings_.dataDir.empty()) {
    nlohmann::ordered_json line = {{"name", name}, {"params", nlohmann::ordered_json::object()}};
    // A repeated parameter name keeps its last value in the file, whereas onEvent gets the full
    // list.
    for (const AnalyticsParameter& p : params) line["params"][p.name] = p.value;
    // Compact output escapes line breaks, keeping one event per line; invalid UTF-8 is replaced,
    // where the default handler would throw.
    AppendLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
  if (settings_.onEvent) settings_.onEvent(name, params);
}

void LocalAnalyticsService::AppendLine(const std::string& line) {
  std::string failure;
  {
    std::lock_guard lock(fileMutex_);
    if (fileFailed_) return;
    if (!file_) {
      std::filesystem::path path = std::filesystem::path(settings_.dataDir) / kFileName;
      std::error_code ignored;
      std::filesystem::create_directories(settings_.dataDir, ignored);
      file_ = OpenForAppend(path.string());
      if (!file_) {
        fileFailed_ = true;
        const std::string why = errno == EINVAL || errno == ENXIO
                                    ? "not a regular file"
                                    : std::string(std::strerror(errno));
        failure = "analytics: cannot open " + path.string() + ": " + why +
                  "; events are no longer written to disk";
      }
    }
    if (file_) {
      std::fwrite(line.data(), 1, line.size(), file_);
      std::fputc('\n', file_);
      // Flushed per event, so lines already logged survive a crash of the process.
      std::fflush(file_);
    }
  }
  // Reported outside the lock: the handler may take locks of its own.
  if (!failure.empty() && settings_.onError) settings_.onError(failure);
}

void LocalAnalyticsService::WaitForCompletions() {
  completions_.WaitForAll();
}

}  // namespace sdk

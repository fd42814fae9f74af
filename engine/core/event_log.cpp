/*
 * Turns each event into one line of JSON and hands it first to the file or standard output, then
 * to the observers. The typed helpers all end in Emit, which stamps the event from the clock, or
 * with zeros when no clock is set. With neither a file nor observers, Emit returns before building
 * anything.
 */
#include "engine/core/event_log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"

namespace engine {

EventLog::~EventLog() {
  if (file_ && ownsFile_) std::fclose(file_);
}

bool EventLog::OpenFile(const std::string& path) {
  // Standard output is not owned, so only a file opened here is closed.
  if (file_ && ownsFile_) std::fclose(file_);
  file_ = nullptr;
  ownsFile_ = false;
  if (path == "-") {
    file_ = stdout;
    return true;
  }
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    std::fprintf(stderr, "recess: cannot open event log %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  ownsFile_ = true;
  return true;
}

void EventLog::Emit(std::string_view kind, const Json& fields) {
  if (!file_ && observers_.empty()) return;
  Json event = Json::object();
  // frameCount() is -1 until the first frame begins, so events logged during start-up carry frame
  // 0.
  event["frame"] = time_ ? std::max(0L, time_->frameCount()) : 0L;
  // Rounded so that the log reads well and stays byte-identical across runs.
  event["t"] = time_ ? std::round(time_->realtimeSinceStartup() * 10000.0) / 10000.0 : 0.0;
  event["gt"] = time_ ? std::round(time_->time() * 10000.0) / 10000.0 : 0.0;
  event["kind"] = kind;
  if (fields.is_object()) {
    // A field named like a common one, such as t, replaces its value but keeps its place in the
    // line.
    for (auto it = fields.begin(); it != fields.end(); ++it) event[it.key()] = it.value();
  }
  if (file_) {
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw here.
    std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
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

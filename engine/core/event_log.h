// The event log: one JSON object per line for everything the game does (see the README's
// automation section). Every event carries frame, t (real seconds), gt (game time) and kind.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Only the declarations: a file that builds event fields includes <nlohmann/json.hpp> itself.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Time;

using Json = nlohmann::ordered_json;

class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  /// Appends to `path` ("-" = standard output). Returns false (and logs to stderr) when the file
  /// cannot be opened.
  bool OpenFile(const std::string& path);
  /// The clock that stamps events; must outlive the log.
  void SetClock(const Time* time) { time_ = time; }

  /// Writes one event of `kind`; `fields` is a JSON object whose members follow the common ones.
  void Emit(std::string_view kind, const Json& fields);

  // Typed helpers for the engine's own kinds.
  void Scene(const std::string& name);
  void Panel(const std::string& id, bool visible);
  void Click(const std::string& id, bool taken);
  void Log(const std::string& text);
  void Error(const std::string& text);

  /// Observers see every event as it is written (tests collect them in memory).
  using Observer = std::function<void(const Json&)>;
  int AddObserver(Observer observer);
  void RemoveObserver(int handle);

  /// Also echo `error` events to stderr (default on).
  bool echoErrors = true;

 private:
  const Time* time_ = nullptr;
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  struct Entry {
    int handle;
    Observer fn;
  };
  std::vector<Entry> observers_;
  int nextHandle_ = 1;
};

}  // namespace engine

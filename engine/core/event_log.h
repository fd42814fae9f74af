// The event log: one JSON object per line for everything the game does (see the README's
// automation section). Every event carries frame, t (real seconds), gt (game time) and kind.
#pragma once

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

  /// Appends to `path` ("-" = standard output). Returns false (and writes one line to stderr)
  /// when it cannot be opened: a folder, a missing folder, no permission, or a named pipe that
  /// no program reads (the open never waits for one). A pipe with a reader, a device such as
  /// /dev/null, or a regular file is taken.
  bool OpenFile(const std::string& path);
  /// True once a line could not be written whole (a full disk, a file-size limit, a closed
  /// pipe, an I/O error). The first failure writes one line to stderr; the log stops there, and
  /// a regular file is cut back to its last whole line.
  bool writeFailed() const { return writeFailed_; }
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
  void WriteLine(const std::string& line);

  const Time* time_ = nullptr;
  int fd_ = -1;
  bool ownsFd_ = false;
  bool regularFile_ = false;
  bool writeFailed_ = false;
  std::string path_;
  struct Entry {
    int handle;
    Observer fn;
  };
  std::vector<Entry> observers_;
  int nextHandle_ = 1;
};

}  // namespace engine

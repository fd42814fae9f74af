// Collects the event log in memory so tests can look at what the game did.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Only the declarations: a test that looks inside the events includes <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/event_log.h"

namespace engine {
class Engine;
}

namespace testing_support {

class EventRecorder {
 public:
  explicit EventRecorder(engine::Engine& engine);
  ~EventRecorder();

  /// Events of `kind`, in order.
  std::vector<engine::Json> OfKind(const std::string& kind) const;
  /// Text of every `log` event, in order.
  std::vector<std::string> Logs() const;
  /// The texts of the `error` events, one per line.
  std::string ErrorTexts() const;
  /// The last `panel` event for `id`: true shown, false hidden; nullopt when none was written.
  std::optional<bool> PanelState(const std::string& id) const;
  void Clear();

  std::vector<engine::Json> events;

 private:
  engine::Engine& engine_;
  int handle_;
};

/// Runs `n` headless frames of 1/60 s with no input.
void RunFrames(engine::Engine& engine, int n);

}  // namespace testing_support

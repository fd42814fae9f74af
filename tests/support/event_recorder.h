// Collects the event log in memory so tests can look at what the game did.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace testing_support {

class EventRecorder {
 public:
  explicit EventRecorder(engine::Engine& engine) : engine_(engine) {
    handle_ = engine_.events().AddObserver([this](const engine::Json& e) { events.push_back(e); });
  }
  ~EventRecorder() { engine_.events().RemoveObserver(handle_); }

  /// Events of `kind`, in order.
  std::vector<engine::Json> OfKind(const std::string& kind) const {
    std::vector<engine::Json> out;
    for (const auto& e : events) {
      if (e["kind"] == kind) out.push_back(e);
    }
    return out;
  }
  /// Text of every `log` event, in order.
  std::vector<std::string> Logs() const {
    std::vector<std::string> out;
    for (const auto& e : OfKind("log")) out.push_back(e["text"]);
    return out;
  }
  /// The texts of the `error` events, one per line.
  std::string ErrorTexts() const {
    std::string out;
    for (const auto& e : OfKind("error")) out += e["text"].get<std::string>() + "\n";
    return out;
  }
  /// The last `panel` event for `id`: true shown, false hidden; nullopt when none was written.
  std::optional<bool> PanelState(const std::string& id) const {
    std::optional<bool> state;
    for (const auto& e : OfKind("panel")) {
      if (e["id"] == id) state = e["visible"].get<bool>();
    }
    return state;
  }
  void Clear() { events.clear(); }

  std::vector<engine::Json> events;

 private:
  engine::Engine& engine_;
  int handle_;
};

/// Runs `n` headless frames of 1/60 s with no input.
inline void RunFrames(engine::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60.0, {});
}

}  // namespace testing_support

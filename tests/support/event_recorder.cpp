// Collects the event log in memory so tests can look at what the game did.
#include "support/event_recorder.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace testing_support {

// Copies each event into a plain vector as the engine writes it, and answers questions by scanning
// that vector from the start. The observer holds a pointer to this recorder, so the recorder must
// stay at its address and be destroyed before the engine.
EventRecorder::EventRecorder(engine::Engine& engine) : engine_(engine) {
  handle_ = engine_.events().AddObserver([this](const engine::Json& e) { events.push_back(e); });
}

EventRecorder::~EventRecorder() {
  engine_.events().RemoveObserver(handle_);
}

std::vector<engine::Json> EventRecorder::OfKind(const std::string& kind) const {
  std::vector<engine::Json> out;
  for (const auto& e : events) {
    if (e["kind"] == kind) out.push_back(e);
  }
  return out;
}

std::vector<std::string> EventRecorder::Logs() const {
  std::vector<std::string> out;
  for (const auto& e : OfKind("log")) out.push_back(e["text"]);
  return out;
}

std::string EventRecorder::ErrorTexts() const {
  std::string out;
  for (const auto& e : OfKind("error")) out += e["text"].get<std::string>() + "\n";
  return out;
}

std::optional<bool> EventRecorder::PanelState(const std::string& id) const {
  std::optional<bool> state;
  for (const auto& e : OfKind("panel")) {
    // Later events overwrite earlier ones, so shown then hidden yields false.
    if (e["id"] == id) state = e["visible"].get<bool>();
  }
  return state;
}

void EventRecorder::Clear() {
  // Only the stored events go; the observer stays attached and later events are still collected.
  events.clear();
}

void RunFrames(engine::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60.0, {});
}

}  // namespace testing_support

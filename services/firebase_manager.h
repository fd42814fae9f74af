// FirebaseManager: the game's one facade over the analytics service and the remote-configuration
// service (services/sdk/). At start it asks the analytics service to check its dependencies; when
// the check succeeds it starts remote configuration (defaults, fetch, activate) and becomes ready.
// Events sent before readiness wait in `eventList` and are sent, in order, at readiness; the
// three-string form is dropped instead.
//
// Threads. Callers use the manager on the main thread. The dependency check and the fetch
// complete on worker threads: readiness is set and the queue flushed there. One lock guards the
// queue and the ready flag together: an event sent on the main thread while the flush runs waits
// for the flush to finish and is then sent directly, so every event is sent once, in the order it
// was sent. Nothing on a worker thread touches the engine: debug lines, error lines and the
// `analytics` events of the event log are handed to the main thread through a small queue that
// Update drains (and that any main-thread operation drains first, to keep the log in order).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/component.h"
#include "services/firebase_event.h"
#include "services/sdk/analytics_service.h"
#include "services/sdk/remote_config_service.h"

class FirebaseManager : public engine::Component {
 public:
  /// The first manager created; null when none lives. Not replaced by a later manager.
  static inline FirebaseManager* Instance = nullptr;
  /// The dependency check succeeded and events are sent at once. Written once, on the worker
  /// thread that completes the check; read anywhere (the more-games button reads it each frame).
  std::atomic<bool> isFirebaseReady_{false};
  /// Scene value, set before the component starts: a name/value event is the service's
  /// select-content event with one parameter (true), or an event named name + "_" + value
  /// without parameters (false).
  bool USE_SELECT_CONTENT_EVENTS = true;

 private:
  // Events waiting for readiness, oldest first, no size limit. Guarded by queueMutex_.
  std::vector<::FirebaseEvent> eventList;

 public:
  /// Where the "Debug: " lines go; always called on the main thread. Defaults (when empty at
  /// creation) to engine().Log("Debug: " + text); the session plugs GameManager::DebugPrint in.
  std::function<void(const std::string& text)> debugPrint;

  /// The default local services finish their dependency check and fetch before the call that
  /// starts them returns (still on their worker threads), so readiness lands at the same point of
  /// every run and a headless run stays a pure function of its script. Off, they race the frames
  /// as a real SDK does. Set before the component starts; ignored after UseServices.
  bool waitForLocalServices = true;

  FirebaseManager() = default;
  ~FirebaseManager() override;

  /// Replaces the default local services (analytics.jsonl and remote_config.json in the data
  /// directory). Call before the component starts; the manager owns them from here on.
  void UseServices(std::unique_ptr<sdk::AnalyticsService> analytics,
                   std::unique_ptr<sdk::RemoteConfigService> remoteConfig);

  /// When ready: one event named `s1` with the string parameter `eventName` = `eventValue`.
  /// Before: dropped, without a log line.
  void FirebaseEvent(const std::string& s1, const std::string& eventName,
                     const std::string& eventValue);
  /// Writes ">>>FIREBASE EVENT: " + s1 + " << " + s2 to the debug log, then
  /// FirebaseEvent("pinwickgames", s1, s2).
  void PinwickGameEvent(const std::string& s1, const std::string& s2);
  /// A name/value event (see USE_SELECT_CONTENT_EVENTS); queued when not ready.
  void FirebaseEvent(const std::string& eventName, const std::string& eventValue);
  /// A name-only event; queued when not ready.
  void FirebaseEvent(const std::string& eventName);
  /// Sends a queued record again through the name/value or the name-only form.
  void FirebaseEvent(const ::FirebaseEvent& eventFB);
  /// Hands the defaults to the remote configuration and starts a fetch that is activated when it
  /// succeeds. Called by the manager when it becomes ready (on the worker thread).
  void IniciarRemoteConfig();

  /// The served remote-configuration value of `key` (activated, else default, else empty; empty
  /// before the manager has started). Safe from any thread.
  std::string GetRemoteConfigString(const std::string& key) const;
  /// A copy of the events waiting for readiness, oldest first.
  std::vector<::FirebaseEvent> QueuedEvents() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitFirebaseSDK();
  void OnDependenciesChecked(sdk::DependencyStatus status);
  void FetchComplete(const sdk::FetchInfo& fetchTask);
  // The two queueing forms, with queueMutex_ held.
  void SendNameValueLocked(const std::string& eventName, const std::string& eventValue);
  void SendNameOnlyLocked(const std::string& eventName);
  void SendRecordLocked(const ::FirebaseEvent& eventFB);

  // Output, from any thread; carried out on the main thread.
  void DebugPrint(const std::string& text);
  void Log(const std::string& text);
  void ReportError(const std::string& text);
  void EmitAnalytics(const std::string& name, const std::vector<sdk::AnalyticsParameter>& params);
  void OnMainThread(std::function<void()> action);
  void DrainMainThreadActions();
  void StopServices();

  std::thread::id mainThread_;
  mutable std::mutex queueMutex_;  // guards eventList and the writing of isFirebaseReady_
  std::mutex actionsMutex_;        // guards mainThreadActions_
  std::vector<std::function<void()>> mainThreadActions_;
  std::unique_ptr<sdk::AnalyticsService> analytics_;
  std::unique_ptr<sdk::RemoteConfigService> remoteConfig_;
};

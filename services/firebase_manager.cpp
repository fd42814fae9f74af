/*
 * Carries events to the analytics service and text output back to the main thread. The public
 * event methods take queueMutex_ and pass to the Locked helpers, which either store a record or
 * call LogEvent, depending on the ready flag. Debug lines, log lines, errors and emitted events go
 * through OnMainThread, which has its own lock, actionsMutex_. That lock may be taken while
 * queueMutex_ is held, so code holding actionsMutex_ must not ask for queueMutex_.
 */
#include "services/firebase_manager.h"

#include <cassert>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/analytics_vocabulary.h"
#include "services/remote_config_defaults.h"
#include "services/sdk/local_analytics_service.h"
#include "services/sdk/local_remote_config_service.h"

namespace {

// "2026-12-23 05:25:30 UTC": the same text on every machine.
std::string FormatUtc(std::chrono::system_clock::time_point when) {
  // The result takes 23 characters plus the terminator, which fits the 32-byte buffer below.
  // gmtime_r fills the caller's struct instead of a shared one, which matters because
  // FetchComplete can call this on a worker thread.
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

}  // namespace

FirebaseManager::~FirebaseManager() {
  // A manager destroyed without OnDestroy (never attached) still must not leave workers behind.
  StopServices();
}

// ---- life ---------------------------------------------------------------------------------------

void FirebaseManager::Awake() {
  if (!Instance) Instance = this;
  // OnMainThread compares against this id, so it has to be set before Start launches any work. A
  // default id matches no running thread, and even main-thread output would then wait in the
  // queue.
  mainThread_ = std::this_thread::get_id();
  if (!debugPrint) {
    debugPrint = [this](const std::string& text) { engine().Log("Debug: " + text); };
  }
}

void FirebaseManager::UseServices(std::unique_ptr<sdk::AnalyticsService> analytics,
                                  std::unique_ptr<sdk::RemoteConfigService> remoteConfig) {
  assert(!analytics_ && !remoteConfig_ &&
         "UseServices must come before the FirebaseManager starts, and only once.");
  // Either pointer may be null: Start then creates the local service for that one alone.
  analytics_ = std::move(analytics);
  remoteConfig_ = std::move(remoteConfig);
}

void FirebaseManager::Start() {
  const std::string& dataDir = engine().settings().dataDir;
  if (!analytics_) {
    // The events still reach the log; the file is left to the game that holds the folder.
    analytics_ = std::make_unique<sdk::LocalAnalyticsService>(sdk::LocalAnalyticsSettings{
        .dataDir = engine().dataDirReadOnly() ? std::string() : dataDir,
        .waitForCompletion = waitForLocalServices,
        .onEvent =
            [this](const std::string& name, const std::vector<sdk::AnalyticsParameter>& params) {
              EmitAnalytics(name, params);
            },
        .onError = [this](const std::string& text) { ReportError(text); },
    });
  }
  if (!remoteConfig_) {
    remoteConfig_ = std::make_unique<sdk::LocalRemoteConfigService>(sdk::LocalRemoteConfigSettings{
        .dataDir = dataDir,
        .waitForCompletion = waitForLocalServices,
        .onLog = [this](const std::string& text) { Log(text); },
        .onError = [this](const std::string& text) { ReportError(text); },
    });
  }
  // This comes last because the completion uses both services and may run before the call returns.
  InitFirebaseSDK();
}

void FirebaseManager::Update() {
  DrainMainThreadActions();
}

void FirebaseManager::OnDestroy() {
  // The services stop before the drain. Once no worker can add actions, the drain delivers the
  // final lines; in the other order, lines added during the wait would stay in the queue.
  StopServices();
  DrainMainThreadActions();
  if (Instance == this) Instance = nullptr;
}

// May run twice: after OnDestroy both pointers are null, so the destructor's call does nothing.
void FirebaseManager::StopServices() {
  // Completions use both services, so both stay alive until no completion can run any more. The
  // dependency-check completion starts the fetch, so its completions are waited for first.
  if (analytics_) analytics_->WaitForCompletions();
  if (remoteConfig_) remoteConfig_->WaitForCompletions();
  analytics_.reset();
  remoteConfig_.reset();
}

// ---- readiness ----------------------------------------------------------------------------------

void FirebaseManager::InitFirebaseSDK() {
  analytics_->CheckDependencies(
      [this](sdk::DependencyStatus status) { OnDependenciesChecked(status); });
}

void FirebaseManager::OnDependenciesChecked(sdk::DependencyStatus status) {
  const std::string name(sdk::DependencyStatusName(status));
  if (status != sdk::DependencyStatus::kAvailable) {
    ReportError("Could not resolve all Firebase dependencies: " + name);
    DebugPrint("Could not resolve all Firebase dependencies: " + name);
    // The ready flag stays false after a failed check, so name/value and name-only events go on
    // collecting in eventList and the three-string form goes on being dropped.
    return;
  }
  // Called before queueMutex_ is taken, so a fetch that blocks until it completes does not hold up
  // senders on the main thread.
  IniciarRemoteConfig();
  std::lock_guard lock(queueMutex_);
  // Set before the loop because the Locked helpers test it. While it is false, they would put each
  // waiting record back into eventList instead of sending it.
  isFirebaseReady_ = true;
  DebugPrint("Firebase correctly initialized: " + name);
  std::vector<::FirebaseEvent> waiting;
  waiting.swap(eventList);
  for (const ::FirebaseEvent& eventFB : waiting) SendRecordLocked(eventFB);
}

void FirebaseManager::IniciarRemoteConfig() {
  // This method is public and can be called before Start has created the service.
  if (!remoteConfig_) return;
  // The defaults go in before the fetch, so there are values to serve while it is pending or after
  // it has failed.
  remoteConfig_->SetDefaults(remote_config::Defaults());
  remoteConfig_->Fetch([this](const sdk::FetchInfo& info) { FetchComplete(info); });
}

void FirebaseManager::FetchComplete(const sdk::FetchInfo& fetchTask) {
  switch (fetchTask.lastFetchStatus) {
    case sdk::FetchStatus::kSuccess:
      remoteConfig_->Activate();
      break;
    case sdk::FetchStatus::kFailure:
      // Only these two reasons write a line; a failure with another reason passes silently.
      if (fetchTask.lastFetchFailureReason == sdk::FetchFailureReason::kThrottled) {
        Log("Fetch throttled until " + FormatUtc(fetchTask.throttledEndTime));
      } else if (fetchTask.lastFetchFailureReason == sdk::FetchFailureReason::kError) {
        Log("Fetch failed for unknown reason");
      }
      break;
    case sdk::FetchStatus::kPending:
      break;
  }
}

std::string FirebaseManager::GetRemoteConfigString(const std::string& key) const {
  return remoteConfig_ ? remoteConfig_->GetString(key) : std::string();
}

std::vector<::FirebaseEvent> FirebaseManager::QueuedEvents() const {
  std::lock_guard lock(queueMutex_);
  return eventList;
}

// ---- events -------------------------------------------------------------------------------------

void FirebaseManager::FirebaseEvent(const std::string& s1, const std::string& eventName,
                                    const std::string& eventValue) {
  std::lock_guard lock(queueMutex_);
  if (!isFirebaseReady_) return;
  analytics_->LogEvent(s1, {{eventName, eventValue}});
}

void FirebaseManager::PinwickGameEvent(const std::string& s1, const std::string& s2) {
  // The line is written whether or not the service is ready, so it does not prove that the event
  // was sent.
  Log(">>>FIREBASE EVENT: " + s1 + " << " + s2);
  FirebaseEvent(analytics::kEventPinwickGames, s1, s2);
}

void FirebaseManager::FirebaseEvent(const std::string& eventName, const std::string& eventValue) {
  std::lock_guard lock(queueMutex_);
  SendNameValueLocked(eventName, eventValue);
}

void FirebaseManager::FirebaseEvent(const std::string& eventName) {
  std::lock_guard lock(queueMutex_);
  SendNameOnlyLocked(eventName);
}

void FirebaseManager::FirebaseEvent(const ::FirebaseEvent& eventFB) {
  std::lock_guard lock(queueMutex_);
  SendRecordLocked(eventFB);
}

void FirebaseManager::SendRecordLocked(const ::FirebaseEvent& eventFB) {
  if (eventFB.isSelectContent()) {
    SendNameValueLocked(eventFB.GetStr1(), eventFB.GetStr2());
  } else {
    SendNameOnlyLocked(eventFB.GetStr1());
  }
}

void FirebaseManager::SendNameValueLocked(const std::string& eventName,
                                          const std::string& eventValue) {
  // queueMutex_ is held here, and on the main thread DebugPrint runs its action at once. A
  // debugPrint callback must therefore not call FirebaseEvent or QueuedEvents, because the mutex
  // is not recursive and the thread would block on itself.
  DebugPrint("Enviando Evento Firebase: '" + eventName + ", " + eventValue + "'");
  if (!isFirebaseReady_) {
    DebugPrint("FIREBASE EVENT: NO ENVIADO (FIREBASE NO INICIALIZADO)");
    DebugPrint("FIREBASE: Guardando evento para enviar después");
    // The record keeps name and value apart, so the choice between the two event forms below is
    // made when it is finally sent.
    eventList.emplace_back(true, eventName, eventValue);
    return;
  }
  // For "GDPR" and "Mostrar" this sends the select-content event with GDPR = Mostrar; with the
  // switch off it sends an event named "GDPR_Mostrar" without parameters.
  if (USE_SELECT_CONTENT_EVENTS) {
    analytics_->LogEvent(sdk::kEventSelectContent, {{eventName, eventValue}});
  } else {
    analytics_->LogEvent(eventName + "_" + eventValue, {});
  }
  DebugPrint("FIREBASE EVENT: ENVIADO");
}

void FirebaseManager::SendNameOnlyLocked(const std::string& eventName) {
  DebugPrint("Enviando Evento Firebase: '" + eventName + "'");
  if (!isFirebaseReady_) {
    DebugPrint("FIREBASE EVENT: NO ENVIADO (FIREBASE NO INICIALIZADO)");
    DebugPrint("FIREBASE: Guardando evento para enviar después");
    eventList.emplace_back(false, eventName, std::string());
    return;
  }
  analytics_->LogEvent(eventName, {});
  DebugPrint("FIREBASE EVENT: ENVIADO");
}

// ---- output to the main thread ------------------------------------------------------------------

void FirebaseManager::DebugPrint(const std::string& text) {
  // The text is captured by value because a queued action runs after the caller's string may be
  // gone.
  OnMainThread([this, text] {
    if (debugPrint) debugPrint(text);
  });
}

void FirebaseManager::Log(const std::string& text) {
  OnMainThread([this, text] { engine().Log(text); });
}

void FirebaseManager::ReportError(const std::string& text) {
  OnMainThread([this, text] { engine().ReportError(text); });
}

void FirebaseManager::EmitAnalytics(const std::string& name,
                                    const std::vector<sdk::AnalyticsParameter>& params) {
  // The fields are built on the calling thread, so the action does not depend on the lifetime of
  // params. If a parameter name occurs twice, the later value replaces the earlier one.
  engine::Json fields = {{"name", name}, {"params", engine::Json::object()}};
  for (const sdk::AnalyticsParameter& p : params) fields["params"][p.name] = p.value;
  OnMainThread([this, fields = std::move(fields)] { engine().events().Emit("analytics", fields); });
}

// On the main thread the action has run when this returns; on another thread it has only been
// queued.
void FirebaseManager::OnMainThread(std::function<void()> action) {
  if (std::this_thread::get_id() == mainThread_) {
    // Whatever a worker handed over happened before this; keep the log in that order.
    DrainMainThreadActions();
    action();
    return;
  }
  std::lock_guard lock(actionsMutex_);
  mainThreadActions_.push_back(std::move(action));
}

void FirebaseManager::DrainMainThreadActions() {
  // Swapped out first: an action may hand over more, and none runs under the lock.
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard lock(actionsMutex_);
    actions.swap(mainThreadActions_);
  }
  // Actions that workers add during this loop go into the emptied queue and wait for the next
  // drain.
  for (auto& action : actions) action();
}

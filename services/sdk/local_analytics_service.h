// The default analytics service: a local sink. Every event is appended as one JSON line
// {"name": ..., "params": {...}} to analytics.jsonl in the data directory (nothing on disk when
// the directory is empty) and handed to `onEvent`, which the facade turns into an `analytics`
// event of the event log on the main thread.
#pragma once

#include "services/sdk/completion_threads.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/sdk/analytics_service.h"

namespace sdk {

struct LocalAnalyticsSettings {
  /// Directory of analytics.jsonl; empty = nothing is written to disk.
  std::string dataDir;
  /// What the dependency check reports.
  DependencyStatus dependencyStatus = DependencyStatus::kAvailable;
  /// CheckDependencies waits for its worker before returning. The completion still runs on the
  /// worker thread, but readiness then lands at the same point of every run, so a headless run
  /// stays a pure function of its script. Off, the check races the frames as a real SDK does.
  bool waitForCompletion = true;
  /// Every event received, on the thread that sent it.
  std::function<void(const std::string& name, const std::vector<AnalyticsParameter>& params)>
      onEvent;
  /// A line about a failure of the sink itself (the file cannot be written), on any thread.
  std::function<void(const std::string& text)> onError;
};

class LocalAnalyticsService : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit LocalAnalyticsService(LocalAnalyticsSettings settings);
  /// Waits for a dependency check under way, then closes the file.
  ~LocalAnalyticsService() override;
  LocalAnalyticsService(const LocalAnalyticsService&) = delete;
  LocalAnalyticsService& operator=(const LocalAnalyticsService&) = delete;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;
  void WaitForCompletions() override;

 private:
  void AppendLine(const std::string& line);

  const LocalAnalyticsSettings settings_;
  std::mutex fileMutex_;  // guards file_ and fileFailed_
  std::FILE* file_ = nullptr;
  bool fileFailed_ = false;
  CompletionThreads completions_;
};

}  // namespace sdk

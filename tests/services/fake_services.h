// Services under the test's control: the dependency check and the fetch complete only when the
// test says so, on the thread the test chooses.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "services/sdk/analytics_service.h"
#include "services/sdk/remote_config_service.h"

// Equality compares the name and the parameters in order, so tests can compare whole lists of
// events.
struct SentEvent {
  std::string name;
  std::vector<sdk::AnalyticsParameter> params;
  bool operator==(const SentEvent&) const = default;
};

// The mutex guards all state, because a test may complete the check on a worker thread while the
// main thread sends events or reads them.
class FakeAnalytics : public sdk::AnalyticsService {
 public:
  // Only keeps the callback. Nothing is answered until Complete is called.
  void CheckDependencies(std::function<void(sdk::DependencyStatus)> done) override {
    std::lock_guard lock(mutex_);
    pending_ = std::move(done);
  }
  /// Completes the check on the calling thread.
  void Complete(sdk::DependencyStatus status) {
    std::function<void(sdk::DependencyStatus)> done;
    {
      std::lock_guard lock(mutex_);
      // Taken out under the lock but called after it is released. The callback may send events
      // through LogEvent, which locks the same mutex and would deadlock.
      done = std::move(pending_);
    }
    if (done) done(status);
  }
  void LogEvent(const std::string& name,
                const std::vector<sdk::AnalyticsParameter>& params) override {
    std::lock_guard lock(mutex_);
    sent_.push_back({name, params});
  }
  // Returns a copy, so the caller can walk the list while further events arrive.
  std::vector<SentEvent> sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  mutable std::mutex mutex_;
  std::function<void(sdk::DependencyStatus)> pending_;
  std::vector<SentEvent> sent_;
};

class FakeRemoteConfig : public sdk::RemoteConfigService {
 public:
  void SetDefaults(std::map<std::string, std::string> defaults) override {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
  }
  void Fetch(std::function<void(const sdk::FetchInfo&)> done) override {
    std::lock_guard lock(mutex_);
    // Counts fetches begun, whether or not they are ever completed.
    ++fetches_;
    pending_ = std::move(done);
  }
  /// Completes the fetch on the calling thread.
  void CompleteFetch(const sdk::FetchInfo& info) {
    std::function<void(const sdk::FetchInfo&)> done;
    {
      std::lock_guard lock(mutex_);
      // Called outside the lock for the same reason as in FakeAnalytics: the callback may call
      // Activate.
      done = std::move(pending_);
    }
    if (done) done(info);
  }
  void Activate() override {
    std::lock_guard lock(mutex_);
    // Only counted. No fetched values exist here, so GetString keeps answering from the defaults.
    ++activations_;
  }
  std::string GetString(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    auto it = defaults_.find(key);
    // An unknown key gives an empty string and not an error.
    return it == defaults_.end() ? std::string() : it->second;
  }
  std::map<std::string, std::string> defaults() const {
    std::lock_guard lock(mutex_);
    return defaults_;
  }
  int fetches() const {
    std::lock_guard lock(mutex_);
    return fetches_;
  }
  int activations() const {
    std::lock_guard lock(mutex_);
    return activations_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::function<void(const sdk::FetchInfo&)> pending_;
  int fetches_ = 0;
  int activations_ = 0;
};

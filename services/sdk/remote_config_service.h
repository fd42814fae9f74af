// The remote-configuration service behind the game's facade (FirebaseManager): string values by
// key, with defaults, fetched from elsewhere and activated on request. Any service that offers
// these operations serves; LocalRemoteConfigService is the default.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace sdk {

enum class FetchStatus { kSuccess, kFailure, kPending };
enum class FetchFailureReason { kNone, kThrottled, kError, kOther };

/// What the service knows about its last fetch.
struct FetchInfo {
  FetchStatus lastFetchStatus = FetchStatus::kPending;
  /// kNone unless lastFetchStatus is kFailure.
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::kNone;
  /// When a throttled service accepts the next fetch (meaningful for kThrottled only).
  std::chrono::system_clock::time_point throttledEndTime{};
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  /// Values served for keys that were never fetched and activated. Takes effect at once; not
  /// awaited. Safe to call from any thread.
  virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;

  /// Asks the source for fresh values, ignoring any cache (a cache expiration of zero). `done`
  /// runs once, on a worker thread, with the information on this fetch. Fetched values are
  /// served only after Activate. Destroying the service waits for a fetch under way.
  virtual void Fetch(std::function<void(const FetchInfo&)> done) = 0;

  /// Makes the last fetched values the served ones. Not awaited; safe to call from any thread.
  virtual void Activate() = 0;

  /// The served value of `key`: the activated one, else the default, else empty. Any thread.
  virtual std::string GetString(const std::string& key) const = 0;
  /// Returns once no fetch completion is running or can start any more; called by the owner
  /// before it destroys the service (see AnalyticsService::WaitForCompletions).
  virtual void WaitForCompletions() {}
};

}  // namespace sdk

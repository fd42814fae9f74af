// The analytics service behind the game's analytics facade (FirebaseManager). Any service that
// offers these operations serves; LocalAnalyticsService is the default.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

/// Outcome of the service's dependency check.
enum class DependencyStatus {
  kAvailable,
  kUnavailableDisabled,
  kUnavailableInvalid,
  kUnavailableMissing,
  kUnavailablePermission,
  kUnavailableUpdateRequired,
  kUnavailableUpdating,
  kUnavailableOther,
};

/// The status's name as logged ("Available", "UnavailableMissing", ...); a static string.
constexpr std::string_view DependencyStatusName(DependencyStatus status) {
  constexpr std::array<std::string_view, 8> kNames = {
      "Available",           "UnavailableDisabled",   "UnavailableInvalid",
      "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
      "UnavailableUpdating", "UnavailableOther"};
  auto index = static_cast<size_t>(status);
  return index < kNames.size() ? kNames[index] : kNames.back();
}

/// The service's predefined event name for a selection of content.
inline constexpr const char* kEventSelectContent = "select_content";

/// One string parameter of an event.
struct AnalyticsParameter {
  std::string name;
  std::string value;
  bool operator==(const AnalyticsParameter&) const = default;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  /// Starts checking (and fixing) the service's dependencies. `done` runs once, on a worker
  /// thread, with the outcome. Destroying the service waits for a check that is under way.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;

  /// Sends one event named `name` with `params` (possibly none). Fire and forget; safe to call
  /// from any thread.
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) = 0;
  /// Returns once no dependency-check completion is running or can start any more. The owner
  /// calls it before destroying the service, while everything a completion uses is still alive
  /// (a completion starts the remote-configuration fetch). A service whose completions never
  /// outlive the call that starts them need not override it.
  virtual void WaitForCompletions() {}
};

}  // namespace sdk

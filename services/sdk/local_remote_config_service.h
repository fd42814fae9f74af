// The default remote-configuration service: defaults set by the game, and a fetch that reads
// remote_config.json in the data directory (one JSON object, key → string).
//
// The file is outside input, so it is only ever data: it is read with a size cap, must be a JSON
// object, and each entry must have a plain key and a string value within the caps below, free of
// control characters. A file that breaks a rule as a whole (missing, unreadable, too big, not
// JSON, not an object) is a failed fetch and changes nothing; an entry that breaks a rule is
// dropped and reported, and the others are kept.
#pragma once

#include "services/sdk/completion_threads.h"

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/sdk/remote_config_service.h"

namespace sdk {

/// What a remote_config.json may hold.
struct RemoteConfigLimits {
  size_t maxFileBytes = 64 * 1024;
  size_t maxEntries = 256;
  /// Keys are 1 to maxKeyBytes of A-Z, a-z, 0-9, '_', '-', '.'.
  size_t maxKeyBytes = 128;
  size_t maxValueBytes = 4096;
};

struct LocalRemoteConfigSettings {
  /// Directory of remote_config.json; empty = there is nothing to fetch from.
  std::string dataDir;
  RemoteConfigLimits limits;
  /// Fetch waits for its worker before returning (the completion still runs on the worker);
  /// see LocalAnalyticsSettings::waitForCompletion.
  bool waitForCompletion = true;
  /// An informational line (no file to fetch), on the fetch's worker thread.
  std::function<void(const std::string& text)> onLog;
  /// A rejected file or entry, one line each, on the fetch's worker thread.
  std::function<void(const std::string& text)> onError;
};

class LocalRemoteConfigService : public RemoteConfigService {
 public:
  static constexpr const char* kFileName = "remote_config.json";

  /// The entries accepted from the text of a remote_config.json, or nullopt when the whole file is
  /// rejected; `problems` gets one line per rejection.
  static std::optional<std::map<std::string, std::string>> ParseConfig(
      std::string_view text, const RemoteConfigLimits& limits, std::vector<std::string>& problems);

  explicit LocalRemoteConfigService(LocalRemoteConfigSettings settings);
  /// Waits for a fetch under way.
  ~LocalRemoteConfigService() override;
  LocalRemoteConfigService(const LocalRemoteConfigService&) = delete;
  LocalRemoteConfigService& operator=(const LocalRemoteConfigService&) = delete;

  void SetDefaults(std::map<std::string, std::string> defaults) override;
  void Fetch(std::function<void(const FetchInfo&)> done) override;
  void Activate() override;
  std::string GetString(const std::string& key) const override;
  void WaitForCompletions() override;

 private:
  /// Reads and checks the file; runs on the worker.
  FetchInfo FetchFromFile();

  const LocalRemoteConfigSettings settings_;
  mutable std::mutex valuesMutex_;  // guards the three maps
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool hasFetched_ = false;
  CompletionThreads completions_;
};

}  // namespace sdk

/*
 * Serves configuration strings from a local JSON file in two steps, fetch and activate. Fetch
 * reads and filters the file on a worker thread and stores the outcome as the fetched set, which
 * readers do not see yet. Activate copies that set into the active one, and GetString looks there
 * first, then in the defaults. One mutex guards these maps and the flag saying that a fetch has
 * succeeded.
 */
#include "services/sdk/local_remote_config_service.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/file_io.h"

namespace sdk {

namespace {

// Spelled-out ASCII ranges do not depend on the locale and accept no byte of a multi-byte
// character.
bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

bool HasControlChar(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, UTF-8 bytes such as 0xC3 are negative and would count as below 0x20
    // without this cast.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// A key as it may appear in a problem line: cut, and only its plain characters.
std::string Shown(std::string_view key) {
  // The key "a b" is shown as 'a?b', and a 45-byte key as its first 40 characters followed by
  // dots.
  std::string shown;
  for (char c : key.substr(0, 40)) shown.push_back(IsKeyChar(c) ? c : '?');
  return "'" + shown + (key.size() > 40 ? "...'" : "'");
}

}  // namespace

// An empty optional means the whole text was refused; a map, possibly empty, means it was accepted
// and bad entries were skipped. For {"a":"1","b":2} the result holds only a, and problems gains a
// line about b.
std::optional<std::map<std::string, std::string>> LocalRemoteConfigService::ParseConfig(
    std::string_view text, const RemoteConfigLimits& limits, std::vector<std::string>& problems) {
  const std::string file = std::string("remote config: ") + kFileName;
  if (text.size() > limits.maxFileBytes) {
    problems.push_back(file + " is larger than " + std::to_string(limits.maxFileBytes) +
                       " bytes; the current values stay");
    return std::nullopt;
  }
  // No exceptions: a parse error gives a discarded value. ordered_json keeps the file's order,
  // so "the first maxEntries" means the same on every machine.
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    problems.push_back(file + " is not valid JSON; the current values stay");
    return std::nullopt;
  }
  if (!json.is_object()) {
    problems.push_back(file + " is not a JSON object of key and string; the current values stay");
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  size_t seen = 0;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    // Refused entries count too, which also bounds the number of problem lines: with a limit of 2,
    // the third entry adds one last line and ends the loop.
    if (++seen > limits.maxEntries) {
      problems.push_back(file + " has more than " + std::to_string(limits.maxEntries) +
                         " entries; the rest are ignored");
      break;
    }
    std::string where = file + ": entry " + Shown(key);
    // The empty test is needed because all_of is true for an empty key.
    if (key.empty() || key.size() > limits.maxKeyBytes ||
        !std::all_of(key.begin(), key.end(), IsKeyChar)) {
      problems.push_back(where + " has a key that is empty, too long or not plain; ignored");
      continue;
    }
    if (!it.value().is_string()) {
      problems.push_back(where + " is not a string; ignored");
      continue;
    }
    // get_ref throws on a type mismatch, so the string check above must come first.
    const std::string& value = it.value().get_ref<const std::string&>();
    if (value.size() > limits.maxValueBytes) {
      problems.push_back(where + " is longer than " + std::to_string(limits.maxValueBytes) +
                         " bytes; ignored");
      continue;
    }
    if (HasControlChar(value)) {
      problems.push_back(where + " holds control characters; ignored");
      continue;
    }
    values[key] = value;
  }
  return values;
}

LocalRemoteConfigService::LocalRemoteConfigService(LocalRemoteConfigSettings settings)
    : settings_(std::move(settings)) {}

// Workers use `this` to store their result, so they are joined before the members go away.
LocalRemoteConfigService::~LocalRemoteConfigService() {
  WaitForCompletions();
}

void LocalRemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
  std::lock_guard lock(valuesMutex_);
  defaults_ = std::move(defaults);
}

// `done` runs after the values are stored and with the mutex released, so it may call Activate or
// GetString itself.
void LocalRemoteConfigService::Fetch(std::function<void(const FetchInfo&)> done) {
  completions_.Run(
      [this, done = std::move(done)] {
        FetchInfo info = FetchFromFile();
        if (done) done(info);
      },
      settings_.waitForCompletion);
}

// The failure paths return before fetched_ is touched, so an earlier successful fetch remains
// available to Activate.
FetchInfo LocalRemoteConfigService::FetchFromFile() {
  const FetchInfo failed{FetchStatus::kFailure, FetchFailureReason::kError, {}};
  auto log = [this](const std::string& text) {
    if (settings_.onLog) settings_.onLog(text);
  };
  auto error = [this](const std::string& text) {
    if (settings_.onError) settings_.onError(text);
  };
  if (settings_.dataDir.empty()) {
    log("remote config: no data directory, nothing to fetch; the current values stay");
    return failed;
  }
  const std::string path = engine::JoinPath(settings_.dataDir, kFileName);
  // A file over the cap is refused before it is read.
  engine::FileReadResult file = engine::ReadWholeFile(path, settings_.limits.maxFileBytes);
  // A missing file is an ordinary state and goes to the log; one that exists but cannot be read
  // goes to the error handler.
  if (file.status == engine::FileReadResult::Status::kMissing) {
    log(std::string("remote config: no ") + kFileName + " in the data directory; the current " +
        "values stay");
    return failed;
  }
  if (file.status == engine::FileReadResult::Status::kUnreadable) {
    error(std::string("remote config: cannot read ") + kFileName + " (" + file.error +
          "); the current values stay");
    return failed;
  }
  const std::string& text = file.contents;

  std::vector<std::string> problems;
  std::optional<std::map<std::string, std::string>> values =
      ParseConfig(text, settings_.limits, problems);
  // Reported even when the fetch succeeds, since single entries may have been skipped.
  for (const std::string& problem : problems) error(problem);
  if (!values) return failed;
  {
    // Locked only for the exchange, so readers do not wait for the disk or the parser.
    std::lock_guard lock(valuesMutex_);
    // Replaces the earlier set rather than merging: a key dropped from the file falls back to its
    // default after the next Activate.
    fetched_ = std::move(*values);
    hasFetched_ = true;
  }
  return FetchInfo{FetchStatus::kSuccess, FetchFailureReason::kNone, {}};
}

void LocalRemoteConfigService::Activate() {
  std::lock_guard lock(valuesMutex_);
  // Without a successful fetch the active set stays as it is; the flag tells that case from a
  // fetched file with no entries.
  if (!hasFetched_) return;
  active_ = fetched_;
}

// An active value wins even when it is an empty string; a key found in neither map also gives an
// empty string. The result is a copy, so a later Activate does not change it.
std::string LocalRemoteConfigService::GetString(const std::string& key) const {
  std::lock_guard lock(valuesMutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

void LocalRemoteConfigService::WaitForCompletions() {
  completions_.WaitForAll();
}

}  // namespace sdk

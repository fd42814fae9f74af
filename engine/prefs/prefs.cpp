/*
 * Keeps a map of typed values in step with a JSON file: loading parses the file into the map,
 * saving dumps the map back. Two paths steer it: readPath_ is where loading looks, path_ is where
 * saving writes, and an empty path_ turns a save into a successful no-op. Damaged contents are put
 * aside before anything may replace them, and when that fails protectFile_ blocks saving for the
 * rest of the object's life. Later changes pass through Set and DeleteKey, which mark the map
 * dirty and emit an event; the destructor saves whatever is still dirty.
 */
#include "engine/prefs/prefs.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/file_io.h"

namespace engine {

namespace {

// A store is a handful of keys; anything this large is not one of ours.
constexpr size_t kMaxStoreBytes = size_t{8} << 20;

// Sorted keys, so that the file is stable from save to save.
using StoreJson = nlohmann::json;

// nlohmann's messages start with a tag such as "[json.exception.parse_error.101] "; the rest
// (with the line and column of the fault) is what a reader needs.
std::string ParseErrorText(std::string_view what) {
  // A message without the tag, or without "] " after it, comes back whole.
  if (what.starts_with("[")) {
    size_t end = what.find("] ");
    if (end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return std::string(what);
}

// Accepts a number only when it fills the whole text: "-12" and "+7" parse, while "", "+", " 3"
// and "1.5" give nullopt.
std::optional<int> ParseWholeInt(std::string_view text) {
  size_t digits = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
  if (text.size() == digits) return std::nullopt;
  // Checking every character also refuses "+-5", which would otherwise lose its '+' below and be
  // read as -5.
  for (size_t i = digits; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  // from_chars takes a '-' but not a '+'.
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // All digits can still be too large: with a 32-bit int, "2147483648" ends here with an
  // out-of-range error.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A value as a problem line shows it: short, and without control characters.
std::string Shown(const StoreJson& v) {
  // Anything but a number is named by its type alone, so a big nested object cannot flood the
  // line.
  if (!v.is_number()) return std::string("a JSON ") + v.type_name();
  std::string text = v.dump();
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

std::string ShownKey(std::string_view key) {
  return "'" + PrintableText(key.substr(0, 200)) + (key.size() > 200 ? "...'" : "'");
}

// Parses a store. Returns false with `reason` set when the text is not one at all; otherwise
// fills `out` with every usable entry and `bad` with one line per entry that is not.
bool ParseStore(const std::string& text, std::map<std::string, std::variant<int, std::string>>& out,
                std::vector<std::string>& bad, std::string& reason) {
  StoreJson doc;
  try {
    doc = StoreJson::parse(text);
  } catch (const StoreJson::parse_error& e) {
    reason = ParseErrorText(e.what());
    return false;
  }
  if (!doc.is_object()) {
    reason = std::string("not a JSON object but ") + doc.type_name();
    return false;
  }
  // Filled apart and moved into `out` at the end, which replaces what `out` held rather than
  // merging with it.
  std::map<std::string, std::variant<int, std::string>> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const StoreJson& v = it.value();
    if (v.is_string()) {
      values.emplace(it.key(), v.get<std::string>());
      continue;
    }
    // Unsigned values are compared as uint64_t first, because 18446744073709551615 read as int64_t
    // would turn into -1 and seem to fit. Floats are neither kind, so even 1.0 is refused.
    bool fits = v.is_number_unsigned()
                    ? v.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                    : v.is_number_integer() &&
                          v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                          v.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
      bad.push_back("the value of " + ShownKey(it.key()) + " is " + Shown(v) +
                    ", neither a string nor an integer within int");
      continue;
    }
    values.emplace(it.key(), static_cast<int>(v.get<int64_t>()));
  }
  out = std::move(values);
  return true;
}

}  // namespace

// Both paths must be settled before Load runs. With no data folder both stay empty, and Load
// returns at once with an empty map.
Prefs::Prefs(Engine& engine) : engine_(engine) {
  if (!engine_.settings().dataDir.empty()) {
    readPath_ = JoinPath(engine_.settings().dataDir, kFileName);
    // Another game owns the folder: read its store for the player's settings, write nothing.
    if (!engine_.dataDirReadOnly()) path_ = readPath_;
  }
  Load();
}

Prefs::~Prefs() {
  SaveIfChanged();
}

// A missing file is an ordinary first start and is not reported. A file that parses fills values_,
// with its bad entries passed on to KeepGoodEntries; one that cannot be read or parsed leaves the
// map empty.
void Prefs::Load() {
  if (readPath_.empty()) return;
  const bool owner = !path_.empty();
  // Skipped when the folder is read-only for this process, since nothing in it may then be
  // changed.
  if (owner) RemoveStaleTemporaries(path_);
  FileReadResult file = ReadWholeFile(readPath_, kMaxStoreBytes);
  if (file.status == FileReadResult::Status::kMissing) return;
  // Holds the read error at first; ParseStore overwrites it when the file was read but is not a
  // store.
  std::string reason = file.error;
  const char* what = "unreadable";
  if (file.status == FileReadResult::Status::kOk) {
    std::vector<std::string> bad;
    if (ParseStore(file.contents, values_, bad, reason)) {
      if (!bad.empty()) KeepGoodEntries(file.contents, bad);
      return;
    }
    what = "corrupt";
  }
  values_.clear();
  if (!owner) {
    engine_.ReportError(PrintableText("preference store " + readPath_ + " is " + what + " (" +
                                      reason + "); starting on defaults"));
    return;
  }
  std::string error;
  std::optional<std::string> aside = SetFileAside(path_, "corrupt", kMaxSetAsideCopies, &error);
  if (aside) {
    engine_.ReportError(PrintableText("preference store " + path_ + " is " + what + " (" + reason +
                                      "); kept as " + *aside + ", starting on defaults"));
    return;
  }
  // The damaged file still sits at path_, so Save has to refuse from now on.
  protectFile_ = true;
  engine_.ReportError(PrintableText("preference store " + path_ + " is " + what + " (" + reason +
                                    ") and could not be set aside (" + error +
                                    "); starting on defaults and never overwriting it"));
}

// Runs after ParseStore has put the good entries in values_, so only reporting, copying and saving
// are left to do.
void Prefs::KeepGoodEntries(const std::string& original, const std::vector<std::string>& bad) {
  ProblemReport report(std::string(kFileName),
                       [this](const std::string& line) { engine_.ReportError(line); });
  for (const std::string& problem : bad) {
    report.Add(PrintableText("preference store " + readPath_ + ": " + problem + "; dropped"));
  }
  report.Finish();
  if (path_.empty()) return;  // another game's store: left as it is
  // The whole original goes aside before the cleaned store replaces it, so nothing the player
  // had is ever lost, even an entry this version cannot read.
  std::string error;
  // This writes a copy from the text already in memory, so the store at path_ stays in place until
  // Save replaces it.
  std::optional<std::string> aside =
      WriteCopyAside(path_, original, "corrupt", kMaxSetAsideCopies, &error);
  if (!aside) {
    protectFile_ = true;
    engine_.ReportError(PrintableText("preference store " + path_ +
                                      ": the original could not be copied aside (" + error +
                                      "); keeping its good entries and never overwriting it"));
    return;
  }
  engine_.Log(PrintableText("preference store " + path_ + ": kept " +
                            std::to_string(values_.size()) + " good entries, dropped " +
                            std::to_string(bad.size()) + "; the original is kept as " + *aside));
  // Set before saving so that a failed Save leaves it set and the destructor tries again.
  dirty_ = true;
  Save();
}

void Prefs::ReportWrongType(const std::string& key, const char* held, const char* wanted) const {
  // insert yields false for a key already in the set, so a value read every frame is reported
  // once. Setting the key again does not clear the mark.
  if (!wrongTypeReported_.insert(key).second) return;
  engine_.ReportError("preference " + ShownKey(key) + " holds " + held + " where the game reads " +
                      wanted + "; using the default");
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  if (!value) ReportWrongType(key, "a string", "an integer");
  return value ? *value : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  if (!value) ReportWrongType(key, "an integer", "a string");
  return value ? *value : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  Set(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}

// Storing the value a key already holds still marks the store dirty and emits an event.
void Prefs::Set(const std::string& key, Value value) {
  Json event = {{"key", key}};
  // The event takes its copy before the value is moved into the map; afterwards a string here
  // could be empty.
  std::visit([&event](const auto& v) { event["value"] = v; }, value);
  values_[key] = std::move(value);
  dirty_ = true;
  engine_.events().Emit("pref", event);
}

bool Prefs::HasKey(const std::string& key) const {
  return values_.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
  // An absent key causes neither an event nor a later save.
  if (values_.erase(key) == 0) return;
  dirty_ = true;
  engine_.events().Emit("pref", {{"key", key}, {"value", nullptr}});
}

void Prefs::DeleteAll() {
  // Works from a copy of the keys, because DeleteKey erases from values_ and would invalidate an
  // iterator over it. Each key gets its own event.
  auto keys = Keys();
  for (const std::string& key : keys) DeleteKey(key);
}

std::vector<std::string> Prefs::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

bool Prefs::Save() {
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  // dirty_ is left as it is, so a pending change makes the destructor try, and report, once more.
  if (protectFile_) {
    engine_.ReportError("not saving preferences: " + path_ +
                        " holds a damaged store that could not be set aside");
    return false;
  }
  // Starting from an object makes an empty store "{}"; a default value would be written as null,
  // which ParseStore rejects on the next load.
  StoreJson doc = StoreJson::object();
  for (const auto& entry : values_) {
    const std::string& key = entry.first;
    std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
  }
  // Strings that are not UTF-8 are written with replacement characters rather than failing.
  std::string text = doc.dump(2, ' ', false, StoreJson::error_handler_t::replace) + "\n";
  std::string error;
  // On failure dirty_ keeps its value, so unsaved changes are still pending.
  if (!WriteFileDurably(path_, text, &error)) {
    engine_.ReportError("cannot save preferences: " + error);
    return false;
  }
  dirty_ = false;
  engine_.events().Emit("save", {{"file", kFileName}});
  return true;
}

bool Prefs::ApplyOverride(const std::string& keyEqualsValue) {
  size_t eq = keyEqualsValue.find('=');
  // The first '=' splits the text, so "a=b=c" stores "b=c" under "a".
  if (eq == std::string::npos || eq == 0) return false;
  std::string key = keyEqualsValue.substr(0, eq);
  std::string value = keyEqualsValue.substr(eq + 1);
  // "n=07" stores the integer 7, while "n=1.5" and a number beyond int are stored as strings.
  if (std::optional<int> number = ParseWholeInt(value)) {
    SetInt(key, *number);
  } else {
    SetString(key, value);
  }
  return true;
}

}  // namespace engine

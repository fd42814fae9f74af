// The player's preferences: a persistent store of integer and string values by key, kept as one
// JSON object in "<data dir>/prefs.json" (or only in memory when the engine has no data dir).
//
// Loaded when the engine starts; Set changes memory only, Save (or the engine's shutdown, when
// something changed) writes the file. A save replaces the file in one step, so a crash or kill
// at any moment leaves either the old or the new store. A store that cannot be read or parsed is
// set aside as "prefs.json.corrupt-N" (never replacing an earlier one), reported, and the game
// starts on defaults; if it cannot be set aside it is never overwritten. A store whose only
// faults are some entries (a float, a bool, null, an integer beyond int) keeps every good entry:
// each bad one is an `error` event (the first few, then a count), the original is copied to
// "prefs.json.corrupt-N" and the cleaned store is saved. A key read with the other type than the
// one it holds is reported once and reads as the default.
//
// When another running game holds the data folder (Engine::dataDirReadOnly), the store is read
// but never written, set aside or cleaned: it lives in memory only.
//
// Events: `pref` {key, value} for every write (value null for a deleted key), `save` {file} when
// the file was written, `error` for anything that failed.
#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Engine;

class Prefs {
 public:
  /// Name of the store inside the data dir.
  static constexpr const char* kFileName = "prefs.json";
  /// Most set-aside copies of a damaged store that are kept; past that the damaged store stays
  /// in place and nothing overwrites it.
  static constexpr int kMaxSetAsideCopies = 100;

  /// Loads the store of `engine.settings().dataDir`; `engine` must outlive the store.
  explicit Prefs(Engine& engine);
  /// Saves when something changed since the last save.
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /// The integer stored under `key`, or `defaultValue` when there is none or it is a string
  /// (reported once per key: the game and its store disagree).
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// The string stored under `key`, or `defaultValue` when there is none or it is an integer
  /// (reported once per key).
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// Stores `value` under `key` (replacing a value of either type) in memory; Save persists it.
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  /// True when `key` holds a value of either type.
  bool HasKey(const std::string& key) const;
  /// Removes `key` (nothing happens when it is absent).
  void DeleteKey(const std::string& key);
  /// Removes every key.
  void DeleteAll();
  /// Every key, in sorted order.
  std::vector<std::string> Keys() const;

  /// Writes the store to disk now. True when it was written, or when the store lives in memory
  /// only; false (with an `error` event) when writing failed or a damaged store that could not
  /// be set aside is in the way.
  bool Save();
  /// Save when something changed since the last save (what the destructor does).
  void SaveIfChanged() {
    if (dirty_) Save();
  }

  /// Applies a command-line "KEY=VALUE" before start: an integer when VALUE is one in full
  /// (optional sign, decimal digits, within int), else the string VALUE (which may be empty).
  /// Returns false, changing nothing, when there is no '=' or KEY is empty.
  bool ApplyOverride(const std::string& keyEqualsValue);

  /// Full path of the store, or "" when it lives in memory only (also when another game holds
  /// the data folder).
  const std::string& filePath() const { return path_; }

 private:
  using Value = std::variant<int, std::string>;

  void Load();
  void KeepGoodEntries(const std::string& original, const std::vector<std::string>& bad);
  void ReportWrongType(const std::string& key, const char* held, const char* wanted) const;
  void Set(const std::string& key, Value value);

  Engine& engine_;
  /// Where the store is written; empty when it lives in memory only.
  std::string path_;
  /// Where it is read from: path_, or another game's store.
  std::string readPath_;
  mutable std::set<std::string> wrongTypeReported_;
  std::map<std::string, Value> values_;
  /// Something changed since the store was loaded or saved.
  bool dirty_ = false;
  /// The file on disk is a damaged store that could not be set aside: Save must not replace it.
  bool protectFile_ = false;
};

}  // namespace engine

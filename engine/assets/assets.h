// The asset tree (art/, text/, scenes/) and the JSON files of the data dir. Every name that comes
// in is checked first, so that no name can reach a file outside the tree it belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event_log.h"

namespace engine {

class Engine;

class Assets {
 public:
  /// Finds the asset root: the engine's assetDir setting when set, else the first folder that
  /// exists of the installed layout's data folder (RECESS_INSTALLED_ASSET_DIR, relative to the
  /// executable), the build's RECESS_ASSET_DIR (the source tree's assets; a package build leaves
  /// it out) and "assets/" beside the executable.
  /// `engine` must outlive the assets.
  explicit Assets(Engine& engine);

  /// The asset root, without a trailing '/'.
  const std::string& root() const { return root_; }

  /// True for a name made of '/'-separated parts of letters, digits, '_', '-' and '.', with no
  /// empty, "." or ".." part (so it stays inside whatever tree it is looked up in).
  static bool IsValidName(std::string_view name);

  /// Full path of the asset `relative` ("art/cap.svg"), or "" with an `error` event when the name
  /// is refused. The file need not exist.
  std::string Path(const std::string& relative) const;

  /// The text asset `name` from text/, trying "<name>.csv", ".txt", ".json" in that order, with
  /// a UTF-8 byte-order mark removed. A refused name, a missing or an unreadable asset is an
  /// `error` event and nullopt.
  std::optional<std::string> LoadText(const std::string& name) const;

  /// The tunables of scene `scene`: scenes/<scene>.json as a JSON object. No file is nullopt
  /// without a word (the scene keeps its defaults); a file that cannot be read, is not JSON or
  /// is not an object is an `error` event naming the file (and the parse position) and nullopt.
  std::optional<Json> LoadSceneTunables(const std::string& scene) const;

  /// The JSON file `fileName` of the engine's data dir (any JSON value; the caller checks its
  /// shape). A missing file (or no data dir) is nullopt, with an `error` event only when
  /// `reportMissing`; a refused name, an unreadable or malformed file is always an `error`
  /// event and nullopt.
  std::optional<Json> ReadDataJson(const std::string& fileName, bool reportMissing) const;

 private:
  bool CheckName(const std::string& name, const char* what) const;
  std::optional<Json> ReadJsonFile(const std::string& path, bool reportMissing) const;

  Engine& engine_;
  std::string root_;
};

}  // namespace engine

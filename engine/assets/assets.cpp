/*
 * Locates the asset folder and reads text and JSON files from it and from the data folder. Each
 * public lookup passes its name through CheckName before joining it to a folder, so a refused name
 * never touches the disk. Both JSON loaders share ReadJsonFile, which turns missing, unreadable
 * and malformed files into nullopt. Problems are reported through the engine instead of being
 * thrown to the caller, and the caller decides whether a missing data file counts as one.
 */
#include "engine/assets/assets.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/file_io.h"

namespace engine {

namespace {

// Longest asset or data file name accepted; real ones are a few dozen characters.
constexpr size_t kMaxNameLength = 1024;

// nlohmann's messages start with a tag such as "[json.exception.parse_error.101] "; the rest
// (with the line and column of the fault) is what a reader needs.
std::string ParseErrorText(std::string_view what) {
  if (what.starts_with("[")) {
    size_t end = what.find("] ");
    if (end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return std::string(what);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  // The error_code overload makes a failed lookup count as "not a folder" instead of throwing.
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string ExecutableFolder() {
  std::array<char, 4096> buffer{};
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  // readlink returns a length and writes no terminator, so the string is built from n.
  if (n <= 0) return ".";
  std::string exe(buffer.data(), static_cast<size_t>(n));
  size_t slash = exe.find_last_of('/');
  // "/opt/game/run" gives "/opt/game"; a binary directly under the root gives "/", where the plain
  // substr would give an empty string.
  return slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string FindRoot(const std::string& configured) {
  // A configured folder wins without a check that it exists.
  if (!configured.empty()) return WithoutTrailingSlash(configured);
#ifdef RECESS_INSTALLED_ASSET_DIR
  // An installed game keeps its assets under the data prefix, found from where the binary is.
  if (std::string installed = JoinPath(ExecutableFolder(), RECESS_INSTALLED_ASSET_DIR);
      IsFolder(installed)) {
    return installed;
  }
#endif
  std::string besideExecutable = JoinPath(ExecutableFolder(), "assets");
#ifdef RECESS_ASSET_DIR
  std::string built = WithoutTrailingSlash(RECESS_ASSET_DIR);
  // When neither folder exists the build's folder is still returned, so later messages about
  // missing assets name a path there.
  if (IsFolder(built) || !IsFolder(besideExecutable)) return built;
#endif
  return besideExecutable;
}

}  // namespace

// The root is worked out once, so later changes to assetDir have no effect here; dataDir, by
// contrast, is read on each call.
Assets::Assets(Engine& engine) : engine_(engine), root_(FindRoot(engine.settings().assetDir)) {}

bool Assets::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  // Checks one part per pass: "art/cap.svg" tests "art", then "cap.svg". A leading, doubled or
  // trailing '/' produces an empty part and is refused.
  for (;;) {
    size_t slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '-' || c == '.';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) return true;
    name.remove_prefix(slash + 1);
  }
}

bool Assets::CheckName(const std::string& name, const char* what) const {
  if (IsValidName(name)) return true;
  // A refused name can hold arbitrary bytes, so it goes through PrintableText before it reaches
  // the message.
  engine_.ReportError(std::string("refused ") + what + " name '" + PrintableText(name) + "'");
  return false;
}

std::string Assets::Path(const std::string& relative) const {
  if (!CheckName(relative, "asset")) return "";
  return JoinPath(root_, relative);
}

std::optional<std::string> Assets::LoadText(const std::string& name) const {
  if (!CheckName(name, "text asset")) return std::nullopt;
  const std::string base = JoinPath(JoinPath(root_, "text"), name);
  for (const char* extension : {".csv", ".txt", ".json"}) {
    std::string path = base + extension;
    FileReadResult file = ReadWholeFile(path);
    // Only a missing file moves on to the next extension. An unreadable .csv ends the search, so a
    // .txt of the same name cannot quietly take its place.
    if (file.status == FileReadResult::Status::kMissing) continue;
    if (file.status == FileReadResult::Status::kUnreadable) {
      engine_.ReportError("cannot read text asset " + path + ": " + file.error);
      return std::nullopt;
    }
    std::string text = std::move(file.contents);
    // Spreadsheet exports often start with a byte-order mark; it is not part of the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
  }
  engine_.ReportError("missing text asset '" + name + "' (no " + base + ".csv, .txt or .json)");
  return std::nullopt;
}

std::optional<Json> Assets::LoadSceneTunables(const std::string& scene) const {
  if (!CheckName(scene, "scene")) return std::nullopt;
  const std::string path = JoinPath(JoinPath(root_, "scenes"), scene + ".json");
  std::optional<Json> doc = ReadJsonFile(path, false);
  if (!doc) return std::nullopt;
  // Text such as [1, 2] parses without error, so the shape needs its own test.
  if (!doc->is_object()) {
    engine_.ReportError("scene tunables " + path + " hold " + doc->type_name() +
                        ", not a JSON object; keeping the defaults");
    return std::nullopt;
  }
  return doc;
}

std::optional<Json> Assets::ReadDataJson(const std::string& fileName, bool reportMissing) const {
  if (!CheckName(fileName, "data file")) return std::nullopt;
  const std::string& dataDir = engine_.settings().dataDir;
  // Tested after the name, so a bad name is reported even when no data folder is set.
  if (dataDir.empty()) {
    if (reportMissing) engine_.ReportError("no data folder to read " + fileName + " from");
    return std::nullopt;
  }
  return ReadJsonFile(JoinPath(dataDir, fileName), reportMissing);
}

std::optional<Json> Assets::ReadJsonFile(const std::string& path, bool reportMissing) const {
  FileReadResult file = ReadWholeFile(path);
  if (file.status == FileReadResult::Status::kMissing) {
    if (reportMissing) engine_.ReportError("missing file " + path);
    return std::nullopt;
  }
  if (file.status == FileReadResult::Status::kUnreadable) {
    engine_.ReportError("cannot read " + path + ": " + file.error);
    return std::nullopt;
  }
  try {
    return Json::parse(file.contents);
  } catch (const Json::parse_error& e) {
    engine_.ReportError(
        PrintableText("malformed JSON in " + path + ": " + ParseErrorText(e.what())));
    return std::nullopt;
  }
}

}  // namespace engine

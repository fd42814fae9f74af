/*
 * Remembers which font files a run settled on, plus the size metrics and text widths measured with
 * them, in one process-wide state backed by a tab-separated text file. The file is read lazily, by
 * the first Choice or Begin after a folder is set; the other lookups only consult memory. It
 * counts only if its checksum, its lines and its stamp all pass. New measurements gather in memory
 * and reach the disk when Flush rewrites the whole file. One request is held at a time, so
 * beginning another discards the answers of the former.
 */
#include "engine/render/text_metrics_cache.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/platform/file_io.h"
#include "engine/platform/file_stamp.h"

namespace engine {

namespace {

// First line of the file and its format mark. A change to the line layout needs a change here too,
// so that files in the former layout are refused before Parse sees them.
constexpr std::string_view kMagic = "recess text metrics 1\n";
constexpr uintmax_t kMaxBytes = 8u << 20;
constexpr size_t kMaxWidths = 1 << 16;
constexpr const char* kFileName = "/text-metrics.bin";

uint64_t Fnv1a(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  // Taking bytes as unsigned char keeps the hash the same where plain char is signed: the byte
  // 0xC3 enters as 195, not as a negative number widened to 64 bits.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// What fontconfig's answer rests on: its configuration and its caches (a font installed by a
// package runs fc-cache, which rewrites them), the user's font folders, and the variables that
// point it elsewhere.
std::vector<std::string> FontconfigFiles() {
  // An unset variable and an empty one both come back as "", so either leads to the default under
  // HOME.
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  const std::string home = env("HOME");
  const std::string config =
      env("XDG_CONFIG_HOME").empty() ? home + "/.config" : env("XDG_CONFIG_HOME");
  const std::string cache =
      env("XDG_CACHE_HOME").empty() ? home + "/.cache" : env("XDG_CACHE_HOME");
  const std::string data =
      env("XDG_DATA_HOME").empty() ? home + "/.local/share" : env("XDG_DATA_HOME");
  return {"FONTCONFIG_FILE=",
          "FONTCONFIG_PATH=",
          "FONTCONFIG_SYSROOT=",
          "/etc/fonts/fonts.conf",
          "/etc/fonts/conf.d",
          "/var/cache/fontconfig",
          config + "/fontconfig",
          config + "/fontconfig/fonts.conf",
          config + "/fontconfig/conf.d",
          cache + "/fontconfig",
          data + "/fonts",
          home + "/.fonts",
          home + "/.fonts.conf"};
}

using WidthKey = std::tuple<bool, int, std::string>;

// The methods here take no lock themselves. The public functions hold the mutex while calling
// them, and as it is not recursive, nothing here may call back into those functions.
struct State {
  std::mutex mutex;
  std::string folder;
  bool read = false;
  bool dirty = false;
  std::string note;
  // What the file holds (or this run learnt), for one request.
  std::string request;
  // The gate for everything else: while it is empty, lookups miss, additions are ignored and Write
  // does nothing.
  std::optional<FontChoice> choice;
  std::string stamp;  // of the fonts, the libraries and fontconfig's files
  std::map<std::pair<bool, int>, FontSizeMetrics> metrics;
  std::map<WidthKey, int, std::less<>> widths;

  std::string path() const { return folder + kFileName; }

  // Leaves `note` alone, because a failed read sets the note just before clearing.
  void Clear() {
    request.clear();
    choice.reset();
    stamp.clear();
    metrics.clear();
    widths.clear();
  }

  void ReadOnce() {
    if (read || folder.empty()) return;
    // Set before the first attempt, so a missing or bad file is not tried again on every call.
    read = true;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path(), ec);
    if (ec || status.type() == fs::file_type::not_found) return;
    auto bad = [this](const std::string& why) {
      note = "text metrics cache " + path() + ": " + why + "; measuring again";
      Clear();
    };
    // Checked before opening, since opening something like a named pipe could block.
    if (status.type() != fs::file_type::regular) return bad("not a plain file");
    const uintmax_t size = fs::file_size(path(), ec);
    if (ec) return bad("cannot be read");
    // The size is checked before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxBytes) return bad("oversized (" + std::to_string(size) + " bytes)");
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream in(path(), std::ios::binary);
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size)))
      return bad("cannot be read");
    if (!bytes.starts_with(kMagic)) return bad("not a text metrics file");
    // The last line is "sum\t<hash of everything before it>".
    const size_t sumAt = bytes.rfind("sum\t");
    // Searching from the end finds the real sum line even if a measured text contains "sum" and a
    // tab.
    if (sumAt == std::string::npos || bytes.back() != '\n') return bad("corrupt (truncated)");
    const std::string_view body(bytes.data(), sumAt);
    // Compares the digits together with the final line break, so anything extra after the number
    // fails as well.
    if (std::to_string(Fnv1a(body)) + "\n" != std::string_view(bytes).substr(sumAt + 4))
      return bad("corrupt (checksum)");
    if (!Parse(body.substr(kMagic.size()))) return bad("corrupt (its lines do not parse)");
    // Made with other fonts, libraries or configuration: start again, quietly.
    if (!StampStillHolds(stamp)) Clear();
  }

  // Accepts a field only if all of it is a number that fits: "12" passes, while "", "12x" and an
  // overflowing value fail.
  static bool Int(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
  }

  // Fills the members as it goes and sets `choice` last, so a false return can leave partial data,
  // which the caller clears. It appends to `stamp`, which must therefore start empty.
  bool Parse(std::string_view body) {
    FontChoice c;
    while (!body.empty()) {
      const size_t end = body.find('\n');
      if (end == std::string_view::npos) return false;
      std::string_view line = body.substr(0, end);
      body.remove_prefix(end + 1);
      const size_t tab = line.find('\t');
      if (tab == std::string_view::npos) return false;
      const std::string_view kind = line.substr(0, tab);
      std::string_view rest = line.substr(tab + 1);
      // Cuts the next tab-separated field off `rest`. Once the line is used up it yields "", which
      // Int refuses, so a line with too few numbers fails.
      auto field = [&rest]() {
        const size_t t = rest.find('\t');
        std::string_view f = rest.substr(0, t);
        rest = t == std::string_view::npos ? std::string_view() : rest.substr(t + 1);
        return f;
      };
      if (kind == "request") {
        request = std::string(rest);
      } else if (kind == "regular") {
        c.regular = std::string(rest);
      } else if (kind == "bold") {
        c.bold = std::string(rest);
      } else if (kind == "file") {
        stamp += std::string(rest) + "\n";
      } else if (kind == "M" || kind == "W") {
        int bold = 0, px = 0, a = 0, b = 0, opened = 0;
        if (!Int(field(), bold) || !Int(field(), px) || !Int(field(), a)) return false;
        if (kind == "M") {
          if (!Int(field(), b) || !Int(field(), opened)) return false;
          metrics[{bold != 0, px}] = {opened != 0, a, b};
        } else if (widths.size() < kMaxWidths) {
          // The text is whatever follows the third number, so it may contain tabs: "W", 0, 18, 42,
          // "Hello" means regular face, 18 pixels, width 42. Widths beyond the cap are skipped
          // without failing the file.
          widths[{bold != 0, px, std::string(rest)}] = a;
        }
      } else {
        return false;
      }
    }
    if (c.regular.empty() || stamp.empty()) return false;
    choice = std::move(c);
    return true;
  }

  void Write() const {
    if (folder.empty() || !choice) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return;
    std::string body(kMagic);
    body += "request\t" + request + "\n";
    body += "regular\t" + choice->regular + "\n";
    body += "bold\t" + choice->bold + "\n";
    // Each stamp line, its line break included, becomes one "file" line. The loop relies on every
    // stamp line ending in a break: for "a\nb\n" it starts at 0, then 2, and stops at 4.
    for (size_t at = 0; at < stamp.size();) {
      const size_t end = stamp.find('\n', at);
      body += "file\t" + stamp.substr(at, end + 1 - at);
      at = end + 1;
    }
    for (const auto& [key, m] : metrics) {
      body += "M\t" + std::to_string(key.first) + "\t" + std::to_string(key.second) + "\t" +
              std::to_string(m.height) + "\t" + std::to_string(m.lineSkip) + "\t" +
              std::to_string(m.opened) + "\n";
    }
    for (const auto& [key, w] : widths) {
      body += "W\t" + std::to_string(std::get<0>(key)) + "\t" + std::to_string(std::get<1>(key)) +
              "\t" + std::to_string(w) + "\t" + std::get<2>(key) + "\n";
    }
    // The hash is computed before the append, so it covers exactly the bytes ahead of "sum".
    body += "sum\t" + std::to_string(Fnv1a(body)) + "\n";
    // ReadOnce would refuse a larger file, so the earlier one is left in place.
    if (body.size() > kMaxBytes) return;
    WriteCacheFile(path(), body);
  }
};

State& Get() {
  static State state;
  return state;
}

// A line of text the file can hold: no line breaks (layout measures single lines).
bool Storable(std::string_view text) {
  // A line break would split the W line in two, and Parse rejects the whole file over one
  // unreadable line.
  return text.find('\n') == std::string_view::npos;
}

}  // namespace

void TextMetricsCache::SetFolder(std::string folder) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.folder = std::move(folder);
  s.read = false;
  s.dirty = false;
  s.Clear();
}

std::optional<FontChoice> TextMetricsCache::Choice(std::string_view request) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.ReadOnce();
  if (!s.choice || s.request != request) return std::nullopt;
  return s.choice;
}

std::optional<FontSizeMetrics> TextMetricsCache::Metrics(std::string_view request, bool bold,
                                                         int pixelSize) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  // No read happens here: without an earlier Choice or Begin for this request the answer is a
  // miss.
  if (!s.choice || s.request != request) return std::nullopt;
  auto it = s.metrics.find({bold, pixelSize});
  if (it == s.metrics.end()) return std::nullopt;
  return it->second;
}

std::optional<int> TextMetricsCache::Width(std::string_view request, bool bold, int pixelSize,
                                           std::string_view text) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (!s.choice || s.request != request) return std::nullopt;
  auto it = s.widths.find(std::make_tuple(bold, pixelSize, std::string(text)));
  if (it == s.widths.end()) return std::nullopt;
  return it->second;
}

void TextMetricsCache::Begin(std::string_view request, const FontChoice& choice) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (s.folder.empty()) return;
  s.ReadOnce();
  // Same request and faces: the loaded measurements stay, and the stamp is not taken again.
  if (s.choice && s.request == request && s.choice->regular == choice.regular &&
      s.choice->bold == choice.bold) {
    return;  // the file's answers are for these very fonts
  }
  s.Clear();
  s.request = std::string(request);
  s.choice = choice;
  std::vector<std::string> files =
      LoadedLibraryFiles({"libSDL2_ttf", "libfreetype", "libharfbuzz"});
  // Two library files are enough, one of the three may be absent. With fewer, the choice is
  // dropped, so later additions are ignored and nothing is written.
  if (files.size() < 2) {  // nothing to check later answers against
    s.choice.reset();
    return;
  }
  files.push_back(choice.regular);
  if (!choice.bold.empty()) files.push_back(choice.bold);
  for (std::string& f : FontconfigFiles()) files.push_back(std::move(f));
  s.stamp = StampFiles(files);
  // Makes the next Flush write the file even if no measurement follows.
  s.dirty = true;
}

void TextMetricsCache::AddMetrics(std::string_view request, bool bold, int pixelSize,
                                  const FontSizeMetrics& metrics) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (!s.choice || s.request != request) return;
  s.metrics[{bold, pixelSize}] = metrics;
  s.dirty = true;
}

void TextMetricsCache::AddWidth(std::string_view request, bool bold, int pixelSize,
                                std::string_view text, int width) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (!s.choice || s.request != request || !Storable(text)) return;
  // At 65536 entries all widths are dropped at once rather than one by one; texts still in use are
  // added again as they are measured.
  if (s.widths.size() >= kMaxWidths) s.widths.clear();
  s.widths[std::make_tuple(bold, pixelSize, std::string(text))] = width;
  s.dirty = true;
}

void TextMetricsCache::Flush() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (!s.dirty) return;
  // Cleared whether or not the write succeeds, so a failed write is not repeated until something
  // new is added.
  s.dirty = false;
  s.Write();
}

std::string TextMetricsCache::TakeNote() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  return std::exchange(s.note, {});
}

// Keeps the folder, so the next Choice or Begin reads the file again; additions not yet flushed
// are lost.
void TextMetricsCache::Forget() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.read = false;
  s.dirty = false;
  s.note.clear();
  s.Clear();
}

}  // namespace engine

/*
 * Measures and breaks text while putting off opening a font for as long as it can. Layout tries
 * pixel sizes through LayoutAt, which gets line metrics from MetricsAt and text widths from Width;
 * both ask TextMetricsCache first and call Get only on a miss. Get loads the faces once through
 * EnsureLoaded and keeps a short list of opened sizes. MetricsAt has to run before Width, because
 * it calls Choose, which sets the `request_` key that Width looks up.
 */
#include "engine/render/fonts.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/engine.h"
#include "engine/platform/lazy_libraries.h"
#include "engine/render/font_lookup.h"
#include "engine/render/text_metrics_cache.h"

namespace engine {

namespace {

// 64 MiB, which also keeps the size within the int that SDL_RWFromConstMem takes in Get.
constexpr std::streamoff kMaxFontBytes = 64 << 20;

// Opens at the end so that tellg gives the size. An empty file or a failed tellg (-1) is refused.
// After a short read `out` is already resized, so callers clear it on failure.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxFontBytes) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.data()), size);
  return static_cast<bool>(in);
}

// Skips UTF-8 continuation bytes (10xxxxxx): from the start of a two-byte letter it returns 2. It
// moves at least one byte even on malformed text, so loops built on it end.
size_t NextCodePoint(std::string_view s, size_t at) {
  ++at;
  while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
  return at;
}

size_t CountCodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = NextCodePoint(s, i)) ++n;
  return n;
}

/// A line's width without a face to measure it: half the size per code point.
int EstimatedWidth(int pixelSize, const std::string& text) {
  // Three code points at 15 pixels give 22.5, rounded up to 23.
  return static_cast<int>(std::ceil(CountCodePoints(text) * pixelSize * 0.5f));
}

}  // namespace

Fonts::Fonts(Engine& engine) : engine_(engine) {}

// Fonts are closed before TTF_Quit, and while the byte buffers they read from still exist.
Fonts::~Fonts() {
  TextMetricsCache::Flush();
  for (Open& o : open_) TTF_CloseFont(o.font);
  open_.clear();
  if (ttfStarted_) TTF_Quit();
}

// Decides once and repeats that result afterwards. A kept choice counts as usable although no font
// data has been loaded yet.
bool Fonts::Choose() {
  if (chosen_) return choiceKept_ || !regularData_.empty();
  chosen_ = true;
  // The tab keeps the two names apart, so "a" with "b" differs from "ab" with nothing.
  request_ = regularFile + '\t' + boldFile;
  if (std::optional<FontChoice> kept = TextMetricsCache::Choice(request_)) {
    regularPath_ = kept->regular;
    boldPath_ = kept->bold;
    syntheticBold_ = boldPath_.empty();
    choiceKept_ = true;
    return true;
  }
  if (!EnsureLoaded()) return false;
  // An empty bold path records that bold is synthesised; the branch above reads it back that way.
  TextMetricsCache::Begin(request_, {regularPath_, syntheticBold_ ? std::string() : boldPath_});
  return true;
}

// Runs once, whether it succeeds or not. Non-empty `regularData_` is the sign of success for later
// calls, which is why the failure path below clears it.
bool Fonts::EnsureLoaded() {
  if (triedLoad_) return !regularData_.empty();
  triedLoad_ = true;
  if (std::string why; !LoadLazyLibrary(LazyLibrary::kSdlTtf, &why)) {
    engine_.ReportError("fonts: SDL_ttf failed to start: " + why);
    return false;
  }
  if (TTF_Init() != 0) {
    engine_.ReportError(std::string("fonts: SDL_ttf failed to start: ") + TTF_GetError());
    return false;
  }
  ttfStarted_ = true;
  // Faces kept by the text metrics cache are the ones fontconfig gave (its stamp says nothing
  // changed since), so a run that opens them needs no fontconfig.
  if (!choiceKept_) regularPath_ = regularFile.empty() ? FindFont(false) : regularFile;
  if (regularPath_.empty() || !ReadFile(regularPath_, regularData_)) {
    engine_.ReportError(
        "fonts: no readable sans-serif font (looked for DejaVu Sans" +
        (regularPath_.empty() ? std::string(")") : ", found " + regularPath_ + ")"));
    regularData_.clear();
    regularPath_.clear();
    return false;
  }
  if (!choiceKept_) boldPath_ = boldFile.empty() ? FindFont(true) : boldFile;
  // A missing bold face is not an error. A bold path equal to the regular one is dropped too,
  // since it would draw bold text in the regular weight.
  if (boldPath_.empty() || boldPath_ == regularPath_ || !ReadFile(boldPath_, boldData_)) {
    boldData_.clear();
    boldPath_.clear();
    syntheticBold_ = true;
  }
  return true;
}

TTF_Font* Fonts::Get(bool bold, int pixelSize) {
  if (!EnsureLoaded()) return nullptr;
  // Clamped before the search, so all oversized requests share one opened font.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if (it->bold != bold || it->pixelSize != pixelSize) continue;
    // Splicing moves the list node without copying it, so `it` stays valid for the return.
    open_.splice(open_.begin(), open_, it);
    return it->font;
  }
  const std::vector<uint8_t>& data = bold && !syntheticBold_ ? boldData_ : regularData_;
  // SDL reads from this memory without copying it, so the data vectors must not change while a
  // font is open. The 1 passed to TTF_OpenFontRW hands over `rw`, which is closed even if opening
  // fails.
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!font) {
    engine_.ReportError(std::string("fonts: cannot open size ") + std::to_string(pixelSize) + ": " +
                        TTF_GetError());
    return nullptr;
  }
  if (bold && syntheticBold_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  open_.push_front({bold, pixelSize, font});
  // The new font is at the front and at least one is kept, so a limit of 0 or less can't close the
  // font about to be returned.
  while (static_cast<int>(open_.size()) > std::max(1, openFontLimit)) {
    TTF_CloseFont(open_.back().font);
    open_.pop_back();
  }
  return font;
}

Fonts::SizeMetrics Fonts::MetricsAt(bool bold, int pixelSize) {
  if (Choose()) {
    if (std::optional<FontSizeMetrics> kept =
            TextMetricsCache::Metrics(request_, bold, pixelSize)) {
      return {kept->opened, kept->height, kept->lineSkip};
    }
  }
  TTF_Font* font = Get(bold, pixelSize);
  // `opened` false tells LayoutAt and Width to estimate instead.
  if (!font) return {false, 0, 0};
  SizeMetrics m{true, TTF_FontHeight(font), TTF_FontLineSkip(font)};
  TextMetricsCache::AddMetrics(request_, bold, pixelSize, {true, m.height, m.lineSkip});
  return m;
}

int Fonts::Width(bool bold, int pixelSize, bool opened, const std::string& text) {
  if (text.empty()) return 0;
  if (!opened) return EstimatedWidth(pixelSize, text);
  if (std::optional<int> kept = TextMetricsCache::Width(request_, bold, pixelSize, text)) {
    return *kept;
  }
  TTF_Font* font = Get(bold, pixelSize);
  // Reached when the metrics were kept but the font can't be opened now. The estimate is not
  // stored, so the cache holds only measured widths.
  if (!font) return EstimatedWidth(pixelSize, text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  TextMetricsCache::AddWidth(request_, bold, pixelSize, text, w);
  return w;
}

TextLayout Fonts::LayoutAt(std::string_view utf8, int pixelSize, const TextLayoutRequest& req) {
  TextLayout out;
  out.pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const SizeMetrics metrics = MetricsAt(req.bold, out.pixelSize);
  const bool opened = metrics.opened;
  // The estimate at 16 pixels is 19.2, rounded up to 20.
  out.lineHeight = opened ? metrics.height : static_cast<int>(std::ceil(out.pixelSize * 1.2f));
  int skip = opened ? metrics.lineSkip : out.lineHeight;
  // At least 1, so a zero or negative spacing can't stack lines on each other or run them upwards.
  out.lineStep = std::max(1, static_cast<int>(std::lround(skip * req.lineSpacing)));
  if (utf8.empty()) {
    out.lineHeight = 0;
    return out;
  }
  bool wrap = req.wrap && req.maxWidth > 0.0f;
  // Half a pixel of tolerance: a box 99.6 wide accepts a line measured at 100.
  float limit = req.maxWidth + 0.5f;
  auto push = [&](std::string line) {
    int w = Width(req.bold, out.pixelSize, opened, line);
    out.width = std::max(out.width, w);
    out.lines.push_back({std::move(line), w});
  };

  size_t start = 0;
  // `<=` lets text ending in a line break produce a last, empty line: "a\n" gives two lines.
  while (start <= utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string paragraph(utf8.substr(start, end - start));
    std::erase(paragraph, '\r');
    start = end + 1;
    if (!wrap) {
      push(std::move(paragraph));
      continue;
    }
    std::string current;
    size_t at = 0;
    // Stays false for a paragraph that is empty or all spaces, which still has to push one blank
    // line.
    bool any = false;
    while (at < paragraph.size()) {
      size_t space = paragraph.find(' ', at);
      if (space == std::string::npos) space = paragraph.size();
      std::string word = paragraph.substr(at, space - at);
      at = space + 1;
      // Runs of spaces give empty words; skipping them collapses the run to one space when
      // wrapping.
      if (word.empty()) continue;
      any = true;
      std::string candidate = current.empty() ? word : current + " " + word;
      // Measures the whole candidate line, so the joining space and any kerning are counted.
      if (Width(req.bold, out.pixelSize, opened, candidate) <= limit) {
        current = std::move(candidate);
        continue;
      }
      if (!current.empty()) push(std::exchange(current, {}));
      if (Width(req.bold, out.pixelSize, opened, word) <= limit) {
        current = std::move(word);
        continue;
      }
      // A word wider than the box: split it between characters.
      out.brokeWord = true;
      std::string piece;
      // When the next character doesn't fit, the piece is pushed and the same character is tried
      // again. An empty piece takes a character whatever its width, so the loop always advances.
      // With 10-pixel characters and a 25-pixel box, "abcde" gives "ab" and "cd".
      for (size_t i = 0; i < word.size();) {
        size_t next = NextCodePoint(word, i);
        std::string longer = piece + word.substr(i, next - i);
        if (!piece.empty() && Width(req.bold, out.pixelSize, opened, longer) > limit) {
          push(std::exchange(piece, {}));
          continue;
        }
        piece = std::move(longer);
        i = next;
      }
      // The tail, "e" in that case, stays open so the next word can join its line.
      current = std::move(piece);
    }
    if (!current.empty() || !any) push(std::move(current));
  }
  int n = static_cast<int>(out.lines.size());
  // Three lines of height 20 with a step of 24 take 20 + 2 * 24 = 68 pixels.
  out.height = n > 0 ? out.lineHeight + (n - 1) * out.lineStep : 0;
  out.fits = !out.brokeWord && (req.maxWidth <= 0.0f || out.width <= limit) &&
             (req.maxHeight <= 0.0f || out.height <= req.maxHeight + 0.5f);
  return out;
}

TextLayout Fonts::Layout(std::string_view utf8, const TextLayoutRequest& req) {
  int top = std::clamp(req.pixelSize, 1, kMaxPixelSize);
  TextLayout best = LayoutAt(utf8, top, req);
  int bottom = std::clamp(req.minPixelSize, 1, top);
  if (best.fits || req.minPixelSize <= 0 || bottom >= top) return best;
  TextLayout smallest = LayoutAt(utf8, bottom, req);
  // Even the smallest size overflows, so it is returned with `fits` false for the caller to see.
  if (!smallest.fits) return smallest;
  // Largest fitting size in [bottom, top): fitting is (near enough) monotonic in the size.
  best = std::move(smallest);
  // Binary search in which `best` is always a layout that fits. From 10 to 40 with 23 the largest
  // that fits, it tries 25, 17, 21, 23 and 24, and returns 23.
  int lo = bottom + 1, hi = top - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    TextLayout trial = LayoutAt(utf8, mid, req);
    if (trial.fits) {
      best = std::move(trial);
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace engine

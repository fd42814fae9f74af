// The game's typeface (DejaVu Sans, regular and bold: Latin, Cyrillic and Indonesian), found
// through fontconfig and opened with SDL2_ttf once per pixel size, and the layout of UTF-8 text
// in a box: explicit line breaks, word wrap, line spacing and shrink-to-fit. Everything here works
// in pixels and needs no renderer, so headless layout and tests measure exactly what is drawn.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Engine;

struct TextLine {
  std::string text;
  int width = 0;  // pixels
};

/// Text broken into lines at one pixel size.
struct TextLayout {
  int pixelSize = 0;
  std::vector<TextLine> lines;
  int width = 0;           // widest line, pixels
  int height = 0;          // first line's height plus a line step per further line, pixels
  int lineStep = 0;        // from one line's top to the next, pixels
  int lineHeight = 0;      // height of one line of glyphs, pixels
  bool brokeWord = false;  // a word wider than the box was split between lines
  bool fits = true;        // within the box (and no word split)
};

struct TextLayoutRequest {
  int pixelSize = 16;
  /// Above 0 and below pixelSize: the largest size from here up to pixelSize that fits the box.
  int minPixelSize = 0;
  bool bold = false;
  /// Break lines at spaces (and inside a word too wide for a line) to fit maxWidth.
  bool wrap = true;
  float maxWidth = 0.0f;   // pixels; <= 0: unbounded
  float maxHeight = 0.0f;  // pixels; <= 0: unbounded
  float lineSpacing = 1.0f;
};

class Fonts {
 public:
  /// Largest pixel size opened; bigger requests are drawn at this size.
  static constexpr int kMaxPixelSize = 1000;

  explicit Fonts(Engine& engine);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  /// Font files to use instead of asking fontconfig; set before the first text is measured.
  std::string regularFile;
  std::string boldFile;
  /// Opened sizes kept before the least recently used one is closed.
  int openFontLimit = 24;

  /// The font at `pixelSize` (clamped to 1..kMaxPixelSize), or null when no font can be opened
  /// (reported once). Owned by this cache; valid until the next call.
  TTF_Font* Get(bool bold, int pixelSize);
  /// Lays out `utf8` as asked. Without a usable font the sizes are estimated (half the pixel
  /// size per character), so layout still behaves.
  TextLayout Layout(std::string_view utf8, const TextLayoutRequest& request);
  /// The files in use (empty until the first text, or when none was found).
  const std::string& regularPath() const { return regularPath_; }
  const std::string& boldPath() const { return boldPath_; }

 private:
  bool EnsureLoaded();
  /// The faces, from the text metrics cache when it knows them (nothing loaded), else found and
  /// loaded. False without a usable font.
  bool Choose();
  struct SizeMetrics {
    bool opened;
    int height, lineSkip;
  };
  SizeMetrics MetricsAt(bool bold, int pixelSize);
  TextLayout LayoutAt(std::string_view utf8, int pixelSize, const TextLayoutRequest& request);
  int Width(bool bold, int pixelSize, bool opened, const std::string& text);

  Engine& engine_;
  bool triedLoad_ = false;
  bool chosen_ = false;
  bool choiceKept_ = false;  // the faces came from the text metrics cache
  std::string request_;      // which fonts were asked for, the cache's key
  bool ttfStarted_ = false;
  std::string regularPath_, boldPath_;
  std::vector<uint8_t> regularData_, boldData_;
  bool syntheticBold_ = false;  // no bold file: the regular face emboldened
  struct Open {
    bool bold;
    int pixelSize;
    TTF_Font* font;
  };
  std::list<Open> open_;  // most recently used first
};

}  // namespace engine

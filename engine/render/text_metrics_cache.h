// Text measurements kept between runs. Laying text out asks the font for its line height and
// the width of each candidate line; for that a run would otherwise start fontconfig (its
// configuration, some milliseconds) and load SDL_ttf with FreeType, HarfBuzz and SDL itself, even
// headless where a whole match measures one word. The answers depend only on the font files,
// the libraries that measure and fontconfig's choice, so they are kept in one file of the user's
// cache folder (`text-metrics.bin`) under a stamp of all of those (engine/platform/file_stamp.h):
// a font, library or configuration that changed makes the file start again, and a file that is
// not a plain file, oversized, truncated or fails its checksum is ignored with one note.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The faces a run uses: the files (bold "" when the regular face is emboldened).
struct FontChoice {
  std::string regular;
  std::string bold;
};

/// A face's size metrics; `opened` false when the face could not be opened at that size.
struct FontSizeMetrics {
  bool opened = false;
  int height = 0;
  int lineSkip = 0;
};

class TextMetricsCache {
 public:
  /// The folder of the file ("" for none: nothing is kept). Set before any text is measured.
  static void SetFolder(std::string folder);
  /// The faces kept for `request` (which fonts were asked for: "" for fontconfig's choice), when
  /// the file holds answers for them whose stamp still holds.
  static std::optional<FontChoice> Choice(std::string_view request);
  /// Kept answers for the faces of `request` (after Choice or Begin for it).
  static std::optional<FontSizeMetrics> Metrics(std::string_view request, bool bold, int pixelSize);
  static std::optional<int> Width(std::string_view request, bool bold, int pixelSize,
                                  std::string_view text);

  /// Starts keeping answers for `choice` (after the fonts were found and loaded): the stamp is
  /// taken now, from the files and the loaded libraries.
  static void Begin(std::string_view request, const FontChoice& choice);
  static void AddMetrics(std::string_view request, bool bold, int pixelSize,
                         const FontSizeMetrics& metrics);
  static void AddWidth(std::string_view request, bool bold, int pixelSize, std::string_view text,
                       int width);
  /// Writes the file when something was added (through a temporary file and a rename).
  static void Flush();

  /// What was wrong with the file when it was first read, once; then "".
  static std::string TakeNote();
  /// Forgets what this process read or learnt (the file stays): for tests.
  static void Forget();
};

}  // namespace engine

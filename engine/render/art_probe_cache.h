// What the trial raster of a picture found, kept between runs. Loading art rasterises each SVG
// document once, very small, to tell a usable document from a broken one (and, for a document
// that declares no size, to learn its proportions); parsing the document is most of that cost,
// a few tenths of a millisecond each. The answer depends only on the document's bytes, the trial
// size and the rasteriser, so it is kept in one small file of the user's cache folder, checked
// whole (magic, rasteriser version, sizes, checksum) when first read: a file that fails any check
// is ignored, said once, and replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ArtProbe {
  bool usable = false;
  int width = 0;  // the trial raster's size, pixels
  int height = 0;
};

class ArtProbeCache {
 public:
  /// The folder of the file ("" for none: nothing is kept between runs). Set before any art.
  static void SetFolder(std::string folder);
  /// The kept answer for this document at this trial size, if any.
  static std::optional<ArtProbe> Find(std::string_view svg, int probeW, int probeH);
  /// Keeps an answer (and writes the file again).
  static void Add(std::string_view svg, int probeW, int probeH, const ArtProbe& probe);
  /// What was wrong with the file when it was first read, once; then "".
  static std::string TakeNote();
  /// Forgets what this process read or learnt (the file stays): for tests.
  static void Forget();
};

}  // namespace engine

#include "engine/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include "engine/platform/lazy_libraries.h"

namespace engine {

namespace {

// Asks fontconfig for `family` in the given weight, with Cyrillic coverage so that every language
// of the game renders from the one face.
std::string MatchFont(const char* family, bool bold) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return {};
  if (FcLangSet* langs = FcLangSetCreate()) {
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ru"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    path = reinterpret_cast<const char*>(file);
  }
  int weight = 0;
  if (match && bold && FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
      weight < FC_WEIGHT_DEMIBOLD) {
    path.clear();  // only a regular face: the caller emboldens it
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

std::string FindFont(bool bold) {
  if (!LoadLazyLibrary(LazyLibrary::kFontconfig)) return {};
  std::string path = MatchFont("DejaVu Sans", bold);
  return path.empty() ? MatchFont("sans-serif", bold) : path;
}

}  // namespace engine

// The text table: one text per code and language, read once from the "Texts" CSV asset (see
// csv_reader.h for the format) and read-only afterwards.
//
// The asset: line 1 is the header "Code" followed by one column per LanguageCode member name
// ("EN", "ES", ...), each once, in any order; every further line is one code and its texts in the
// header's order. Lookups never fail: a code without an entry shows the code followed by
// " Key Not Found", an empty text shows "NoTextFound".
//
// A malformed asset never stops the game. What is wrong is collected, one line each naming the
// asset line, in problems() (GameTextsContainer reports each as an `error` event), and the table
// keeps whatever it can:
// - a header column whose name is no LanguageCode member (or is quoted, or has spaces): skipped;
// - a language column named twice: the first one is used, the later one skipped;
// - no "Code" column: an empty table (every lookup falls back); "Code" not first: still used;
// - a repeated code: the first line wins, the later one is skipped;
// - a short line: the missing languages have no entry for that code and fall back to its EN text
//   (or, when EN is missing too, to " Key Not Found");
// - a line with more fields than the header: the extra ones are ignored (usually a text with an
//   unquoted comma);
// - a line with an odd number of double quotes (a missing closing quote);
// - a line with texts but an empty first field (a forgotten code): skipped, as the reader does;
// - a code or text that is a number only ("12", "1.5"): kept as the text written;
// - an empty or header-only asset, or a missing one: an empty table.
// A lookup in a language without a column uses the EN column; with no EN column either, the code
// followed by " Key Not Found".
// An empty cell is not a problem: it is an entry whose text is empty ("NoTextFound").
// A UTF-8 byte order mark at the start of the asset is ignored.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localisation/language_code.h"

namespace engine {
class Platform;
}

namespace Texts {

class Texts {
 public:
  /// Shown after the code when a code has no entry (note the leading space).
  static constexpr std::string_view kKeyNotFoundSuffix = " Key Not Found";
  /// Shown for an entry whose text is empty.
  static constexpr std::string_view kNoTextFound = "NoTextFound";
  /// At most this many problem lines are kept; problemCount() counts them all.
  static constexpr size_t kMaxProblemLines = 50;

  /// An empty table: every lookup falls back.
  Texts() = default;
  /// Builds the table from the whole text of the asset. Never fails; see problems().
  explicit Texts(std::string_view csvFile);

  /// The text of `textCode` in `language`, with the fall-backs above. Two hash look-ups.
  std::string GetText(LanguageCode language, const std::string& textCode) const;

  /// The game's language named by a system language's English name: a name containing
  /// "Spanish" gives ES, then "French" FR, "Portuguese" PT, "Italian" IT, "Russian" RU,
  /// "German" DE, "Indonesian" ID, "English" EN; nullopt for any other language.
  static std::optional<LanguageCode> LanguageOfName(std::string_view systemLanguageName);
  /// The default language for a device whose player chose none, from the device's system language
  /// as its English name (the engine's `platform().SystemLanguage()`): LanguageOfName, and EN for
  /// a language the game does not speak.
  static LanguageCode GetSystemLanguage(std::string_view systemLanguageName);
  /// The first of `systemLanguageNames` (most wanted first) that the game speaks; EN when none.
  static LanguageCode GetSystemLanguage(const std::vector<std::string>& systemLanguageNames);
  /// The same for this device: `platform.SystemLanguages()` (the --system-language flag when
  /// set; else LANGUAGE, LC_ALL, LC_MESSAGES and LANG as the C library reads them).
  static LanguageCode GetSystemLanguage(const engine::Platform& platform);

  /// The stored text of `textCode` in `language` exactly as in the table (no fall-back), or null
  /// when there is none. Valid as long as the table.
  const std::string* Find(LanguageCode language, const std::string& textCode) const;
  /// Whether the asset had a column for `language`.
  bool HasLanguage(LanguageCode language) const { return texts_.count(language) != 0; }
  /// The codes in asset order.
  const std::vector<std::string>& codes() const { return codes_; }

  /// What was wrong with the asset, one line each ("Texts line 7: ..."), at most
  /// kMaxProblemLines of them; empty for a well-formed asset.
  const std::vector<std::string>& problems() const { return problems_; }
  /// How many problems there were, also those beyond kMaxProblemLines.
  size_t problemCount() const { return problemCount_; }

 private:
  void Build(std::string_view csvFile);
  void AddProblem(std::string text);

  std::unordered_map<LanguageCode, std::unordered_map<std::string, std::string>> texts_;
  std::vector<std::string> codes_;
  std::vector<std::string> problems_;
  size_t problemCount_ = 0;
};

}  // namespace Texts

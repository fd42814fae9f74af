// A general CSV reader: text in, rows out. It knows nothing of languages.
//
// The format, as the "Texts" asset uses it:
// - Lines end at CR LF, LF CR, LF or CR, tried in that order at each position, so CR LF and LF CR
//   are one break each (LINE_SPLIT_RE).
// - Line 1 is the header; its names are used exactly as written (no quotes removed).
// - A field separator is a comma followed by an even number of double quotes up to the end of the
//   line, that is, a comma outside double quotes (SPLIT_RE). A line with n separators has n + 1
//   fields, so a trailing comma gives a trailing empty field.
// - A data field is cleaned: every double quote at its start and end is removed (however many),
//   then every backslash anywhere in it. Inner quotes stay as written ("" is not reduced to ").
// - A line whose first field is empty is skipped (empty lines, the piece after a final break).
// - Fields beyond the header's count are ignored; a short line has no value for later columns.
// - A cleaned field that reads as a whole number becomes an int, else one that reads as a decimal
//   number becomes a double, else it stays a string (see Convert for the exact forms).
//
// The two expressions are kept as documentation and for the tests, which check the splitters
// below against std::regex on many inputs. The splitters themselves are hand-written: std::regex
// recurses once per character and overflows the stack on long lines, and the field expression
// rescans the rest of the line at every comma. Both splitters run in linear time and give the
// same pieces as splitting with the expressions.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

/// One cell of a row: a whole number, a decimal number or a string.
using CsvValue = std::variant<int, double, std::string>;

/// One data row: column name → value, in the header's order. A name that appears twice in the
/// header keeps its first position and the later value.
class CsvRow {
 public:
  /// Stores `value` under `column`, replacing an earlier value stored under the same name.
  void Set(const std::string& column, CsvValue value);
  /// The value under `column`, or null; valid until the row changes.
  const CsvValue* Find(const std::string& column) const;
  /// Every (name, value) pair in header order.
  const std::vector<std::pair<std::string, CsvValue>>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, CsvValue>> entries_;
  std::unordered_map<std::string, size_t> index_;
};

class CSVReader {
 public:
  /// A line break: CR LF, LF CR, LF or CR (15 characters of expression syntax).
  static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
  /// A comma outside double quotes: followed by an even number of quotes up to the line's end.
  static constexpr std::string_view SPLIT_RE = R"re(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))re";
  /// Removed from both ends of every data field.
  static constexpr std::array<char, 1> TRIM_CHARS = {'"'};

  /// The rows of `data` (a whole text asset), in line order; empty when there is no data line.
  static std::vector<CsvRow> Read(std::string_view data);

  // The steps of Read, public so that the text table reports problems by line with the same
  // rules. Returned views point into the argument and live as long as it does.

  /// `data` split at the breaks of LINE_SPLIT_RE; always at least one (possibly empty) line.
  static std::vector<std::string_view> SplitLines(std::string_view data);
  /// `line` split at the separators of SPLIT_RE; always at least one (possibly empty) field.
  static std::vector<std::string_view> SplitFields(std::string_view line);
  /// `field` without its leading and trailing TRIM_CHARS, then without any backslash.
  static std::string CleanField(std::string_view field);
  /// A cleaned field as a whole number, else a decimal number, else itself.
  /// Whole number: an optional + or -, then ASCII digits, within the range of int.
  /// Decimal number: an optional sign, digits with at most one '.', at least one digit, an
  /// optional exponent (e or E, optional sign, digits), finite as a double. The decimal point is
  /// always '.', whatever the device's locale, so the asset reads the same everywhere. No spaces
  /// are allowed anywhere, so " 5" stays a string.
  static CsvValue Convert(std::string cleaned);
  /// True when Convert would give a number.
  static bool IsNumber(std::string_view cleaned);
};

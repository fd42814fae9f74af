// libFuzzer target for the CSV reader and the text table: arbitrary bytes as the "Texts" asset.
// Besides crashes and sanitizer reports it stops on a broken invariant:
// - the splitters cut where the documented expressions do (checked against std::regex on short
//   inputs; std::regex recurses per character, so long ones would only test the stack);
// - a row never has more values than the header has names, and never starts empty;
// - every lookup returns a non-empty text, and a stored text comes back as stored;
// - the problem list stays within its cap.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/csv_reader.h"
#include "localisation/texts.h"
#include "tests/support/regex_split.h"

using testing_support::RegexSplit;

namespace {

constexpr size_t kRegexLimit = 96;
constexpr size_t kRegexLines = 8;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

bool SameSplit(const std::vector<std::string_view>& ours, const std::vector<std::string>& regex) {
  if (ours.size() != regex.size()) return false;
  for (size_t i = 0; i < ours.size(); ++i) {
    if (ours[i] != regex[i]) return false;
  }
  return true;
}

void CheckSplitters(std::string_view data, const std::vector<std::string_view>& lines) {
  static const std::regex lineBreak{std::string(CSVReader::LINE_SPLIT_RE)};
  static const std::regex separator{std::string(CSVReader::SPLIT_RE)};
  if (data.size() <= kRegexLimit) {
    Check(SameSplit(lines, RegexSplit(std::string(data), lineBreak)), "SplitLines vs regex");
  }
  // The first lines only: std::regex is slow, and the rest adds nothing new.
  for (size_t i = 0; i < lines.size() && i < kRegexLines; ++i) {
    std::string_view line = lines[i];
    if (line.size() > kRegexLimit) continue;
    Check(SameSplit(CSVReader::SplitFields(line), RegexSplit(std::string(line), separator)),
          "SplitFields vs regex");
  }
}

void CheckReader(std::string_view data, const std::vector<std::string_view>& lines) {
  std::vector<CsvRow> rows = CSVReader::Read(data);
  if (lines.size() <= 1) {
    Check(rows.empty(), "rows without a data line");
    return;
  }
  size_t headerCount = CSVReader::SplitFields(lines[0]).size();
  Check(rows.size() < lines.size(), "more rows than data lines");
  for (const CsvRow& row : rows) {
    Check(row.size() >= 1 && row.size() <= headerCount, "row size");
    for (const auto& [name, value] : row.entries()) {
      Check(row.Find(name) == &value, "row index");
      if (const auto* text = std::get_if<std::string>(&value)) {
        Check(!CSVReader::IsNumber(*text), "a number left as a string");
        Check(text->find('\\') == std::string::npos, "a backslash survived cleaning");
      }
    }
  }
}

void CheckTable(std::string_view data) {
  Texts::Texts table(data);
  Check(table.problems().size() <= Texts::Texts::kMaxProblemLines, "problem cap");
  Check(table.problems().size() <= table.problemCount(), "problem count");
  size_t looked = 0;
  for (const std::string& code : table.codes()) {
    if (++looked > 64) break;
    for (Texts::LanguageCode language : Texts::kAllLanguageCodes) {
      std::string text = table.GetText(language, code);
      Check(!text.empty(), "empty lookup");
      if (const std::string* stored = table.Find(language, code)) {
        Check(text == (stored->empty() ? std::string(Texts::Texts::kNoTextFound) : *stored),
              "stored text not returned");
      }
    }
  }
  // A code made from the input itself, usually absent.
  std::string probe(data.substr(0, 16));
  for (Texts::LanguageCode language : Texts::kAllLanguageCodes) {
    Check(!table.GetText(language, probe).empty(), "empty lookup of a probe");
  }
  Texts::Texts::GetSystemLanguage(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view data(reinterpret_cast<const char*>(bytes), size);
  std::vector<std::string_view> lines = CSVReader::SplitLines(data);
  CheckSplitters(data, lines);
  CheckReader(data, lines);
  CheckTable(data);
  return 0;
}

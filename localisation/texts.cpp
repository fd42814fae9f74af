/*
 * Turns the CSV text into one hash table of texts per language and answers look-ups from it. The
 * constructor runs Build once: the header decides which field belongs to which language, then each
 * further line is checked and its texts are stored under its code. Faults go through AddProblem
 * and cost at most a column, a line or a field, except a missing header column "Code" or an asset
 * without text lines, which leaves the table empty. GetText puts the fall-backs on top of Find,
 * and LanguageOfName serves both GetSystemLanguage functions here.
 */
#include "localisation/texts.h"

#include <algorithm>
#include <optional>

#include "localisation/csv_reader.h"

namespace Texts {

namespace {

constexpr std::string_view kCodeColumn = "Code";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Asset text quoted in a problem line is cut to this many bytes.
constexpr size_t kQuoteLimit = 40;

std::string Quote(std::string_view text) {
  std::string quoted = "'";
  if (text.size() > kQuoteLimit) {
    quoted.append(text.substr(0, kQuoteLimit));
    quoted.append("...");
  } else {
    quoted.append(text);
  }
  quoted.push_back('\'');
  return quoted;
}

std::string LinePrefix(size_t lineNumber) {
  return "Texts line " + std::to_string(lineNumber) + ": ";
}

// Ties a field position to its language, so columns may stand in any order and skipped ones leave
// the other positions unchanged.
struct LanguageColumn {
  size_t index;
  LanguageCode language;
};

}  // namespace

Texts::Texts(std::string_view csvFile) {
  Build(csvFile);
}

// The count rises even when the list is full: 60 problems give problemCount_ 60 and 50 stored
// lines.
void Texts::AddProblem(std::string text) {
  ++problemCount_;
  if (problems_.size() < kMaxProblemLines) problems_.push_back(std::move(text));
}

void Texts::Build(std::string_view csvFile) {
  if (csvFile.substr(0, kUtf8Bom.size()) == kUtf8Bom) csvFile.remove_prefix(kUtf8Bom.size());
  std::vector<std::string_view> lines = CSVReader::SplitLines(csvFile);
  if (lines.size() <= 1) {
    AddProblem(csvFile.empty() ? "Texts: the asset is empty; every text shows its fall-back"
                               : "Texts: the asset holds no texts; every text shows its fall-back");
    return;
  }

  // Header: the "Code" column and the language columns, first occurrence of each.
  std::vector<std::string_view> header = CSVReader::SplitFields(lines[0]);
  // Optional because 0 is a valid position; empty means that no header field matched.
  std::optional<size_t> codeColumn;
  std::vector<LanguageColumn> columns;
  for (size_t j = 0; j < header.size(); ++j) {
    std::string_view name = header[j];
    std::string where = LinePrefix(1) + "column " + std::to_string(j + 1) + " " + Quote(name);
    if (name == kCodeColumn) {
      if (codeColumn) {
        AddProblem(where + " repeats the code column; skipped");
      } else {
        codeColumn = j;
      }
      continue;
    }
    // The header name is compared raw, without CleanField, so a quoted or padded name is rejected
    // here.
    std::optional<LanguageCode> language = ParseLanguageCode(name);
    if (!language) {
      AddProblem(where + " is not a language (EN, ES, FR, PT, RU, DE, IT, ID); skipped");
      continue;
    }
    bool repeated = std::any_of(columns.begin(), columns.end(),
                                [&](const LanguageColumn& c) { return c.language == *language; });
    if (repeated) {
      AddProblem(where + " repeats a language; the first one is used");
      continue;
    }
    columns.push_back({j, *language});
  }
  if (!codeColumn) {
    AddProblem(LinePrefix(1) + "no \"Code\" column; every text shows its fall-back");
    return;
  }
  if (*codeColumn != 0) AddProblem(LinePrefix(1) + "\"Code\" should be the first column");
  // Creates the inner table even if no line ever supplies a text, because HasLanguage tests for
  // its presence.
  for (const LanguageColumn& column : columns) texts_[column.language];

  std::unordered_map<std::string, size_t> firstLineOfCode;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t lineNumber = i + 1;
    const std::string prefix = LinePrefix(lineNumber);
    std::vector<std::string_view> fields = CSVReader::SplitFields(lines[i]);
    // Tests the raw first field, even when "Code" stands in another column. Lines with no text at
    // all are passed over silently.
    if (fields[0].empty()) {
      bool hasText = std::any_of(fields.begin(), fields.end(), [](std::string_view f) {
        return !CSVReader::CleanField(f).empty();
      });
      if (hasText) AddProblem(prefix + "texts without a code in the first field; skipped");
      continue;
    }
    // Only reported; the line is still read. A quote escaped by doubling keeps the count even.
    if (std::count(lines[i].begin(), lines[i].end(), '"') % 2 != 0) {
      AddProblem(prefix + "an odd number of double quotes (a missing closing quote?)");
    }
    if (fields.size() > header.size()) {
      AddProblem(prefix + std::to_string(fields.size()) + " fields but the header has " +
                 std::to_string(header.size()) +
                 "; the extra ones are ignored (a text with a comma needs double quotes)");
    }
    // Must come before the access below, since a short line may end before the code column.
    if (*codeColumn >= fields.size()) {
      AddProblem(prefix + "no code (the line is too short); skipped");
      continue;
    }
    std::string code = CSVReader::CleanField(fields[*codeColumn]);
    if (code.empty()) {
      AddProblem(prefix + "the code is empty; skipped");
      continue;
    }
    if (CSVReader::IsNumber(code)) {
      AddProblem(prefix + "the code " + Quote(code) + " is a number; kept as text");
    }
    auto [seen, isNew] = firstLineOfCode.try_emplace(code, lineNumber);
    if (!isNew) {
      AddProblem(prefix + "the code " + Quote(code) + " repeats line " +
                 std::to_string(seen->second) + "; the first one is kept");
      continue;
    }
    // Reached only by new codes, so codes_ holds no duplicates; a code whose texts are all missing
    // is still listed.
    codes_.push_back(code);

    std::string missing;
    for (const LanguageColumn& column : columns) {
      // With the header Code,EN,ES,FR and the line "a,b", EN gets "b" and the missing list becomes
      // "ES, FR".
      if (column.index >= fields.size()) {
        if (!missing.empty()) missing += ", ";
        missing += LanguageCodeName(column.language);
        continue;
      }
      std::string text = CSVReader::CleanField(fields[column.index]);
      if (CSVReader::IsNumber(text)) {
        AddProblem(prefix + "the " + std::string(LanguageCodeName(column.language)) + " text of " +
                   Quote(code) + " is a number " + Quote(text) + "; kept as text");
      }
      // An empty text is stored too, which keeps it distinct from a missing entry.
      texts_[column.language].emplace(code, std::move(text));
    }
    if (!missing.empty()) {
      AddProblem(prefix + Quote(code) + " has no text in " + missing +
                 " (the line is too short); those fall back to the EN text");
    }
  }
  // Covers an asset whose lines were all skipped; the language columns still exist then.
  if (codes_.empty()) AddProblem("Texts: the asset holds no texts; every text shows its fall-back");
}

// Null means no such language or no such code; an empty text gives a valid pointer.
const std::string* Texts::Find(LanguageCode language, const std::string& textCode) const {
  auto table = texts_.find(language);
  if (table == texts_.end()) return nullptr;
  auto entry = table->second.find(textCode);
  return entry == table->second.end() ? nullptr : &entry->second;
}

std::string Texts::GetText(LanguageCode language, const std::string& textCode) const {
  const std::string* text = Find(HasLanguage(language) ? language : LanguageCode::EN, textCode);
  // Only a malformed asset (a short line) has a code in EN but not in another language.
  if (!text && language != LanguageCode::EN) text = Find(LanguageCode::EN, textCode);
  std::string result = text ? *text : textCode + std::string(kKeyNotFoundSuffix);
  // Only a stored empty text gets here empty, since the suffix is never empty. It does not fall
  // back to EN.
  if (result.empty()) return std::string(kNoTextFound);
  return result;
}

std::optional<LanguageCode> Texts::LanguageOfName(std::string_view systemLanguageName) {
  static constexpr std::pair<std::string_view, LanguageCode> kNames[] = {
      {"Spanish", LanguageCode::ES},    {"French", LanguageCode::FR},
      {"Portuguese", LanguageCode::PT}, {"Italian", LanguageCode::IT},
      {"Russian", LanguageCode::RU},    {"German", LanguageCode::DE},
      {"Indonesian", LanguageCode::ID}, {"English", LanguageCode::EN},
  };
  for (const auto& [name, code] : kNames) {
    // A case-sensitive substring match, so "Spanish (Mexico)" gives ES; if a name held two
    // entries, the earlier one in kNames would win.
    if (systemLanguageName.find(name) != std::string_view::npos) return code;
  }
  return std::nullopt;
}

LanguageCode Texts::GetSystemLanguage(std::string_view systemLanguageName) {
  return LanguageOfName(systemLanguageName).value_or(LanguageCode::EN);
}

LanguageCode Texts::GetSystemLanguage(const std::vector<std::string>& systemLanguageNames) {
  for (const std::string& name : systemLanguageNames) {
    // Calls LanguageOfName because its nullopt lets the search go on: "Polish", "French" gives FR,
    // whereas the single-name overload would already answer EN for "Polish".
    if (std::optional<LanguageCode> code = LanguageOfName(name)) return *code;
  }
  return LanguageCode::EN;
}

}  // namespace Texts

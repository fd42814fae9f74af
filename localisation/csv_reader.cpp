/*
 * Turns CSV text into rows of typed values. Read splits the text into lines, takes the first as
 * the header, then splits each later line into fields, which are cleaned, converted and stored
 * under the header name at the same position. The splitters return views into the input, so it
 * must outlive them; the finished rows hold their own strings. A row keeps its values in a vector
 * for order and a map from name to position for lookup.
 */
#include "localisation/csv_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/parse_number.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// [+-]?[0-9]+ within int.
bool ParseWholeNumber(std::string_view text, int& out) {
  if (text.empty()) return false;
  size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // A lone sign must be refused here, because all_of is true for an empty range.
  if (start == text.size()) return false;
  if (!std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), IsDigit)) {
    return false;
  }
  // from_chars takes a '-' but not a '+'.
  std::string_view digits = text[0] == '+' ? text.substr(1) : text;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  // A value too large for int fails here, and Convert then tries the decimal form: with a 32-bit
  // int, 3000000000 becomes a double.
  return ec == std::errc() && end == digits.data() + digits.size();
}

// [+-]?(digits[.digits?]|.digits)([eE][+-]?digits)?, finite.
bool ParseDecimalNumber(std::string_view text, double& out) {
  size_t i = 0;
  auto digitsFrom = [&](size_t from) {
    size_t j = from;
    while (j < text.size() && IsDigit(text[j])) ++j;
    return j - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t intDigits = digitsFrom(i);
  i += intDigits;
  size_t fracDigits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fracDigits = digitsFrom(i);
    i += fracDigits;
  }
  // "5." and ".5" pass, "." does not. Empty text also leaves here, which keeps text[0] below
  // valid.
  if (intDigits + fracDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = digitsFrom(i);
    if (expDigits == 0) return false;
    i += expDigits;
  }
  // The scan must reach the end: "1.2.3" stops at the second point and is refused.
  if (i != text.size()) return false;
  std::string_view number = text[0] == '+' ? text.substr(1) : text;
  return engine::ParseDouble(number, &out) && std::isfinite(out);
}

}  // namespace

// ---- CsvRow ---------------------------------------------------------------------------------

void CsvRow::Set(const std::string& column, CsvValue value) {
  // The map stores the position the new entry is about to take, so both containers must grow
  // together. For a known name try_emplace changes nothing and the old slot is overwritten: A=1,
  // B=2, A=3 gives A=3, B=2.
  auto [it, inserted] = index_.try_emplace(column, entries_.size());
  if (inserted) {
    entries_.emplace_back(column, std::move(value));
  } else {
    entries_[it->second].second = std::move(value);
  }
}

const CsvValue* CsvRow::Find(const std::string& column) const {
  auto it = index_.find(column);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// ---- CSVReader ------------------------------------------------------------------------------

std::vector<std::string_view> CSVReader::SplitLines(std::string_view data) {
  // At each position the alternatives of LINE_SPLIT_RE are tried in order: CR LF, LF CR, LF, CR.
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < data.size()) {
    char c = data[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    // Breaks pair up from the left: in "a\n\r\nb" the LF CR is one break and the second LF
    // another, giving "a", "" and "b".
    size_t breakLength = 1;
    if (i + 1 < data.size()) {
      char next = data[i + 1];
      if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) breakLength = 2;
    }
    lines.push_back(data.substr(start, i - start));
    i += breakLength;
    start = i;
  }
  lines.push_back(data.substr(start));
  return lines;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
  // A comma is a separator when the number of quotes after it is even, i.e. when the quotes seen
  // so far have the same parity as all the quotes of the line.
  const size_t totalQuotes = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
  std::vector<std::string_view> fields;
  size_t quotesSoFar = 0;
  size_t start = 0;
  // In a,"b,c",d the commas have 2, 1 and 0 quotes after them, so the middle one does not split.
  // With an odd total the rule turns round: a,b"c,d splits only at the second comma.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      ++quotesSoFar;
    } else if (line[i] == ',' && (totalQuotes - quotesSoFar) % 2 == 0) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::string CSVReader::CleanField(std::string_view field) {
  const std::string_view trim(TRIM_CHARS.data(), TRIM_CHARS.size());
  size_t first = field.find_first_not_of(trim);
  // An empty field or one made only of quotes ends here; npos must not reach substr, which would
  // throw.
  if (first == std::string_view::npos) return {};
  size_t last = field.find_last_not_of(trim);
  std::string_view inner = field.substr(first, last - first + 1);
  std::string cleaned;
  cleaned.reserve(inner.size());
  for (char c : inner) {
    // Backslashes go after the trim, so one at the start shields the quote behind it: \"a" becomes
    // "a.
    if (c != '\\') cleaned.push_back(c);
  }
  return cleaned;
}

CsvValue CSVReader::Convert(std::string cleaned) {
  int whole = 0;
  // Whole numbers must be tried first, since they also fit the decimal form and 5 would become a
  // double.
  if (ParseWholeNumber(cleaned, whole)) return whole;
  double decimal = 0.0;
  if (ParseDecimalNumber(cleaned, decimal)) return decimal;
  return cleaned;
}

bool CSVReader::IsNumber(std::string_view cleaned) {
  int whole = 0;
  double decimal = 0.0;
  return ParseWholeNumber(cleaned, whole) || ParseDecimalNumber(cleaned, decimal);
}

std::vector<CsvRow> CSVReader::Read(std::string_view data) {
  std::vector<CsvRow> rows;
  std::vector<std::string_view> lines = SplitLines(data);
  // A single line is just a header, and empty data arrives as one empty line.
  if (lines.size() <= 1) return rows;
  std::vector<std::string_view> headerViews = SplitFields(lines[0]);
  std::vector<std::string> header(headerViews.begin(), headerViews.end());
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> fields = SplitFields(lines[i]);
    // The test is on the raw field, so a line that starts with "" and a comma is kept, with an
    // empty string as its first value.
    if (fields.empty() || fields[0].empty()) continue;
    CsvRow row;
    for (size_t j = 0; j < header.size() && j < fields.size(); ++j) {
      row.Set(header[j], Convert(CleanField(fields[j])));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

/*
 * Checks the CSV reader from its single steps up to whole tables: cleaning and converting one
 * field, cutting text into lines and fields, and building rows from a header and the lines below
 * it. The row tests look values up through StringAt, which turns a missing or non-string value
 * into a marker text. The hand-written splitters are held to the class's own regular expressions
 * by running both on the same input, first on fixed texts and then on random ones from a fixed
 * seed.
 */
#include "localisation/csv_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>
#include "support/regex_split.h"

using testing_support::RegexSplit;

namespace {

std::vector<std::string> ToStrings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

const std::string& StringAt(const CsvRow& row, const std::string& column) {
  const CsvValue* value = row.Find(column);
  EXPECT_NE(value, nullptr) << "no value under " << column;
  // Static, because the function returns a reference that must stay valid after it ends.
  static const std::string kNone = "<none>";
  if (!value || !std::holds_alternative<std::string>(*value)) return kNone;
  return std::get<std::string>(*value);
}

TEST(CSVReader, ExpressionsAreTheDocumentedOnes) {
  EXPECT_EQ(CSVReader::LINE_SPLIT_RE.size(), 15u);
  // One trim character means that only double quotes are stripped from the ends of a field; spaces
  // stay, as in " 5" below.
  EXPECT_EQ(CSVReader::TRIM_CHARS.size(), 1u);
  EXPECT_EQ(CSVReader::TRIM_CHARS[0], '"');
}

TEST(CSVReader, QuotedFieldKeepsItsCommaAndLosesItsQuotes) {
  auto rows = CSVReader::Read("Code,EN,ES\ngreeting,\"Hello, friend\",Hola");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(StringAt(rows[0], "Code"), "greeting");
  EXPECT_EQ(StringAt(rows[0], "EN"), "Hello, friend");
  EXPECT_EQ(StringAt(rows[0], "ES"), "Hola");
}

TEST(CSVReader, CleansFields) {
  struct Case {
    const char* field;
    const char* cleaned;
  };
  const Case cases[] = {
      {R"("""word""")", "word"},                     // any number of quotes at the ends
      {R"(say ""hi"" now)", R"(say ""hi"" now)"},    // inner doubled quotes stay
      {R"("say ""hi"" now")", R"(say ""hi"" now)"},  // ... also inside an enclosed field
      {R"(a\b)", "ab"},                              // backslashes go
      {R"(\"a")", R"("a)"},                          // quotes trimmed before backslashes go
      {R"("""")", ""},                               // only quotes
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CSVReader::CleanField(c.field), c.cleaned) << c.field;
}

// Text becomes an int when it is a whole number in range, a double when it is another finite
// number, and otherwise stays a string unchanged.
TEST(CSVReader, ConvertsWholeAndDecimalNumbers) {
  struct Case {
    const char* text;
    // Two variants are equal only if they hold the same type, so "12" must give the int 12 and
    // "5." the double 5.0.
    CsvValue value;
  };
  const Case cases[] = {
      {"12", 12},
      {"-3", -3},
      {"+4", 4},
      {"007", 7},
      {"2147483647", 2147483647},
      {"2147483648", 2147483648.0},  // beyond int: a decimal number
      {"1.5", 1.5},
      {"-0.25", -0.25},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"2.5E-1", 0.25},
      {"abc", std::string("abc")},
      {" 5", std::string(" 5")},
      {"5 ", std::string("5 ")},
      {"1,5", std::string("1,5")},
      {"0x10", std::string("0x10")},
      {"inf", std::string("inf")},
      {"nan", std::string("nan")},
      {"1e999", std::string("1e999")},  // not finite
      {"1e", std::string("1e")},
      {"+", std::string("+")},
      {".", std::string(".")},
      {"", std::string("")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSVReader::Convert(c.text), c.value) << c.text;
    // IsNumber must agree with Convert in every row: true exactly when the result is not a string.
    EXPECT_EQ(CSVReader::IsNumber(c.text), !std::holds_alternative<std::string>(c.value)) << c.text;
  }
}

TEST(CSVReader, SkipsLinesWithAnEmptyFirstField) {
  // Both the line ",orphan" and the blank line have an empty first field, so only "a,A" becomes a
  // row.
  auto rows = CSVReader::Read("Code,EN\n,orphan\n\na,A\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(StringAt(rows[0], "Code"), "a");
}

TEST(CSVReader, LineEndsAndAFinalBreakGiveTheSameRows) {
  // The four line ends in use are LF, CR LF, CR and LF CR, with and without a break after the last
  // row for the first two.
  const char* variants[] = {
      "Code,EN\na,A\nb,B",         "Code,EN\na,A\nb,B\n", "Code,EN\r\na,A\r\nb,B",
      "Code,EN\r\na,A\r\nb,B\r\n", "Code,EN\ra,A\rb,B\r", "Code,EN\n\ra,A\n\rb,B\n\r",
  };
  for (const char* data : variants) {
    auto rows = CSVReader::Read(data);
    ASSERT_EQ(rows.size(), 2u) << data;
    EXPECT_EQ(StringAt(rows[0], "EN"), "A");
    EXPECT_EQ(StringAt(rows[1], "EN"), "B") << "the last field must not keep a CR";
  }
}

TEST(CSVReader, ShortAndLongLinesAndRepeatedColumns) {
  auto rows = CSVReader::Read("Code,EN,ES,EN\nshort,A\nlong,A,B,C,D,E\ntrail,A,\n");
  ASSERT_EQ(rows.size(), 3u);
  // "short,A" fills only Code and EN. Columns the line does not reach get no entry at all, so Find
  // returns null for ES.
  EXPECT_EQ(rows[0].size(), 2u);
  EXPECT_EQ(rows[0].Find("ES"), nullptr);
  // Fields beyond the header are ignored; the later "EN" replaces the earlier one in place.
  ASSERT_EQ(rows[1].size(), 3u);
  // For "long,A,B,C,D,E" EN is first A, ES is B, and the second EN column overwrites A with C at
  // index 1. D and E have no column.
  EXPECT_EQ(rows[1].entries()[1].first, "EN");
  EXPECT_EQ(StringAt(rows[1], "EN"), "C");
  // A trailing comma gives an empty field, not a missing one.
  EXPECT_EQ(StringAt(rows[2], "ES"), "");
}

TEST(CSVReader, HeaderNamesAreUsedAsWritten) {
  // Data fields are cleaned but header names are not: the quotes and the trailing space are part
  // of the key.
  auto rows = CSVReader::Read("\"Code\",EN \nk,v");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].Find("\"Code\""), nullptr);
  EXPECT_NE(rows[0].Find("EN "), nullptr);
}

TEST(CSVReader, NoDataLineGivesNoRows) {
  EXPECT_TRUE(CSVReader::Read("").empty());
  EXPECT_TRUE(CSVReader::Read("Code,EN").empty());
  EXPECT_TRUE(CSVReader::Read("Code,EN\n").empty());
}

// The hand-written splitters must cut exactly where the two expressions do.
TEST(CSVReader, SplittersAgreeWithTheExpressions) {
  const std::regex lineBreak{std::string(CSVReader::LINE_SPLIT_RE)};
  const std::regex separator{std::string(CSVReader::SPLIT_RE)};
  const std::vector<std::string> fixed = {
      "",
      ",",
      ",,",
      "\"",
      "\",\"",
      "a,\"b,c\",d",
      "a,\"b,c",
      "\"a\"\"b\",c",
      "\"\"\",\"\"\"",
      "a\\,b",
      "x,\"y\"z\",w",
      "\r\n",
      "\n\r",
      "\r\n\r\n",
      "\n\r\n",
      "\r\r\n\n",
      "a\rb\nc\r\nd\n\re",
  };
  auto check = [&](const std::string& text) {
    EXPECT_EQ(ToStrings(CSVReader::SplitLines(text)), RegexSplit(text, lineBreak)) << text;
    // SplitFields works on a single line, so it is compared only on text without line breaks.
    if (text.find_first_of("\r\n") == std::string::npos) {
      EXPECT_EQ(ToStrings(CSVReader::SplitFields(text)), RegexSplit(text, separator)) << text;
    }
  };
  for (const std::string& text : fixed) check(text);
  // Short random lines over the characters that matter (std::regex recurses per character).
  std::mt19937 random(1234);
  const std::string alphabet = ",\"a\\ \r\n";
  // Seed and plain modulo make the 3000 texts the same on every run, so a failure can be repeated.
  // Lengths run from 0 to 23.
  for (int n = 0; n < 3000; ++n) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    check(text);
    // Two of the seven characters are line breaks, so many longer texts skip the field comparison
    // above. Removing the breaks gives every text a turn in SplitFields.
    std::string line = text;
    std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
    check(line);
  }
}

}  // namespace

// The shipped "Texts" asset: well formed, and a text for every code the game names in every
// language.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "localisation/csv_reader.h"
#include "localisation/text_codes.h"
#include "localisation/texts.h"
#include "session/game_catalogue.h"

namespace {

using Texts::LanguageCode;

// Binary mode keeps the line ends as they are on disk. If the file cannot be opened, a failure is
// recorded and the function still returns, with an empty string.
std::string ReadSourceFile(const std::string& relativePath) {
  std::ifstream in(std::string(RECESS_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << relativePath;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShippedTexts : public testing::Test {
 protected:
  // Runs once before the first test of the suite, so the file is read a single time and shared.
  // The tests only read it, and each builds its own table from it.
  static void SetUpTestSuite() {
    asset_ = new std::string(ReadSourceFile("assets/text/Texts.csv"));
  }
  static void TearDownTestSuite() { delete asset_; }
  static const std::string* asset_;
};
const std::string* ShippedTexts::asset_ = nullptr;

TEST_F(ShippedTexts, ParsesWithoutAProblem) {
  Texts::Texts table(*asset_);
  // Adds one failure per problem, so a single run lists them all.
  for (const std::string& p : table.problems()) ADD_FAILURE() << p;
  // An exact match fixes the names and order of the columns.
  EXPECT_EQ(CSVReader::SplitLines(*asset_).front(), "Code,EN,ES,FR,PT,RU,DE,IT,ID");
}

TEST_F(ShippedTexts, EveryCodeHasATextInEveryLanguage) {
  Texts::Texts table(*asset_);
  for (LanguageCode language : Texts::kAllLanguageCodes) {
    // ASSERT ends the whole test here, since without the language each code below would fail as
    // well.
    ASSERT_TRUE(table.HasLanguage(language)) << Texts::LanguageCodeName(language);
    for (const char* code : text_codes::kAllTextCodes) {
      // GetText would hide a gap behind a fall-back text; the pointer from Find can be tested for
      // null.
      const std::string* text = table.Find(language, code);
      ASSERT_NE(text, nullptr) << code << " in " << Texts::LanguageCodeName(language);
      EXPECT_FALSE(text->empty()) << code << " in " << Texts::LanguageCodeName(language);
      // The general reader would turn a number-only text into an int or a double, and it would no
      // longer be a string.
      EXPECT_FALSE(CSVReader::IsNumber(*text)) << code;
      // A stray space is a translation slip; the consent body ends in one before its link.
      bool endsInSpace = !text->empty() && text->back() == ' ';
      // Comparing two flags checks both directions: the consent body must end in a space and no
      // other text may. The std::string makes this a comparison of contents, not of pointers.
      EXPECT_EQ(endsInSpace, std::string(code) == text_codes::kConsentBody)
          << code << " in " << Texts::LanguageCodeName(language);
      EXPECT_NE(text->front(), ' ') << code << " in " << Texts::LanguageCodeName(language);
    }
  }
}

TEST_F(ShippedTexts, HoldsNoCodeUnknownToTheCode) {
  Texts::Texts table(*asset_);
  std::set<std::string> known(text_codes::kAllTextCodes.begin(), text_codes::kAllTextCodes.end());
  // A set drops duplicates, so a smaller size means that a code is listed twice.
  EXPECT_EQ(known.size(), text_codes::kAllTextCodes.size()) << "a code is listed twice";
  // Together with the test above this makes the two sets equal: each listed code has texts and
  // each code in the asset is listed.
  for (const std::string& code : table.codes()) EXPECT_TRUE(known.count(code)) << code;
}

TEST_F(ShippedTexts, TheGeneralReaderSeesOnlyStrings) {
  for (const CsvRow& row : CSVReader::Read(*asset_)) {
    // Nine is Code plus eight languages. A short line or a repeated column name would give fewer
    // entries.
    EXPECT_EQ(row.size(), 9u);
    for (const auto& [column, value] : row.entries()) {
      EXPECT_TRUE(std::holds_alternative<std::string>(value)) << column;
    }
  }
}

// The table is built with the reader's rules: on the shipped asset both see the same texts.
TEST_F(ShippedTexts, TableAgreesWithTheGeneralReader) {
  Texts::Texts table(*asset_);
  std::vector<CsvRow> rows = CSVReader::Read(*asset_);
  // A repeated code gives two rows in the reader but one code in the table, so the counts would
  // differ.
  ASSERT_EQ(rows.size(), table.codes().size());
  for (const CsvRow& row : rows) {
    // std::get throws if the code was converted to a number. The reference points into rows, which
    // outlives the loop.
    const std::string& code = std::get<std::string>(*row.Find("Code"));
    for (LanguageCode language : Texts::kAllLanguageCodes) {
      const CsvValue* cell = row.Find(std::string(Texts::LanguageCodeName(language)));
      ASSERT_NE(cell, nullptr) << code;
      EXPECT_EQ(table.GetText(language, code), std::get<std::string>(*cell)) << code;
    }
  }
}

// Every constant of text_codes.h must be in kAllTextCodes, or the checks above miss it.
TEST(TextCodes, EveryConstantIsListed) {
  // The constants cannot be listed from within the program, so the header is read as text and
  // searched.
  std::string header = ReadSourceFile("localisation/text_codes.h");
  std::set<std::string> listed(text_codes::kAllTextCodes.begin(), text_codes::kAllTextCodes.end());
  // Matches a declaration written on one line with a name starting with k; group 1 is the code
  // between the quotes.
  const std::regex constant(R"re(inline constexpr const char\* k\w+ = "([^"]*)";)re");
  size_t found = 0;
  for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) {
    ++found;
    EXPECT_TRUE(listed.count((*it)[1].str())) << (*it)[1].str() << " is not in kAllTextCodes";
  }
  // A listed constant that the pattern cannot match, for example one wrapped over two lines, makes
  // the count too small, and a code listed twice does the same.
  EXPECT_EQ(found, text_codes::kAllTextCodes.size());
}

TEST(TextCodes, GameListsFollowTheGameOrder) {
  EXPECT_STREQ(text_codes::kDifficultyCodes[0], "easy");
  EXPECT_STREQ(text_codes::kDifficultyCodes[1], "medium");
  EXPECT_STREQ(text_codes::kDifficultyCodes[2], "hard");
  // Each catalogue row names its own game's texts and art (a row copied without care would not).
  const char* games[] = {"redlight", "tugwar", "spinbattle", "caprace", "jumprope", "tag"};
  // Stops before the loop indexes the catalogue if its size is wrong.
  ASSERT_EQ(GameCatalogue().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    const GameInfo& row = GameCatalogue()[i];
    // Ids start at 1 while rows start at 0, so row 0 must have id 1 and row 5 id 6.
    EXPECT_EQ(static_cast<size_t>(row.id), i + 1);
    EXPECT_NE(std::string(row.nameCode).find(games[i]), std::string::npos);
    EXPECT_NE(std::string(row.summaryCode).find(games[i]), std::string::npos);
    EXPECT_NE(std::string(row.howToCode).find(games[i]), std::string::npos);
    EXPECT_NE(std::string(row.icon).find(games[i]), std::string::npos);
    EXPECT_NE(std::string(row.tutorialArt).find(games[i]), std::string::npos);
  }
}

}  // namespace

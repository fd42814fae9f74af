/*
 * Checks the text table from both ends: what a lookup returns for a CSV asset, sound or malformed,
 * and which language the game picks for a device. Assets are passed as string literals to the
 * table's constructor, which parses them at once, so each test can read the texts and the recorded
 * problems straight after. The language tests go from a plain language name, through the engine's
 * systemLanguage setting, to the environment variables of a desktop, with English as the answer
 * when nothing matches. The malformed assets are one parameterised suite, so each row runs and
 * fails as a test of its own.
 */
#include "localisation/texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "support/scoped_environment.h"

namespace {

using Texts::LanguageCode;

// Looks for a substring rather than a whole line, so the tests pin the telling part of a problem
// and leave the rest of its wording free. With no problems recorded the answer is false, even for
// an empty part.
bool AnyProblemContains(const Texts::Texts& table, const std::string& part) {
  for (const std::string& p : table.problems()) {
    if (p.find(part) != std::string::npos) return true;
  }
  return false;
}

// Three outcomes must stay apart: a text, a code that is not in the table (the code itself
// followed by the suffix) and a code whose field is empty (NoTextFound). An empty field that is
// present, as in the line for the code empty, is not a problem. The quoted comma in the greeting
// must not split the field.
TEST(Texts, LooksUpByLanguageAndCode) {
  Texts::Texts table("Code,EN,ES\ngreeting,\"Hello, friend\",Hola\nempty,,\n");
  EXPECT_TRUE(table.problems().empty());
  EXPECT_EQ(table.GetText(LanguageCode::EN, "greeting"), "Hello, friend");
  EXPECT_EQ(table.GetText(LanguageCode::ES, "greeting"), "Hola");
  EXPECT_EQ(table.GetText(LanguageCode::EN, "missing"), "missing Key Not Found");
  EXPECT_EQ(table.GetText(LanguageCode::ES, "empty"), "NoTextFound");
  // The empty code goes through the same not-found path, so the result is the bare suffix with its
  // leading space.
  EXPECT_EQ(table.GetText(LanguageCode::EN, ""), " Key Not Found");
}

TEST(Texts, LineEndsDoNotChangeTheTable) {
  // Covers a last line without a line end, CRLF line ends and a UTF-8 byte order mark. The mark is
  // a literal of its own because a hex escape takes in every hex digit that follows: joined to
  // Code, the C would become part of the last escape.
  const char* variants[] = {"Code,EN\na,A\nb,B", "Code,EN\r\na,A\r\nb,B\r\n",
                            "\xEF\xBB\xBF"
                            "Code,EN\na,A\nb,B\n"};
  for (const char* data : variants) {
    Texts::Texts table(data);
    EXPECT_TRUE(table.problems().empty()) << data;
    // A carriage return left on the line would show up here as a text of A plus that character,
    // and a mark left on the header would hide the Code column.
    EXPECT_EQ(table.GetText(LanguageCode::EN, "a"), "A");
    EXPECT_EQ(table.GetText(LanguageCode::EN, "b"), "B");
  }
}

// This overload takes a language name and is case-sensitive: spanish gives EN where Spanish gives
// ES. Text after the name is tolerated, as in Spanish (Mexico). Names the game has no texts for,
// and the empty name, give EN.
TEST(Texts, SystemLanguage) {
  struct Case {
    const char* name;
    LanguageCode expected;
  };
  const Case cases[] = {
      {"Spanish", LanguageCode::ES},
      {"French", LanguageCode::FR},
      {"Portuguese", LanguageCode::PT},
      {"Italian", LanguageCode::IT},
      {"Russian", LanguageCode::RU},
      {"German", LanguageCode::DE},
      {"Indonesian", LanguageCode::ID},
      {"Japanese", LanguageCode::EN},
      {"Unknown", LanguageCode::EN},
      {"English", LanguageCode::EN},
      {"", LanguageCode::EN},
      {"spanish", LanguageCode::EN},
      {"Spanish (Mexico)", LanguageCode::ES},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Texts::Texts::GetSystemLanguage(c.name), c.expected) << c.name;
}

// The device's language comes from the --system-language setting when it is given: every one
// of the eight by its English name.
TEST(Texts, SystemLanguageOfTheDevice) {
  // Unlike the lookup by name above, the setting also accepts lower case (german) and a locale
  // (de_AT).
  const std::pair<const char*, LanguageCode> cases[] = {
      {"English", LanguageCode::EN}, {"Spanish", LanguageCode::ES},
      {"French", LanguageCode::FR},  {"Portuguese", LanguageCode::PT},
      {"Russian", LanguageCode::RU}, {"German", LanguageCode::DE},
      {"Italian", LanguageCode::IT}, {"Indonesian", LanguageCode::ID},
      {"german", LanguageCode::DE},  {"de_AT", LanguageCode::DE},
      {"Klingon", LanguageCode::EN},
  };
  // The environment is made to disagree with the setting: it asks for French, then Spanish.
  // Klingon must still give EN, which shows that an unknown setting does not fall through to these
  // variables.
  testing_support::ScopedEnvironment env;
  env.Set("LANGUAGE", "fr");
  env.Set("LANG", "es_ES.UTF-8");
  for (const auto& [name, code] : cases) {
    engine::Engine device(engine::EngineSettings{.systemLanguage = name});
    EXPECT_EQ(Texts::Texts::GetSystemLanguage(device.platform()), code) << name;
  }
}

// A desktop's language, from the variables the C library reads for messages: LC_ALL outranks
// LC_MESSAGES, which outranks LANG; unless that locale is C or POSIX, LANGUAGE's list decides,
// its first language the game speaks winning.
TEST(Texts, SystemLanguageFromTheEnvironment) {
  // A null pointer and an empty string are different inputs here: the first leaves the variable
  // unset, the second sets it to nothing. Both must lead to the same choice.
  struct Case {
    const char* language;  // LANGUAGE; null: unset
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    LanguageCode expected;
  };
  // The first group varies LANG alone and shows that territory, encoding and modifier are ignored:
  // it_IT@euro is read as it. The code in, from in_ID, is the older one for Indonesian. In the
  // LANGUAGE rows, sv:nl:ru skips two languages without texts and gives RU, ::id:: skips the empty
  // entries, and C:de stops at C and gives EN, although both de and the locale ask for German.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", LanguageCode::DE},
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", LanguageCode::RU},
      {nullptr, nullptr, nullptr, "id_ID.UTF-8", LanguageCode::ID},
      {nullptr, nullptr, nullptr, "in_ID", LanguageCode::ID},
      {nullptr, nullptr, nullptr, "es_MX.UTF-8", LanguageCode::ES},
      {nullptr, nullptr, nullptr, "fr_CA.ISO-8859-1", LanguageCode::FR},
      {nullptr, nullptr, nullptr, "pt_BR.UTF-8", LanguageCode::PT},
      {nullptr, nullptr, nullptr, "it_IT@euro", LanguageCode::IT},
      {nullptr, nullptr, nullptr, "en_GB.UTF-8", LanguageCode::EN},
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", LanguageCode::EN},
      {nullptr, nullptr, nullptr, "C.UTF-8", LanguageCode::EN},
      {nullptr, nullptr, nullptr, nullptr, LanguageCode::EN},
      // LC_ALL outranks LC_MESSAGES, which outranks LANG; empty counts as unset.
      {nullptr, "ru_RU.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", LanguageCode::RU},
      {nullptr, nullptr, "de_DE.UTF-8", "es_ES.UTF-8", LanguageCode::DE},
      {nullptr, "", "", "id_ID.UTF-8", LanguageCode::ID},
      // LANGUAGE comes first, unless the locale is C or POSIX.
      {"de_DE:fr", nullptr, nullptr, "es_ES.UTF-8", LanguageCode::DE},
      {"sv:nl:ru", nullptr, nullptr, "es_ES.UTF-8", LanguageCode::RU},
      {"pt_BR:pt:en", "it_IT.UTF-8", nullptr, nullptr, LanguageCode::PT},
      {"::id::", nullptr, nullptr, "en_US.UTF-8", LanguageCode::ID},
      {"en:de", nullptr, nullptr, "de_DE.UTF-8", LanguageCode::EN},
      {"C:de", nullptr, nullptr, "de_DE.UTF-8", LanguageCode::EN},
      {"de", nullptr, nullptr, "C", LanguageCode::EN},
      {"de", "POSIX", nullptr, "fr_FR.UTF-8", LanguageCode::EN},
      {"de", nullptr, nullptr, nullptr, LanguageCode::EN},
      {"", nullptr, nullptr, "ru_RU.UTF-8", LanguageCode::RU},
      // A list none of whose languages the game speaks reads the untranslated texts, as
      // gettext does; the locale is not consulted then.
      {"sv:nl", nullptr, nullptr, "de_DE.UTF-8", LanguageCode::EN},
  };
  for (const Case& c : cases) {
    // Building a std::string from a null pointer is undefined, so an unset variable is shown as a
    // dash. An empty one shows as nothing after the equals sign, which keeps the two apart in a
    // failure message.
    auto shown = [](const char* v) { return std::string(v ? v : "-"); };
    SCOPED_TRACE("LANGUAGE=" + shown(c.language) + " LC_ALL=" + shown(c.lcAll) +
                 " LC_MESSAGES=" + shown(c.lcMessages) + " LANG=" + shown(c.lang));
    testing_support::ScopedEnvironment env;
    // All four variables are set in every row, the null ones too, so that the language of the
    // machine running the tests cannot leak into the result. This comes before the engine is
    // built, so it does not matter whether the platform reads them on construction or on the
    // query.
    env.Set("LANGUAGE", c.language);
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    engine::Engine device;
    EXPECT_EQ(Texts::Texts::GetSystemLanguage(device.platform()), c.expected);
  }
}

// What a broken asset does: the table keeps what it can, and every problem names its line.
struct MalformedCase {
  // Also the source of the test's name, so two rows must still differ once their punctuation and
  // spaces have become underscores.
  const char* what;
  const char* asset;
  // An empty list is a claim too: the asset must raise no problem at all.
  std::vector<std::string> problemParts;  // each must appear in some problem line
  LanguageCode language;
  const char* code;
  const char* expectedText;
};

// Carries no state; it exists to tie the test body to the rows instantiated below.
class TextsMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(TextsMalformed, KeepsWhatItCanAndNamesTheLine) {
  const MalformedCase& c = GetParam();
  Texts::Texts table(c.asset);
  EXPECT_EQ(table.GetText(c.language, c.code), c.expectedText);
  // Compares the two emptiness flags, so a row without parts fails on any problem and a row with
  // parts fails if none was recorded. The number of problems is not checked.
  EXPECT_EQ(table.problems().empty(), c.problemParts.empty());
  for (const std::string& part : c.problemParts) {
    EXPECT_TRUE(AnyProblemContains(table, part)) << "no problem mentions \"" << part << "\"";
  }
}

// Some rows need tracing. The missing closing quote leaves one quote in the line, and only the
// comma after it splits, so the code becomes k,"Hi and its EN text Hola. The unquoted comma gives
// three fields for two columns: Hello is kept and the rest dropped. A short line reads as missing
// its last languages, so FR falls back to EN's Hi; when EN itself is the missing one, the code
// counts as not found. An EN field that is present but empty still answers the fall-back, hence
// NoTextFound in the last row.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextsMalformed,
    testing::Values(MalformedCase{"unknown column",
                                  "Code,EN,XX,en\nk,Hi,Yo,Lo",
                                  {"line 1", "'XX'", "'en'"},
                                  LanguageCode::EN,
                                  "k",
                                  "Hi"},
                    MalformedCase{"quoted column name",
                                  "Code,\"ES\"\nk,Hola",
                                  {"line 1", "'\"ES\"'"},
                                  LanguageCode::ES,
                                  "k",
                                  "k Key Not Found"},
                    MalformedCase{"repeated language column",
                                  "Code,EN,EN\nk,First,Second",
                                  {"line 1", "repeats a language"},
                                  LanguageCode::EN,
                                  "k",
                                  "First"},
                    MalformedCase{"repeated code: the first wins",
                                  "Code,EN\nk,First\nk,Second",
                                  {"line 3", "repeats line 2"},
                                  LanguageCode::EN,
                                  "k",
                                  "First"},
                    MalformedCase{"short line falls back to EN",
                                  "Code,EN,ES,FR\nk,Hi",
                                  {"line 2", "ES, FR"},
                                  LanguageCode::FR,
                                  "k",
                                  "Hi"},
                    MalformedCase{"short line without EN either",
                                  "Code,ES,EN\nk,Hola",
                                  {"line 2", "EN"},
                                  LanguageCode::EN,
                                  "k",
                                  "k Key Not Found"},
                    MalformedCase{"number-only text kept as written",
                                  "Code,EN\nk,05",
                                  {"line 2", "number '05'"},
                                  LanguageCode::EN,
                                  "k",
                                  "05"},
                    MalformedCase{"number-only code kept as written",
                                  "Code,EN\n7,Seven",
                                  {"line 2", "code '7' is a number"},
                                  LanguageCode::EN,
                                  "7",
                                  "Seven"},
                    MalformedCase{"unquoted comma",
                                  "Code,EN\nk,Hello, world",
                                  {"line 2", "3 fields but the header has 2"},
                                  LanguageCode::EN,
                                  "k",
                                  "Hello"},
                    MalformedCase{"missing closing quote",
                                  "Code,EN,ES\nk,\"Hi,Hola",
                                  {"line 2", "odd number of double quotes"},
                                  LanguageCode::EN,
                                  "k,\"Hi",
                                  "Hola"},
                    MalformedCase{"forgotten code",
                                  "Code,EN\n,Hello\nk,Hi",
                                  {"line 2", "without a code"},
                                  LanguageCode::EN,
                                  "k",
                                  "Hi"},
                    MalformedCase{"quoted empty code",
                                  "Code,EN\n\"\",Hello",
                                  {"line 2", "code is empty"},
                                  LanguageCode::EN,
                                  "",
                                  " Key Not Found"},
                    MalformedCase{"no Code column",
                                  "Key,EN\nk,Hi",
                                  {"line 1", "no \"Code\" column"},
                                  LanguageCode::EN,
                                  "k",
                                  "k Key Not Found"},
                    MalformedCase{"Code not first still works",
                                  "EN,Code\nHi,k",
                                  {"line 1", "should be the first"},
                                  LanguageCode::EN,
                                  "k",
                                  "Hi"},
                    MalformedCase{
                        "empty asset", "", {"empty"}, LanguageCode::EN, "k", "k Key Not Found"},
                    MalformedCase{"header only",
                                  "Code,EN\n",
                                  {"holds no texts"},
                                  LanguageCode::EN,
                                  "k",
                                  "k Key Not Found"},
                    // Not problems: a language without a column uses EN; blank lines are fine.
                    MalformedCase{"language without a column",
                                  "Code,EN,ES\n\nk,Hi,Hola\n\n",
                                  {},
                                  LanguageCode::RU,
                                  "k",
                                  "Hi"},
                    MalformedCase{"no EN column for a missing language",
                                  "Code,ES\nk,Hola",
                                  {},
                                  LanguageCode::DE,
                                  "k",
                                  "k Key Not Found"},
                    MalformedCase{"EN fall-back that is empty",
                                  "Code,EN,ES\nk,",
                                  {"line 2", "ES"},
                                  LanguageCode::ES,
                                  "k",
                                  "NoTextFound"}),
    [](const testing::TestParamInfo<MalformedCase>& param) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so every
      // other character becomes an underscore: "short line falls back to EN" turns into
      // short_line_falls_back_to_EN.
      std::string name;
      for (const char* p = param.param.what; *p; ++p) {
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
      }
      return name;
    });

TEST(Texts, KeepsAtMostALimitedNumberOfProblemLinesButCountsAll) {
  std::string asset = "Code,EN\nk,First\n";
  for (int i = 0; i < 120; ++i) asset += "k,Again\n";
  Texts::Texts table(asset);
  EXPECT_EQ(table.problems().size(), Texts::Texts::kMaxProblemLines);
  EXPECT_EQ(table.problemCount(), 120u);
  EXPECT_EQ(table.GetText(LanguageCode::EN, "k"), "First");
}

}  // namespace

// The portable number reader must read exactly what std::from_chars (which the desktop used
// before) reads: the same texts accepted, the same values, the same texts refused.
#include "engine/core/parse_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kTexts = {
    "0",   "1",   "-1",    "12.5",  "-0.25",   ".5",
    "5.",  "1e3", "1E3",   "1e-3",  "-1.5e+2", "1e",
    "e1",  "+1",  " 1",    "1 ",    "0x10",    "",
    "-",   ".",   "1.2.3", "1e400", "-1e400",  "3.4028235e38",
    "1,5", "--1", "1e+",   "007",   "0.1",     "123456789.123456789"};

TEST(ParseNumberTest, FloatsReadAsFromCharsReadsThem) {
  for (const std::string& text : kTexts) {
    SCOPED_TRACE("\"" + text + "\"");
    float expected = -7.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
    const bool fromCharsTakes = ec == std::errc() && end == text.data() + text.size();
    float got = -7.0f;
    ASSERT_EQ(engine::ParseFloat(text, &got), fromCharsTakes);
    EXPECT_EQ(got, fromCharsTakes ? expected : -7.0f);  // a refused text leaves it alone
  }
}

// from_chars reads these; every caller refuses what is not finite, and so does the reader.
TEST(ParseNumberTest, InfinityAndNanAreRefused) {
  float f = 0.0f;
  double d = 0.0;
  for (const char* text : {"inf", "-inf", "nan", "infinity"}) {
    EXPECT_FALSE(engine::ParseFloat(text, &f)) << text;
    EXPECT_FALSE(engine::ParseDouble(text, &d)) << text;
  }
}

TEST(ParseNumberTest, DoublesReadAsFromCharsReadsThem) {
  for (const std::string& text : kTexts) {
    SCOPED_TRACE("\"" + text + "\"");
    double expected = -7.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
    const bool fromCharsTakes = ec == std::errc() && end == text.data() + text.size();
    double got = -7.0;
    ASSERT_EQ(engine::ParseDouble(text, &got), fromCharsTakes);
    EXPECT_EQ(got, fromCharsTakes ? expected : -7.0);
  }
}

}  // namespace

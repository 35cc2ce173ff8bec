/*
 * Fixes which texts ParseNumber accepts, the exact value they give and the ConversionError for the
 * rest. Digits are gathered into one number that is then scaled by a power of ten, so overflow can
 * arise in either step, while a scale far below the range gives zero. The decimal mark is passed
 * in by the caller.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/conversion_error.h"
#include "core/parse.h"

namespace manovo2 {
namespace {

// Values are compared exactly. 1e600 is therefore written as a product of powers (24 + 64 + 512),
// whose roundings are part of the expected value.
TEST(ParseNumber, AcceptedTexts) {
  struct Case {
    const char* text;
    Extended value;
  };
  const Case cases[] = {
      {"12", 12.0L},
      {"  12  ", 12.0L},
      {"+5", 5.0L},
      {"-5", -5.0L},
      {".", 0.0L},
      {"-.", -0.0L},
      {"+.", 0.0L},
      {"1e", 1.0L},
      {"1e-", 1.0L},
      {"1e+", 1.0L},
      {"1.5e3", 1500.0L},
      {"1.5E-3", 0.0015L},
      {"5.", 5.0L},
      {".5", 0.5L},
      {"1e-4999", 0.0L},
      {"0e4999", 0.0L},
      {"1e600", 1e24L * 1e64L * 1e512L},
      {"1e0000000003", 1000.0L},
      {"101.325", 101.325L},
      {"0.0000000000000000000000000000001", 1e-31L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumber(c.text, "."), c.value);
  }
  // -0 and 0 compare equal, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(ParseNumber("-0", ".")));
}

// Blanks around a number are accepted, but tabs and inner blanks are not. 1e4933 is just above the
// largest Extended, about 1.19e4932.
TEST(ParseNumber, RejectedTexts) {
  for (const char* text : {"",    " ",   "-",   "+",    "e5",     "1,5",     "1.2.3",  "1 e5",   "- 5",  "1x",   "\t1",
                           "1\t", "--1", "+-1", "1e5.", "1e5000", "1e50000", "1e4999", "1e4933", "1ee5", "0x10", "١"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseNumber(text, "."), ConversionError);
  }
}

TEST(ParseNumber, ErrorMessageNamesTheText) {
  try {
    ParseNumber("1x", ".");
    FAIL();
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), "'1x' は浮動小数点数ではありません");
  }
}

// 5000 nines with e-400 would be about 1e4600, which is in range, but the digits overflow before
// the scale is applied.
TEST(ParseNumber, AccumulatorOverflowIsRejectedEvenWhenScaledDown) {
  const std::string digits(5000, '9');
  EXPECT_THROW(ParseNumber(digits + "e-400", "."), ConversionError);
  EXPECT_THROW(ParseNumber(digits, "."), ConversionError);
}

TEST(ParseNumber, ScaleFarBelowRangeIsZero) {
  // 6000 fraction digits push the scale below -5120.
  const std::string text = "0." + std::string(5999, '0') + "1e-10";
  EXPECT_EQ(ParseNumber(text, "."), 0.0L);
}

TEST(ParseNumber, DecimalMarkFromTheLocale) {
  EXPECT_EQ(ParseNumber("1,5", ","), 1.5L);
  EXPECT_THROW(ParseNumber("1.5", ","), ConversionError);
  EXPECT_EQ(ParseNumber("1٫5", "٫"), 1.5L);
}

// Shifting by 0 to 63 bits varies the length of the numbers, and the fixed seed repeats the same
// ones on each run.
TEST(ParseNumber, IntegersUpTo19DigitsAreExact) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 5000; ++i) {
    const unsigned long long n = random() >> (random() % 64);
    EXPECT_EQ(ParseNumber(std::to_string(n), "."), static_cast<Extended>(n)) << n;
  }
}

TEST(NotANumberMessage, QuotesTheTextAboveAnEmptyLine) {
  EXPECT_EQ(NotANumberMessage("1x"), "\"1x\"\r\n\r\nは数値ではありません。");
  EXPECT_EQ(NotANumberMessage(""), "\"\"\r\n\r\nは数値ではありません。");
}

}  // namespace
}  // namespace manovo2

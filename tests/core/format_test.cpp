// The number formatter: directive syntax, layouts, limits and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/conversion_error.h"
#include "core/format.h"
#include "core/parse.h"

namespace manovo2 {
namespace {

const NumberLocale kDotLocale;

struct Case {
  const char* name;
  const char* format;
  Extended value;
  const char* text;
};

void ExpectTexts(const Case* begin, const Case* end, const NumberLocale& locale = kDotLocale) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    EXPECT_EQ(ExpandFormat(c->format, c->value, locale), c->text);
  }
}

TEST(ExpandFormat, DirectiveSyntax) {
  const Case cases[] = {
      {"PrecisionAbove18ActsAs15", "%.20g", 1.0L / 3.0L, "0.333333333333333"},
      // However many digits it has: no error, no overflow.
      {"FiveDigitPrecisionActsAs15", "%-4.10000g", 101.325L, "101.325"},
      {"FiveDigitPrecisionActsAs15InE", "%.10000e", 101.325L, "1.01325000000000E+002"},
      {"PrecisionBeyondAnyIntegerActsAs15", "%.99999999999999999999999999g", 1.0L / 3.0L, "0.333333333333333"},
      {"FiveDigitPrecisionFixedTakesTwoDecimals", "%.10000f", 1.5L, "1.50"},
      {"HugePrecisionNumberTakesTwoDecimals", "%.99999999999999999999n", 1234.5L, "1,234.50"},
      {"PrecisionOneActsAsTwo", "%.1g", 123.0L, "1.2E002"},
      {"PrecisionZeroActsAsTwo", "%.0e", 123.0L, "1.2E+002"},
      {"DotWithoutDigitsIsPrecisionZero", "%.g", 123.0L, "1.2E002"},
      {"NoPrecisionIs15", "%g", 0.1L, "0.1"},
      {"UpperCaseGeneral", "%G", 2.0L, "2"},
      {"UpperCaseScientific", "%.3E", 2.0L, "2.00E+000"},
      {"RightJustified", "%12.3e", 101325.0L, "   1.01E+005"},
      {"LeftJustified", "%-12.3e", 101325.0L, "1.01E+005   "},
      {"WidthNeverCuts", "%3.5g", 101325.0L, "1.0133E005"},
      {"MinusBeforeIndexHasNoEffect", "%-0:6.5g", 1.0L, "     1"},
      {"MinusAfterIndex", "%0:-6.5g", 1.0L, "1     "},
      {"IndexZeroTwice", "%0:.5g %0:.3e", 5.0L, "5 5.00E+000"},
      {"PercentPercent", "100%% %.5g", 5.0L, "100% 5"},
      {"LiteralTextKept", "p=%.5g kPa", 5.0L, "p=5 kPa"},
      {"LoneTrailingPercentDropped", "ab%", 5.0L, "ab"},
      {"UnfinishedAfterDot", "ab%-4.", 5.0L, "ab"},
      {"UnfinishedAfterMinus", "ab%-", 5.0L, "ab"},
      {"UnfinishedInsideDigits", "ab%12", 5.0L, "ab"},
      {"UnfinishedAfterColon", "ab%0:", 5.0L, "ab"},
      {"UnfinishedAfterStar", "ab%*", 5.0L, "ab"},
      {"Utf8LiteralsCopied", "圧力 %.5g", 5.0L, "圧力 5"},
  };
  ExpectTexts(std::begin(cases), std::end(cases));
}

TEST(ExpandFormat, FixedNumberAndCurrencyLayouts) {
  const Case cases[] = {
      {"FixedDefaultTwoDecimals", "%f", 1234.5L, "1234.50"},
      {"FixedHalfUp", "%.0f", 2.5L, "3"},
      {"FixedSmallBecomesZero", "%.2f", 0.004L, "0.00"},
      {"FixedNegativeSmallIsUnsigned", "%.2f", -0.004L, "0.00"},
      {"FixedRoundsIntoFirstDecimal", "%.3f", 0.0005L, "0.001"},
      {"FixedLeadingZerosOfFraction", "%.5f", 0.00123L, "0.00123"},
      {"FixedNegative", "%.1f", -12.34L, "-12.3"},
      {"FixedPrecisionAbove18IsTwo", "%.19f", 1.5L, "1.50"},
      {"FixedZero", "%.3f", 0.0L, "0.000"},
      {"NumberGroups", "%n", 1234567.891L, "1,234,567.89"},
      {"NumberCarryAddsGroup", "%.0n", 999.5L, "1,000"},
      {"NumberBelowOne", "%n", 0.5L, "0.50"},
      {"NumberNegative", "%.0n", -1234.0L, "-1,234"},
      {"FixedAt1e18IsGeneral", "%.2f", 1e20L, "1E20"},
      {"FixedAt1e18NoMinimumAboveFour", "%.6f", 1.5e19L, "1.5E19"},
      {"FixedAt1e18ZeroDecimals", "%.0f", 1e18L, "1E18"},
      {"FixedJustBelow1e18", "%.0f", 999999999999999999.0L, "999999999999999999"},
  };
  ExpectTexts(std::begin(cases), std::end(cases));
}

TEST(ExpandFormat, CurrencyPatterns) {
  NumberLocale yen;
  yen.currencySymbol = "¥";
  struct Row {
    int positive;
    int negative;
    Extended value;
    const char* text;
  };
  const Row rows[] = {
      {0, 1, 1234.5L, "¥1,235"}, {0, 1, -1234.5L, "-¥1,235"}, {1, 0, 5.0L, "5¥"},
      {2, 0, 5.0L, "¥ 5"},       {3, 15, -5.0L, "(5 ¥)"},     {3, 0, -5.0L, "(¥5)"},
      {9, 13, -5.0L, "5- ¥"},    {200, 200, -5.0L, "(5 ¥)"},  {200, 200, 5.0L, "5 ¥"},
  };
  for (const Row& row : rows) {
    yen.currencyPattern = static_cast<std::uint8_t>(row.positive);
    yen.negativeCurrencyPattern = static_cast<std::uint8_t>(row.negative);
    EXPECT_EQ(ExpandFormat("%m", row.value, yen), row.text) << row.positive << "/" << row.negative;
  }
  yen.currencyDigits = 2;
  yen.currencyPattern = 0;
  EXPECT_EQ(ExpandFormat("%m", 1.5L, yen), "¥1.50");
  EXPECT_EQ(ExpandFormat("%.1m", 1.25L, yen), "¥1.3");
}

TEST(ExpandFormat, LocaleMarks) {
  NumberLocale comma;
  comma.decimalMark = ",";
  comma.groupMark = ".";
  const Case cases[] = {
      {"GeneralComma", "%-4.5g", 101.325L, "101,33"},
      {"ScientificComma", "%3.3e", 101.325L, "1,01E+002"},
      {"NumberSwapsMarks", "%n", 1234.5L, "1.234,50"},
  };
  ExpectTexts(std::begin(cases), std::end(cases), comma);

  NumberLocale bare;
  bare.groupMark.clear();
  bare.decimalMark.clear();
  EXPECT_EQ(ExpandFormat("%n", 1234.5L, bare), "123450");
}

TEST(ExpandFormat, SpecialValues) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Case cases[] = {
      {"Infinity", "%3.3e", inf, "INF"},
      {"NegativeInfinity", "%-4.5g", -inf, "-INF"},
      {"NotANumber", "%.2f", std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
      {"PaddedLikeText", "%6g", -inf, "  -INF"},
  };
  ExpectTexts(std::begin(cases), std::end(cases));
}

struct ErrorCase {
  const char* format;
  const char* message;
};

TEST(ExpandFormat, ErrorsQuoteTheDirective) {
  const ErrorCase cases[] = {
      {"%d", "書式文字列 '%d' は正しくないか引数の型と一致しません"},
      {"x %-10.3s y", "書式文字列 '%-10.3s' は正しくないか引数の型と一致しません"},
      {"%5 ", "書式文字列 '%5 ' は正しくないか引数の型と一致しません"},
      {"%:g", "書式文字列 '%:' は正しくないか引数の型と一致しません"},
      {"%あ", "書式文字列 '%あ' は正しくないか引数の型と一致しません"},
      {"%g %g", "書式文字列 '%g' の引数が見つかりません"},
      {"%1:g", "書式文字列 '%1:g' の引数が見つかりません"},
      {"%*.3e", "書式文字列 '%*.3e' の引数が見つかりません"},
      {"%g %d", "書式文字列 '%d' の引数が見つかりません"},
      {"%99999999999999999999999:g", "書式文字列 '%99999999999999999999999:g' の引数が見つかりません"},
      // Only the first 31 bytes of a long directive are quoted.
      {"%0000000000000000000000000000000005d",
       "書式文字列 '%000000000000000000000000000000' は正しくないか引数の型と一致しません"},
      // Widths beyond the limit are refused, not allocated.
      {"%10000g", "書式文字列 '%10000g' は正しくないか引数の型と一致しません"},
      {"%10000.10000g", "書式文字列 '%10000.10000g' は正しくないか引数の型と一致しません"},
      {"%0:-99999999999999999999999999999g",
       "書式文字列 '%0:-999999999999999999999999999' は正しくないか引数の型と一致しません"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.format);
    try {
      ExpandFormat(c.format, 1.0L, kDotLocale);
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ExpandFormat, QuotedDirectiveNeverEndsInACutCharacter) {
  // 30 bytes, then a three-byte letter: the cut at 31 would split it.
  const std::string format = "%" + std::string(29, '1') + "あ";
  try {
    ExpandFormat(format, 1.0L, kDotLocale);
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), "書式文字列 '%" + std::string(29, '1') + "' は正しくないか引数の型と一致しません");
  }
}

TEST(ExpandFormat, WideButBoundedOutput) {
  EXPECT_EQ(ExpandFormat("%9999g", 1.0L, kDotLocale).size(), 9999u);
  std::string many;
  for (int i = 0; i < 200; ++i) many += "%0:9999g";
  EXPECT_THROW(ExpandFormat(many, 1.0L, kDotLocale), ConversionError);
  const std::string longLiteral(3 << 20, 'x');
  EXPECT_EQ(ExpandFormat(longLiteral, 1.0L, kDotLocale).size(), longLiteral.size());
}

TEST(ExpandFormat, ArbitraryBytesEndInTextOrError) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string alphabet = "%%%-:.*0123456789egfmnEGd ";
  for (int round = 0; round < 20000; ++round) {
    std::string format;
    const int length = round % 24;
    for (int i = 0; i < length; ++i) {
      format += (i % 3 == 0) ? static_cast<char>(byte(random)) : alphabet[byte(random) % alphabet.size()];
    }
    try {
      const std::string text = ExpandFormat(format, 101.325L, kDotLocale);
      EXPECT_LE(text.size(), kMaxExpandedLength + format.size());
    } catch (const ConversionError&) {
    }
  }
}

// Eighteen digits written and read back land within a few units of the
// 18th digit, for values over the whole extended range.
TEST(ExpandFormat, ScientificRoundTripsThroughParse) {
  std::mt19937_64 random(2024);
  for (int round = 0; round < 20000; ++round) {
    const Extended mantissa = 1.0L + static_cast<Extended>(random() >> 11) / 9007199254740992.0L;
    const int exponent = static_cast<int>(random() % 26000) - 13000;
    const Extended value = std::ldexp(mantissa, exponent) * ((round & 1) ? -1 : 1);
    const std::string text = ExpandFormat("%.18e", value, kDotLocale);
    const Extended back = ParseNumber(text, ".");
    EXPECT_LE(std::fabs(back - value), std::fabs(value) * 1e-16L) << text;
  }
}

}  // namespace
}  // namespace manovo2

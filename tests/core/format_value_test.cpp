// Field texts for whole pressures, both styles, all option combinations.
#include <gtest/gtest.h>

#include <limits>

#include "core/conversion_error.h"
#include "core/format.h"
#include "core/format_value.h"
#include "core/parse.h"
#include "core/units.h"
#include "settings/display_settings.h"

namespace manovo2 {
namespace {

// Checks how FormatValue turns a pressure into field text under each style, and how
// RewriteExponent reshapes the part after the "E". The plain style expands significantFormat; the
// exponent style expands exponentFormat and then applies the plus-sign and zero-suppress options
// to the result. The worked examples get their values from ComputeAllUnits or ParseNumber and
// compare one value with a text per option pair. The later tests change format strings, marks and
// exponent tails to pin down the fallback text and the errors.
const NumberLocale kDotLocale;

// tag counts from 1, so a row belongs to values[tag - 1]. The last four columns name the plus-sign
// option first and zero suppression second: onOff has the plus sign shown and the zeros kept.
struct WorkedRow {
  int tag;
  const char* plain;
  const char* scientific;  // "%3.3e" before the rewrite
  const char* offOff;
  const char* onOff;
  const char* offOn;
  const char* onOn;
};

// Starts from the defaults, so both format strings keep their default texts unless a test replaces
// them afterwards.
DisplayOptions Exponent(bool plus, bool suppress) {
  DisplayOptions options = DefaultDisplayOptions();
  options.showExpFormat = true;
  options.showExpPlusSign = plus;
  options.showExpZeroSuppress = suppress;
  return options;
}

// Formats one value six ways. The ExpandFormat line checks the text before the exponent is
// rewritten, so if it passes while the lines after it fail, the trouble lies in FormatValue or its
// options rather than in the formatter.
void ExpectRow(const WorkedRow& row, Extended value) {
  SCOPED_TRACE(testing::Message() << "tag " << row.tag);
  EXPECT_EQ(FormatValue(value, DefaultDisplayOptions(), kDotLocale), row.plain);
  EXPECT_EQ(ExpandFormat("%3.3e", value, kDotLocale), row.scientific);
  EXPECT_EQ(FormatValue(value, Exponent(false, false), kDotLocale), row.offOff);
  EXPECT_EQ(FormatValue(value, Exponent(true, false), kDotLocale), row.onOff);
  EXPECT_EQ(FormatValue(value, Exponent(false, true), kDotLocale), row.offOn);
  EXPECT_EQ(FormatValue(value, Exponent(true, true), kDotLocale), row.onOn);
}

TEST(WorkedExamples, OneStandardAtmosphereAbsolute) {
  // The plain column has five significant digits: 1013.25 becomes 1013.3. Tag 15 holds 101325,
  // whose six integer digits do not fit into five, so even the plain style writes an exponent,
  // 1.0133E005.
  const WorkedRow rows[] = {
      {1, "760", "7.60E+002", "7.60E002", "7.60E+002", "7.60E2", "7.60E+2"},
      {2, "1013.3", "1.01E+003", "1.01E003", "1.01E+003", "1.01E3", "1.01E+3"},
      {3, "101.33", "1.01E+002", "1.01E002", "1.01E+002", "1.01E2", "1.01E+2"},
      {4, "0.10133", "1.01E-001", "1.01E-001", "1.01E-001", "1.01E-1", "1.01E-1"},
      {5, "14.696", "1.47E+001", "1.47E001", "1.47E+001", "1.47E1", "1.47E+1"},
      {6, "10342", "1.03E+004", "1.03E004", "1.03E+004", "1.03E4", "1.03E+4"},
      {7, "1", "1.00E+000", "1.00E000", "1.00E+000", "1.00E0", "1.00E+0"},
      {15, "1.0133E005", "1.01E+005", "1.01E005", "1.01E+005", "1.01E5", "1.01E+5"},
      {17, "1.0332", "1.03E+000", "1.03E000", "1.03E+000", "1.03E0", "1.03E+0"},
  };
  const DisplayArray values = ComputeAllUnits(101325.0L);
  for (const WorkedRow& row : rows) ExpectRow(row, values[row.tag - 1]);
  // Gauge units measure from one atmosphere, so at 101325 they read 101325 - 101325 = 0. Zero
  // still gets a full exponent in the exponent style.
  for (int gaugeTag : {8, 9, 10, 11, 12, 13, 14, 16, 18}) {
    ExpectRow({gaugeTag, "0", "0.00E+000", "0.00E000", "0.00E+000", "0.00E0", "0.00E+0"}, values[gaugeTag - 1]);
  }
}

TEST(WorkedExamples, AbsoluteVacuumGivesNegatedGaugeTexts) {
  // With no absolute pressure the gauge units read minus one atmosphere. Tags 8 to 14 mirror tags
  // 1 to 7 of the test above, 16 mirrors 15 and 18 mirrors 17, each with a minus in front.
  const WorkedRow rows[] = {
      {8, "-760", "-7.60E+002", "-7.60E002", "-7.60E+002", "-7.60E2", "-7.60E+2"},
      {9, "-1013.3", "-1.01E+003", "-1.01E003", "-1.01E+003", "-1.01E3", "-1.01E+3"},
      {10, "-101.33", "-1.01E+002", "-1.01E002", "-1.01E+002", "-1.01E2", "-1.01E+2"},
      {11, "-0.10133", "-1.01E-001", "-1.01E-001", "-1.01E-001", "-1.01E-1", "-1.01E-1"},
      {12, "-14.696", "-1.47E+001", "-1.47E001", "-1.47E+001", "-1.47E1", "-1.47E+1"},
      {13, "-10342", "-1.03E+004", "-1.03E004", "-1.03E+004", "-1.03E4", "-1.03E+4"},
      {14, "-1", "-1.00E+000", "-1.00E000", "-1.00E+000", "-1.00E0", "-1.00E+0"},
      {16, "-1.0133E005", "-1.01E+005", "-1.01E005", "-1.01E+005", "-1.01E5", "-1.01E+5"},
      {18, "-1.0332", "-1.03E+000", "-1.03E000", "-1.03E+000", "-1.03E0", "-1.03E+0"},
  };
  const DisplayArray values = ComputeAllUnits(0.0L);
  for (const WorkedRow& row : rows) ExpectRow(row, values[row.tag - 1]);
  // The absolute units must read a plain zero here, without the minus of the gauge rows.
  for (int absoluteTag : {1, 2, 3, 4, 5, 6, 7, 15, 17}) {
    ExpectRow({absoluteTag, "0", "0.00E+000", "0.00E000", "0.00E+000", "0.00E0", "0.00E+0"}, values[absoluteTag - 1]);
  }
}

TEST(WorkedExamples, FurtherValues) {
  struct Row {
    const char* value;
    const char* plain;
    const char* scientific;
    const char* offOff;
    const char* onOn;
  };
  // The layout is chosen after rounding to five digits. 99999.4 rounds to 99999 and stays plain,
  // while 99999.5 rounds to 100000, which has six digits, and becomes 1E005. At the small end
  // 0.0000999995 rounds up to 0.0001 and stays plain, but 0.000099999 already has five digits,
  // lies below 0.0001 and becomes 9.9999E-005.
  const Row rows[] = {
      {"0.00001", "1E-005", "1.00E-005", "1.00E-005", "1.00E-5"},
      {"0.000099999", "9.9999E-005", "1.00E-004", "1.00E-004", "1.00E-4"},
      {"0.0001", "0.0001", "1.00E-004", "1.00E-004", "1.00E-4"},
      {"0.00099999", "0.00099999", "1.00E-003", "1.00E-003", "1.00E-3"},
      {"0.000123455", "0.00012346", "1.23E-004", "1.23E-004", "1.23E-4"},
      {"0.5", "0.5", "5.00E-001", "5.00E-001", "5.00E-1"},
      {"9.99995", "10", "1.00E+001", "1.00E001", "1.00E+1"},
      {"12344.5", "12345", "1.23E+004", "1.23E004", "1.23E+4"},
      {"99999.4", "99999", "1.00E+005", "1.00E005", "1.00E+5"},
      {"99999.5", "1E005", "1.00E+005", "1.00E005", "1.00E+5"},
      {"123456", "1.2346E005", "1.23E+005", "1.23E005", "1.23E+5"},
      {"1e20", "1E020", "1.00E+020", "1.00E020", "1.00E+20"},
      {"1e1000", "1E1000", "1.00E+1000", "1.00E1000", "1.00E+1000"},
      {"-0.004", "-0.004", "-4.00E-003", "-4.00E-003", "-4.00E-3"},
      {"0.0000999995", "0.0001", "1.00E-004", "1.00E-004", "1.00E-4"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    // The value starts as text, so a mistake in ParseNumber would show up here as a wrong field
    // text as well.
    const Extended value = ParseNumber(row.value, ".");
    EXPECT_EQ(FormatValue(value, DefaultDisplayOptions(), kDotLocale), row.plain);
    EXPECT_EQ(ExpandFormat("%3.3e", value, kDotLocale), row.scientific);
    EXPECT_EQ(FormatValue(value, Exponent(false, false), kDotLocale), row.offOff);
    EXPECT_EQ(FormatValue(value, Exponent(true, true), kDotLocale), row.onOn);
  }
}

TEST(FormatValue, NegativeZeroIsAnUnsignedZero) {
  // -0.0L carries a sign bit although it equals zero; the minus must not reach the field.
  EXPECT_EQ(FormatValue(-0.0L, DefaultDisplayOptions(), kDotLocale), "0");
  EXPECT_EQ(FormatValue(-0.0L, Exponent(true, false), kDotLocale), "0.00E+000");
}

TEST(FormatValue, FormatStringsFromTheSettingsFile) {
  // exponentStyle selects the style and also which of the two format strings receives format.
  struct Case {
    const char* name;
    bool exponentStyle;
    bool plus;
    bool suppress;
    const char* format;
    Extended value;
    const char* text;
  };
  // An expansion without a capital "E" gives the text "not Exp format": "%-4.5g" writes 101.325 as
  // 101.33, and an empty format has no letter at all. For 101325 the same format yields
  // 1.0133E005, whose tail has no plus sign, and the rewrite leaves 05; the tail +005 of "%12.3e"
  // leaves 005. Blanks before the number are trimmed.
  const Case cases[] = {
      {"EmptyPlainFormatGivesEmptyText", false, false, false, "", 1.0L, ""},
      {"EmptyExponentFormatHasNoE", true, false, false, "", 1.0L, "not Exp format"},
      {"LiteralOnly", false, false, false, "kPa", 5.0L, "kPa"},
      {"GeneralAsExponentFormatWithoutE", true, false, false, "%-4.5g", 101.325L, "not Exp format"},
      {"GeneralAsExponentFormatOffOff", true, false, false, "%-4.5g", 101325.0L, "1.0133E05"},
      {"GeneralAsExponentFormatOnOff", true, true, false, "%-4.5g", 101325.0L, "1.0133E+05"},
      {"GeneralAsExponentFormatOffOn", true, false, true, "%-4.5g", 101325.0L, "1.0133E5"},
      {"GeneralAsExponentFormatOnOn", true, true, true, "%-4.5g", 101325.0L, "1.0133E+5"},
      {"RightJustifiedWidthIsTrimmed", true, false, false, "%12.3e", 101325.0L, "1.01E005"},
      {"IndexZeroTwice", false, false, false, "%0:-4.5g %0:-4.5g", 101.325L, "101.33 101.33"},
      {"FourDigitExponentNotSuppressed", true, false, true, "%3.3e", 1e1000L, "1.00E1000"},
      {"LiteralLowerEIsNoExponentLetter", true, false, false, "e%3.3e", 101325.0L, "e1.01E005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayOptions options = Exponent(c.plus, c.suppress);
    // Overrides the style that Exponent() switched on, so rows for the plain style also carry plus
    // and suppress flags, which must not matter there.
    options.showExpFormat = c.exponentStyle;
    (c.exponentStyle ? options.exponentFormat : options.significantFormat) = c.format;
    EXPECT_EQ(FormatValue(c.value, options, kDotLocale), c.text);
  }
}

TEST(FormatValue, InfinityAndNotANumberInBothStyles) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  struct Case {
    Extended value;
    const char* plain;
  };
  // The sign is kept for infinity and dropped for NaN.
  const Case cases[] = {{inf, "INF"}, {-inf, "-INF"}, {nan, "NAN"}, {-nan, "NAN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(FormatValue(c.value, DefaultDisplayOptions(), kDotLocale), c.plain);
    for (const bool plus : {false, true}) {
      // INF and NAN hold no "E", so the exponent style finds nothing to rewrite, whichever of the
      // two options is on.
      EXPECT_EQ(FormatValue(c.value, Exponent(plus, !plus), kDotLocale), "not Exp format");
    }
  }
}

// A mark holding "E" is written before the exponent, so its "E" is the
// first one the rewrite finds.
TEST(FormatValue, DecimalMarkHoldingTheExponentLetter) {
  NumberLocale locale;
  locale.decimalMark = "E";
  // The plain style does no rewriting, so the odd mark simply stands in the text.
  EXPECT_EQ(FormatValue(101.325L, DefaultDisplayOptions(), locale), "101E33");
  // 101325 expands to 1E01E+005. The tail after the first "E" is 01E+005, which is no integer, so
  // the call must throw and quote exactly that tail.
  try {
    FormatValue(101325.0L, Exponent(false, false), locale);
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), "'01E+005' は整数ではありません");
  }
}

TEST(FormatValue, ExponentTailThatIsNoIntegerFails) {
  struct Case {
    const char* format;
    const char* message;
  };
  // The tail runs to the end of the text, so padding on the right or a unit after the number
  // spoils it: "%-12.3e" leaves "+005" and three blanks. The row with two directives fails
  // earlier, during expansion, because there is only one argument.
  const Case cases[] = {
      {"%-12.3e", "'+005   ' は整数ではありません"},
      {"%3.3e kPa", "'+005 kPa' は整数ではありません"},
      {"%3.3e %3.3e", "書式文字列 '%3.3e' の引数が見つかりません"},
      {"E%3.3e", "'1.01E+005' は整数ではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    DisplayOptions options = Exponent(false, false);
    options.exponentFormat = c.format;
    try {
      FormatValue(101325.0L, options, kDotLocale);
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(RewriteExponent, OptionsTable) {
  struct Case {
    const char* text;
    bool plus;
    bool suppress;
    const char* result;
  };
  // With zero suppression the tail is read as an integer and written anew in decimal, so $1F
  // becomes 31 and -0x10 becomes -16. Without it the remaining characters are kept, as the blank
  // in "xE 7" shows. Negative exponents keep their minus under each option pair, and a lower-case
  // "e" does not count as an exponent.
  const Case cases[] = {
      {"1.01E+005", false, false, "1.01E005"}, {"1.01E-005", false, false, "1.01E-005"},
      {"0.00E+000", false, false, "0.00E000"}, {"1.01E+005", true, false, "1.01E+005"},
      {"1.01E-005", true, false, "1.01E-005"}, {"0.00E+000", true, false, "0.00E+000"},
      {"1.01E+005", false, true, "1.01E5"},    {"1.01E-005", false, true, "1.01E-5"},
      {"0.00E+000", false, true, "0.00E0"},    {"1.01E+005", true, true, "1.01E+5"},
      {"1.01E-005", true, true, "1.01E-5"},    {"0.00E+000", true, true, "0.00E+0"},
      {"INF", true, true, "not Exp format"},   {"1.5e+005", false, false, "not Exp format"},
      {"xE  7", false, false, "xE 7"},         {"xE$1F", false, true, "xE31"},
      {"xE-0x10", false, true, "xE-16"},       {"xE2147483647", false, true, "xE2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RewriteExponent(c.text, c.plus, c.suppress), c.result);
  }
}

TEST(RewriteExponent, TailsThatAreNoInt32) {
  // The tails are empty, a lone sign, followed by a blank or letter, a hex prefix without digits,
  // one step outside the 32-bit range at either end, or split by a blank. They throw although zero
  // suppression is off, so the tail is checked even when its digits would be kept.
  for (const char* text : {"1E", "1E+", "1E5 ", "1E5x", "1E$", "1E0x", "1E2147483648", "1E-2147483649", "1E 5 5"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(RewriteExponent(text, false, false), ConversionError);
  }
  // The lowest 32-bit value must pass, though its magnitude, 2147483648, is refused without the
  // minus.
  EXPECT_EQ(RewriteExponent("1E-2147483648", false, true), "1E-2147483648");
}

}  // namespace
}  // namespace manovo2

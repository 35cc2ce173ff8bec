// The digits of a format string as the dialog's digit boxes show and set
// them, and which strings the dialog lets through to the fields.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/format_check.h"
#include "core/format_digits.h"
#include "settings/display_settings.h"

namespace manovo2 {
namespace {

const NumberLocale kDotLocale;

struct DigitsRow {
  const char* format;
  std::optional<int> digits;             // what the box shows; nothing: it is disabled
  int set;                               // the box set to this...
  std::optional<std::string> rewritten;  // ...gives this format
};

TEST(FormatDigits, ReadAndRewriteTheOneDirective) {
  const DigitsRow rows[] = {
      // The defaults.
      {"%-4.5g", 5, 8, "%-4.8g"},
      {"%3.3e", 3, 8, "%3.8e"},
      // Odd widths and flags, the index that takes the value, either case.
      {"%12.3e", 3, 18, "%12.18e"},
      {"%-20.10G", 10, 2, "%-20.2G"},
      {"%0:-4.5g", 5, 6, "%0:-4.6g"},
      {"%.4E", 4, 11, "%.11E"},
      // Literal text around it, a literal "%" and an "E" after it stay.
      {"P=%-4.5g Pa", 5, 9, "P=%-4.9g Pa"},
      {"%%%.6g%%", 6, 7, "%%%.7g%%"},
      {"x%.5gE", 5, 12, "x%.12gE"},
      // Precisions the formatter reads otherwise: the box shows its digits.
      {"%g", 15, 7, "%.7g"},
      {"%-4g", 15, 3, "%-4.3g"},
      {"%3.e", 2, 4, "%3.4e"},
      {"%.1e", 2, 3, "%.3e"},
      {"%.30g", 15, 5, "%.5g"},
      {"%.000007g", 7, 9, "%.9g"},
      // Digits outside the box's range are held to it.
      {"%-4.5g", 5, 1, "%-4.2g"},
      {"%-4.5g", 5, 40, "%-4.18g"},
      // An unfinished directive at the end writes nothing and stays.
      {"%3.3e%-4.", 3, 4, "%3.4e%-4."},
  };
  for (const DigitsRow& row : rows) {
    SCOPED_TRACE(row.format);
    EXPECT_EQ(FormatDigits(row.format), row.digits);
    EXPECT_EQ(WithFormatDigits(row.format, row.set), row.rewritten);
  }
}

TEST(FormatDigits, StringsTheBoxCannotStandFor) {
  const char* const formats[] = {
      "",      "abc",     "%%",          "%d",        "%s",
      "%5.2f", "%-4.5n",  "%3.3e %3.3e", "%0:g %0:e", "%.*g",
      "%*.3e", "%1:3.3e", "%-",          "%10000.3e", "%-4.5\xE3\x81\x82",
  };
  for (const char* format : formats) {
    SCOPED_TRACE(format);
    EXPECT_EQ(FormatDigits(format), std::nullopt);
    EXPECT_EQ(WithFormatDigits(format, 8), std::nullopt);
  }
}

// What the box writes is what the formatter then prints with that many
// digits, in both styles.
TEST(FormatDigits, RewrittenDefaultsPrintThatManyDigits) {
  const struct {
    int digits;
    const char* plain;
    const char* scientific;
  } rows[] = {
      {2, "1E005", "1.0E+005"},
      {8, "101325", "1.0132500E+005"},
      {18, "101325", "1.01325000000000000E+005"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.digits);
    EXPECT_EQ(ExpandFormat(*WithFormatDigits("%-4.5g", row.digits), 101325.0L, kDotLocale), row.plain);
    EXPECT_EQ(ExpandFormat(*WithFormatDigits("%3.3e", row.digits), 101325.0L, kDotLocale), row.scientific);
  }
}

DisplayOptions Style(bool exponent, const char* format) {
  DisplayOptions options = DefaultDisplayOptions();
  options.showExpFormat = exponent;
  (exponent ? options.exponentFormat : options.significantFormat) = format;
  return options;
}

TEST(FormatStyleError, NamesTheFirstErrorOfTheStyle) {
  const struct {
    bool exponent;
    const char* format;
    std::optional<std::string> error;
  } rows[] = {
      {false, "%-4.5g", std::nullopt},
      {true, "%3.3e", std::nullopt},
      {false, "%3.3e kPa", std::nullopt},  // literal text is fine in the plain style
      {true, "%12.3e", std::nullopt},
      {false, "", "書式文字列が空です"},
      {true, "", "書式文字列が空です"},
      {false, "%d", "書式文字列 '%d' は正しくないか引数の型と一致しません"},
      {true, "%s", "書式文字列 '%s' は正しくないか引数の型と一致しません"},
      {false, "%-4.5g %-4.5g", "書式文字列 '%-4.5g' の引数が見つかりません"},
      {true, "%3.3e kPa", "'+000 kPa' は整数ではありません"},
      // Fails only where g takes its exponent form: a probe reaches it.
      {true, "%-12.5g", "'005  ' は整数ではありません"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.format);
    EXPECT_EQ(FormatStyleError(Style(row.exponent, row.format), {}, kDotLocale), row.error);
  }
}

// The values shown are checked too, before the probes.
TEST(FormatStyleError, ChecksTheGivenValuesFirst) {
  const std::vector<Extended> values{101.325L};
  EXPECT_EQ(FormatStyleError(Style(true, "%3.3e kPa"), values, kDotLocale), "'+002 kPa' は整数ではありません");
}

}  // namespace
}  // namespace manovo2

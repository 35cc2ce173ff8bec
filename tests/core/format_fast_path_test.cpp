// The direct writer of a lone g or e directive against the long way it
// stands in for (expansion, exponent rewrite, trim): for every format it
// takes, every style and option, odd decimal marks and the values where
// formatting goes wrong first, both give the same text or the same error.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/conversion_error.h"
#include "core/format_lone_directive.h"
#include "core/format_program.h"
#include "core/format_value.h"
#include "core/units.h"

namespace manovo2 {
namespace {

using Limits = std::numeric_limits<Extended>;

// The text, or the error's message: a path that throws where the other
// writes must not pass.
template <typename Write>
std::string Outcome(Write write) {
  try {
    return write();
  } catch (const ConversionError& error) {
    return std::string("error: ") + error.what();
  }
}

Extended FromBits(std::uint64_t significand, std::uint16_t signAndExponent) {
  unsigned char raw[sizeof(Extended)] = {};
  std::memcpy(raw, &significand, 8);
  std::memcpy(raw + 8, &signAndExponent, 2);
  Extended value;
  std::memcpy(&value, raw, sizeof value);
  return value;
}

// Zeros, infinities, NaN, the ends of the range, the field values of the
// converter's tables, the digits that round up to the next power of ten,
// and random bit patterns (subnormals among them).
std::vector<Extended> HardValues() {
  std::vector<Extended> values = {
      0.0L,          -0.0L,          Limits::infinity(), -Limits::infinity(),  Limits::quiet_NaN(),
      Limits::max(), -Limits::max(), Limits::min(),      Limits::denorm_min(), -Limits::denorm_min()};
  for (const Extended pa : {101325.0L, 1.0L, 0.0L, 1e-10L, 133.322368421L, 98066.5L, 6894.75L, 1e30L}) {
    for (const Extended v : ComputeAllUnits(pa)) values.push_back(v);
  }
  for (int exponent = -4950; exponent <= 4930; exponent += 97) {
    const Extended power = powl(10.0L, exponent);
    for (const Extended mantissa : {1.0L, 9.99995L, 9.9999949L, 4.99995L, 0.999999999L, 5.0L})
      values.push_back(mantissa * power);
  }
  for (const Extended v : {0.5L, 9.5L, 99999.5L, 999995.0L, 1e17L, 1e18L, 1e19L, 123456789012345678.0L})
    values.push_back(v);
  std::mt19937_64 random(20270102);
  for (int i = 0; i < 400; ++i) {
    // The integer bit set unless the exponent field is zero, as the x87
    // writes every finite value.
    const auto exponent = static_cast<std::uint16_t>(random() % 0x7FFF);
    std::uint64_t significand = random();
    significand = exponent == 0 ? significand >> 1 : significand | (1ULL << 63);
    values.push_back(FromBits(significand, static_cast<std::uint16_t>(exponent | ((random() & 1) << 15))));
  }
  return values;
}

DisplayOptions Style(bool exponent, bool plus, bool suppress) {
  DisplayOptions options;
  options.showExpFormat = exponent;
  options.showExpPlusSign = plus;
  options.showExpZeroSuppress = suppress;
  return options;
}

NumberLocale WithMark(const char* mark) {
  NumberLocale locale;
  locale.decimalMark = mark;
  return locale;
}

TEST(FormatFastPath, BothDefaultFormatsTakeIt) {
  const NumberLocale dot;
  EXPECT_NE(DirectlyWritable(CompiledFormat("%-4.5g"), Style(false, false, false), dot), nullptr);
  EXPECT_NE(DirectlyWritable(CompiledFormat("%3.3e"), Style(true, true, true), dot), nullptr);
}

TEST(FormatFastPath, GivesTheTextOfTheLongWayEverywhereItIsTaken) {
  const char* const formats[] = {"%-4.5g", "%3.3e", "%g",    "%e",      "%G",       "%E",    "%.0e",  "%.1e",
                                 "%.0g",   "%.18g", "%.18e", "%25.17g", "%-30.10e", "%1.4g", "%.19e", "%-4.5G"};
  const NumberLocale locales[] = {WithMark("."), WithMark(","), WithMark(""), WithMark("\xd9\xab"), WithMark("E")};
  const DisplayOptions styles[] = {Style(false, false, false), Style(true, false, false), Style(true, true, false),
                                   Style(true, false, true), Style(true, true, true)};
  const std::vector<Extended> values = HardValues();
  int compared = 0;
  for (const char* format : formats) {
    const FormatProgram& program = CompiledFormat(format);
    for (const NumberLocale& locale : locales) {
      for (const DisplayOptions& style : styles) {
        const FormatDirective* lone = DirectlyWritable(program, style, locale);
        if (lone == nullptr) continue;
        for (const Extended value : values) {
          const std::string direct = Outcome([&] { return FormatLoneDirective(*lone, value, style, locale); });
          const std::string general = Outcome([&] { return ExpandFieldText(program, value, style, locale); });
          ++compared;
          if (direct == general) continue;
          ADD_FAILURE() << format << " mark '" << locale.decimalMark << "' exponent " << style.showExpFormat << " plus "
                        << style.showExpPlusSign << " suppress " << style.showExpZeroSuppress << " value "
                        << static_cast<double>(value) << ": direct \"" << direct << "\", long way \"" << general
                        << "\"";
          return;  // one case tells; thousands would bury it
        }
      }
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace manovo2

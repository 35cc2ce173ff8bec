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
#include "core/parse.h"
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

// Zeros, infinities, NaN and the bit patterns the x87 never writes itself,
// the ends of the range, the field values of the converter's tables and
// the further worked examples, the digits that round up to the next power
// of ten, where the exponent takes a fourth digit, and random bit patterns
// (subnormals among them).
std::vector<Extended> HardValues() {
  constexpr std::uint64_t kIntegerBit = 1ULL << 63;
  constexpr std::uint16_t kNegative = 0x8000;
  constexpr std::uint16_t kAllOnes = 0x7FFF;
  std::vector<Extended> values = {0.0L,
                                  -0.0L,
                                  Limits::infinity(),
                                  -Limits::infinity(),
                                  Limits::quiet_NaN(),
                                  Limits::max(),
                                  -Limits::max(),
                                  Limits::min(),
                                  Limits::denorm_min(),
                                  -Limits::denorm_min(),
                                  -Limits::quiet_NaN(),
                                  Limits::signaling_NaN(),
                                  FromBits(0, kAllOnes),  // pseudo-infinity: integer bit clear
                                  FromBits(0, kAllOnes | kNegative),
                                  FromBits(1, kAllOnes),                    // pseudo-NaN
                                  FromBits(0x4000000000000000ULL, 0x3FFF),  // unnormal: integer bit clear
                                  FromBits(kIntegerBit, 0),                 // pseudo-denormal
                                  FromBits(kIntegerBit - 1, 0),             // the largest subnormal
                                  FromBits(~0ULL, 0x7FFE)};                 // the largest finite value's bits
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
  for (const char* text : {"0.00001", "0.000099999", "0.0001", "0.00099999", "0.000123455", "9.99995", "12344.5",
                           "99999.4", "123456", "1e20", "1e1000", "-0.004", "0.0000999995", "101.325", "1013.25"})
    values.push_back(ParseNumber(text, "."));
  // Three exponent digits and four, on both sides of the change.
  for (const int exponent : {-1001, -1000, -999, -998, -101, -100, -99, 98, 99, 100, 998, 999, 1000, 4931, 4932}) {
    const Extended power = powl(10.0L, exponent);
    for (const Extended mantissa : {1.0L, 9.99995L, 9.9999949L, -9.99995L}) values.push_back(mantissa * power);
  }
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
  // The defaults, the precisions that act as others (0 and 1 as 2, above
  // 18 as 15, a "." without digits as 0), widths the trim takes off again
  // and a left-justified exponent without width.
  const char* const formats[] = {"%-4.5g", "%3.3e",  "%g",        "%e",       "%G",      "%E",       "%.0e",
                                 "%.1e",   "%.0g",   "%.18g",     "%.18e",    "%25.17g", "%-30.10e", "%1.4g",
                                 "%.19e",  "%-4.5G", "%12.3e",    "%-40.5g",  "%03.3e",  "%-.3e",    "%-0e",
                                 "%5.e",   "%.g",    "%.123456e", "%.123456g"};
  const NumberLocale locales[] = {WithMark("."), WithMark(","), WithMark(""), WithMark("\xd9\xab"), WithMark("E")};
  const DisplayOptions styles[] = {Style(false, false, false), Style(true, false, false), Style(true, true, false),
                                   Style(true, false, true), Style(true, true, true)};
  const std::vector<Extended> values = HardValues();
  for (const char* format : formats) {
    const FormatProgram& program = CompiledFormat(format);
    int compared = 0;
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
    EXPECT_GT(compared, 0) << format << " never takes the direct writer: it guards nothing here";
  }
}

}  // namespace
}  // namespace manovo2

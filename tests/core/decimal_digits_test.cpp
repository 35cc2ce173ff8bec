#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/decimal_digits.h"

namespace manovo2 {
namespace {

struct Case {
  const char* name;
  Extended value;
  int precision;
  int decimals;
  const char* digits;
  int exponent;
  bool negative;
};

TEST(ToDecimalDigits, Table) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Case cases[] = {
      {"HalfUpOnIntermediateNotBinary", 101.325L, 5, kUnlimitedDecimals, "10133", 3, false},
      {"ExactHalfRoundsUp", 1013.25L, 5, kUnlimitedDecimals, "10133", 4, false},
      {"CarryOutOfFirstDigit", 99999.5L, 5, kUnlimitedDecimals, "1", 6, false},
      {"TrailingZerosDropped", 760.0L, 5, kUnlimitedDecimals, "76", 3, false},
      {"AllEighteenDigitsKept", 1.0L / 3.0L, 18, kUnlimitedDecimals, "333333333333333333", 0, false},
      {"NegativeKeepsSign", -0.004L, 5, kUnlimitedDecimals, "4", -2, true},
      {"DecimalsCutEverything", 0.004L, 18, 2, "", -2, false},
      {"DecimalsCutToZeroRoundsUp", 0.006L, 18, 2, "1", -1, false},
      {"NegativeBelowDecimalsIsUnsigned", -0.004L, 18, 2, "", -2, false},
      {"FarBelowDecimalsIsPlainZero", -0.00004L, 18, 2, "", 0, false},
      {"Zero", 0.0L, 5, kUnlimitedDecimals, "", 0, false},
      {"NegativeZero", -0.0L, 5, kUnlimitedDecimals, "", 0, false},
      {"DenormalReadsAsZero", std::numeric_limits<Extended>::denorm_min(), 5, kUnlimitedDecimals, "", 0, false},
      {"Infinity", -inf, 5, kUnlimitedDecimals, "", kInfinityExponent, true},
      {"NotANumber", -std::numeric_limits<Extended>::quiet_NaN(), 5, kUnlimitedDecimals, "", kNotANumberExponent,
       false},
      {"LargestValue", std::numeric_limits<Extended>::max(), 5, kUnlimitedDecimals, "11897", 4933, false},
      {"SmallestNormal", std::numeric_limits<Extended>::min(), 5, kUnlimitedDecimals, "33621", -4931, false},
      // The exponent estimate can run one high for tiny values; the
      // intermediate then starts with a zero, which stays a digit.
      {"LeadingZeroWhenEstimateRunsHigh", std::ldexp(1.0L, -681), 5, kUnlimitedDecimals, "09967", -204, false},
      // An estimate one low scales these to 19 digits; the step back
      // divides by ten and rounds a last 5 to an even intermediate.
      {"StepBackTieToEvenStaysDown", 1000000000000000005.0L, 18, kUnlimitedDecimals, "1", 19, false},
      {"StepBackTieToEvenGoesUp", 1000000000000000015.0L, 18, kUnlimitedDecimals, "100000000000000002", 19, false},
      {"StepBackAboveHalfGoesUp", 1000000000000000006.0L, 18, kUnlimitedDecimals, "100000000000000001", 19, false},
      {"StepBackBelowHalfGoesDown", 1000000000000000014.0L, 18, kUnlimitedDecimals, "100000000000000001", 19, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecimalDigits d = ToDecimalDigits(c.value, c.precision, c.decimals);
    EXPECT_EQ(d.DigitText(), c.digits);
    EXPECT_EQ(d.decimalExponent, c.exponent);
    EXPECT_EQ(d.isNegative, c.negative);
  }
}

}  // namespace
}  // namespace manovo2

// An extended value reduced to at most 18 significant decimal digits, the
// form every directive lays out.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/float80.h"

namespace manovo2 {

inline constexpr int kIntermediateDigits = 18;
inline constexpr std::int16_t kInfinityExponent = 32767;
inline constexpr std::int16_t kNotANumberExponent = -32768;
inline constexpr int kUnlimitedDecimals = 9999;

// "00" to "99": two digits at a time for the digit writers.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// value = 0.<DigitText> x 10^DecimalExponent
struct DecimalDigits {
  // Readable beyond the digits, so that a run of up to kCopyChunk digits
  // from any place is copied in one fixed-size move.
  static constexpr int kCopyChunk = 16;
  static constexpr int kReadable = kIntermediateDigits + kCopyChunk;
  char digits[kReadable] = {};
  int count = 0;
  std::int16_t decimalExponent = 0;
  bool isNegative = false;

  std::string_view DigitText() const { return {digits, static_cast<std::size_t>(count)}; }
  bool IsZero() const { return count == 0; }
  bool IsInfinity() const { return decimalExponent == kInfinityExponent && count == 0; }
  bool IsNotANumber() const { return decimalExponent == kNotANumberExponent && count == 0; }
};

// Keeps at most `precision` significant digits (2..18) and at most
// `decimals` digits after the point (kUnlimitedDecimals for none), rounding
// half away from zero on an 18-digit intermediate, never on the binary value:
//   ToDecimalDigits(1013.25, 5, 9999)  -> "10133", exponent 4
//   ToDecimalDigits(101.325L, 5, 9999) -> "10133", exponent 3
//   ToDecimalDigits(0.004, 18, 2)      -> "", exponent -2 (all digits cut)
// Zero, negative zero and denormals give "" with exponent 0.
DecimalDigits ToDecimalDigits(const Extended& value, int precision, int decimals);

}  // namespace manovo2

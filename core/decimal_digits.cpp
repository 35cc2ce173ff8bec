#include "decimal_digits.h"

#include <algorithm>
#include <cmath>

namespace manovo2 {
namespace {

constexpr Extended kTenToThe18 = 1e18L;
constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;

DecimalDigits Special(const ExtendedBits& bits) {
  DecimalDigits result;
  const bool infinity = bits.significand == kIntegerBit || (bits.significand & kIntegerBit) == 0;
  result.DecimalExponent = infinity ? kInfinityExponent : kNotANumberExponent;
  result.IsNegative = infinity && bits.sign;
  return result;
}

// Rounds the kept digits up by one unit in the last place; returns true
// when the carry ran out of the first digit.
bool RoundUp(char* digits, int kept) {
  for (int i = kept - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

}  // namespace

DecimalDigits ToDecimalDigits(Extended value, int precision, int decimals) {
  const ExtendedBits bits = BitsOf(value);
  // 1. Zero and denormals read as an unsigned zero.
  if (bits.exponentField == 0) return {};
  // 2. Infinity and not-a-number carry no digits.
  if (bits.exponentField == kExponentAllOnes) return Special(bits);

  // 3. Estimate the decimal exponent from the binary one; 19728 / 65536 is a
  //    little below log10(2), so the estimate is never too high for b >= 0.
  const int b = static_cast<int>(bits.exponentField) - kExponentBias;
  int exponent = ((b * 19728) >> 16) + 1;

  // 4.-5. Scale to an integer of 18 digits; one step back when it reached 19.
  Extended scaled = std::rint(ApplyPowerOfTen(std::fabs(value), kIntermediateDigits - exponent));
  if (scaled >= kTenToThe18) {
    scaled = scaled / 10.0L;
    ++exponent;
  }

  // 6. The 18-digit intermediate, leading zeros included.
  DecimalDigits result;
  auto intermediate = static_cast<std::uint64_t>(std::llrint(scaled));
  for (int i = kIntermediateDigits - 1; i >= 0; --i) {
    result.digits[i] = static_cast<char>('0' + intermediate % 10);
    intermediate /= 10;
  }

  // 7. Every digit falls behind the requested decimals: zero.
  int kept = exponent + decimals;
  if (kept < 0) return {};

  // 8. Cut to the requested digits, half away from zero on the intermediate.
  kept = std::min(kept, precision);
  if (kept >= kIntermediateDigits) {
    kept = kIntermediateDigits;
  } else if (result.digits[kept] >= '5') {
    if (kept == 0 || RoundUp(result.digits, kept)) {
      result.digits[0] = '1';
      kept = 1;
      ++exponent;
    }
  }

  // 9. No trailing zeros; a value whose digits all went is unsigned.
  while (kept > 0 && result.digits[kept - 1] == '0') --kept;
  result.count = kept;
  result.IsNegative = kept > 0 && bits.sign;
  result.DecimalExponent = static_cast<std::int16_t>(exponent);
  return result;
}

}  // namespace manovo2

#include "core/decimal_digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace manovo2 {
namespace {

constexpr Extended kTenToThe18 = 1e18L;

constexpr Extended kTwoToThe63 = 9223372036854775808.0L;

// Rounds a non-negative value to an integer, ties to even. Adding 2^63
// leaves no bits below the units, so the addition itself rounds; values
// from 2^63 on are integers already. Far cheaper than rintl or frndint.
inline Extended RoundToInteger(Extended x) {
  if (x >= kTwoToThe63) return x;
  Extended shifted = x + kTwoToThe63;
  asm("" : "+t"(shifted));  // keeps the compiler from folding the pair away
  return shifted - kTwoToThe63;
}
constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;

void SetSpecial(DecimalDigits& result, const ExtendedBits& bits) {
  const bool infinity = bits.significand == kIntegerBit || (bits.significand & kIntegerBit) == 0;
  result.DecimalExponent = infinity ? kInfinityExponent : kNotANumberExponent;
  result.IsNegative = infinity && bits.sign;
}

// An integral value below 2^63 to an integer; fistp in the current rounding
// mode, without the control-word switch a C++ conversion costs.
inline std::uint64_t StoreInteger(Extended integral) {
  long long result;
  asm("fistpll %0" : "=m"(result) : "t"(integral) : "st");
  return static_cast<std::uint64_t>(result);
}

constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, kIntermediateDigits + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// An unnormal value (integer bit clear) is an invalid operand to the x87,
// which then stores the integer indefinite, 2^63: nineteen digits. Such a
// value has always shown these eighteen: the upper nine cut to 32 bits,
// then the lower nine.
std::uint64_t UnnormalIntermediate(std::uint64_t indefinite) {
  constexpr std::uint64_t kNineDigits = 1000000000;
  return static_cast<std::uint32_t>(indefinite / kNineDigits) * kNineDigits + indefinite % kNineDigits;
}

// Writes `value` as exactly `count` digits, leading zeros included.
void WriteDigits(char* out, std::uint64_t value, int count) {
  int end = count;
  for (; end >= 2; end -= 2) {
    std::memcpy(out + end - 2, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (end == 1) out[0] = static_cast<char>('0' + value);
}

}  // namespace

DecimalDigits ToDecimalDigits(Extended value, int precision, int decimals) {
  // One object for every return, built in the caller's place: a copy of it
  // would read the digits back just after they were written.
  DecimalDigits result;
  const ExtendedBits bits = BitsOf(value);
  // 1. Zero and denormals read as an unsigned zero.
  if (bits.exponentField == 0) return result;
  // 2. Infinity and not-a-number carry no digits.
  if (bits.exponentField == kExponentAllOnes) {
    SetSpecial(result, bits);
    return result;
  }

  // 3. Estimate the decimal exponent from the binary one; 19728 / 65536 is a
  //    little below log10(2), so the estimate is never too high for b >= 0.
  const int b = static_cast<int>(bits.exponentField) - kExponentBias;
  int exponent = ((b * 19728) >> 16) + 1;

  // 4.-5. Scale to an integer of 18 digits; one step back when it reached 19.
  Extended scaled = RoundToInteger(ApplyPowerOfTen(std::fabs(value), kIntermediateDigits - exponent));
  if (scaled >= kTenToThe18) {
    scaled = RoundToInteger(scaled / 10.0L);
    ++exponent;
  }

  // 6. The 18-digit intermediate, leading zeros included; below 10^18
  //    after step 5, so it fits 63 bits exactly.
  std::uint64_t intermediate = StoreInteger(scaled);
  if (intermediate >= kPowersOfTen[kIntermediateDigits]) intermediate = UnnormalIntermediate(intermediate);

  // 7. Every digit falls behind the requested decimals: zero.
  int kept = exponent + decimals;
  if (kept < 0) return result;

  // 8. Cut to the requested digits, half away from zero on the
  //    intermediate: the kept digits as one number, rounded up when the
  //    first dropped digit is 5 or more. A carry out of the first digit
  //    (all nines) leaves "1" one place higher.
  kept = std::min(kept, precision);
  std::uint64_t digits = intermediate;
  if (kept >= kIntermediateDigits) {
    kept = kIntermediateDigits;
  } else {
    const std::uint64_t dropped = kPowersOfTen[kIntermediateDigits - kept];
    digits = intermediate / dropped;
    if (intermediate % dropped >= dropped / 2 && ++digits == kPowersOfTen[kept]) {
      digits = 1;
      kept = 1;
      ++exponent;
    }
  }

  // 9. No trailing zeros; a value whose digits all went is unsigned.
  while (kept > 0 && digits % 10 == 0) {
    digits /= 10;
    --kept;
  }
  WriteDigits(result.digits, digits, kept);
  result.count = kept;
  result.IsNegative = kept > 0 && bits.sign;
  result.DecimalExponent = static_cast<std::int16_t>(exponent);
  return result;
}

}  // namespace manovo2

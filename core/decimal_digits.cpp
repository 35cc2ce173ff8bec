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
  result.decimalExponent = infinity ? kInfinityExponent : kNotANumberExponent;
  result.isNegative = infinity && bits.sign;
}

// |value|, loaded by the x87 straight from the value's place; a compiler
// that has read the bits as integers would otherwise store them again for
// the load, a load that waits for the stores to complete.
inline Extended MagnitudeOf(const Extended& value) {
  Extended magnitude;
  asm("fldt %1\n\tfabs" : "=t"(magnitude) : "m"(value));
  return magnitude;
}

// A value below 2^63 to an integer, rounded in the current rounding mode
// (2^63 for anything beyond, or not a number); fistp, without the
// control-word switch a C++ conversion costs.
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

// Division of an intermediate (below 2^60) by 10^j as a multiplication:
// with 2^l >= 10^j and m = ceil(2^(60 + l) / 10^j), the quotient is
// (n * m) >> (60 + l) for every n below 2^60 (Granlund and Montgomery),
// far quicker than a 64-bit divide.
constexpr int kIntermediateBits = 60;
static_assert(kPowersOfTen[kIntermediateDigits] <= std::uint64_t{1} << kIntermediateBits);

struct Reciprocal {
  std::uint64_t multiplier;
  int shift;  // beyond the 64 bits of the product's upper half
};

constexpr auto kReciprocals = [] {
  std::array<Reciprocal, kIntermediateDigits + 1> reciprocals{};
  for (int j = 1; j <= kIntermediateDigits; ++j) {
    const std::uint64_t divisor = kPowersOfTen[j];
    int l = 0;
    while ((std::uint64_t{1} << l) < divisor) ++l;
    const unsigned __int128 scale = static_cast<unsigned __int128>(1) << (kIntermediateBits + l);
    reciprocals[j] = {static_cast<std::uint64_t>((scale + divisor - 1) / divisor), kIntermediateBits + l - 64};
  }
  return reciprocals;
}();

// n / 10^j for n below 2^60 and j from 1 to 18.
inline std::uint64_t DivideByPowerOfTen(std::uint64_t n, int j) {
  const Reciprocal& r = kReciprocals[j];
  const auto upper = static_cast<std::uint64_t>((static_cast<unsigned __int128>(n) * r.multiplier) >> 64);
  return upper >> r.shift;
}

// An unnormal value (integer bit clear) is an invalid operand to the x87,
// which then stores the integer indefinite, 2^63: nineteen digits. Such a
// value has always shown these eighteen: the upper nine cut to 32 bits,
// then the lower nine.
std::uint64_t UnnormalIntermediate(std::uint64_t indefinite) {
  constexpr std::uint64_t kNineDigits = 1000000000;
  return static_cast<std::uint32_t>(indefinite / kNineDigits) * kNineDigits + indefinite % kNineDigits;
}

// 5.-6. One step at a time: rounded to an integer, one step back when it
// reached 19 digits, then stored; below 10^18 after step 5, so it fits 63
// bits, unless the value was an invalid operand.
std::uint64_t StepwiseIntermediate(Extended scaled, int& exponent) {
  scaled = RoundToInteger(scaled);
  if (scaled >= kTenToThe18) {
    scaled = RoundToInteger(scaled / 10.0L);
    ++exponent;
  }
  const std::uint64_t intermediate = StoreInteger(scaled);
  return intermediate < kPowersOfTen[kIntermediateDigits] ? intermediate : UnnormalIntermediate(intermediate);
}

// 5. The step back from a rounded value of 19 digits below 2^63: divided
// by ten, rounded to extended, rounded to an integer, all to nearest. The
// quotient q + r/10 keeps at least four bits after the point (q is below
// 2^60), so only r = 5 is a tie and nothing else reaches one half: the
// x87's two roundings give q, q + 1 for r > 5, and the even one for r = 5.
std::uint64_t StepBack(std::uint64_t rounded, int& exponent) {
  ++exponent;
  const std::uint64_t quotient = rounded / 10;
  const std::uint64_t remainder = rounded - 10 * quotient;
  return quotient + ((remainder > 5 || (remainder == 5 && (quotient & 1) != 0)) ? 1 : 0);
}

// 4.-6. Scales |value| to an integer of 18 digits (`exponent` estimated
// before, one higher when it reached 19) and takes it as an integer.
// fistp rounds as step 5 does, to nearest, so a result below 10^18 is the
// intermediate already and one below 2^63 needs the step back alone; from
// 2^63 on, and for the invalid operand of an unnormal value, fistp stores
// 2^63 and the steps run one by one.
std::uint64_t Intermediate(const Extended& value, int& exponent) {
  const Extended scaled = ApplyPowerOfTen(MagnitudeOf(value), kIntermediateDigits - exponent);
  const std::uint64_t rounded = StoreInteger(scaled);
  if (rounded < kPowersOfTen[kIntermediateDigits]) return rounded;
  if (rounded < kIntegerBit) return StepBack(rounded, exponent);
  return StepwiseIntermediate(scaled, exponent);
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

DecimalDigits ToDecimalDigits(const Extended& value, int precision, int decimals) {
  // One object for every return, built in the caller's place: a copy of it
  // would read the digits back just after they were written.
  DecimalDigits result;
  const std::uint16_t top = SignAndExponentOf(value);
  const std::uint16_t exponentField = top & kExponentAllOnes;
  // 1. Zero and denormals read as an unsigned zero.
  if (exponentField == 0) return result;
  // 2. Infinity and not-a-number carry no digits.
  if (exponentField == kExponentAllOnes) {
    SetSpecial(result, BitsOf(value));
    return result;
  }

  // 3. Estimate the decimal exponent from the binary one; 19728 / 65536 is a
  //    little below log10(2), so the estimate is never too high for b >= 0.
  const int b = static_cast<int>(exponentField) - kExponentBias;
  int exponent = ((b * 19728) >> 16) + 1;

  // 4.-6. The 18-digit intermediate.
  const std::uint64_t intermediate = Intermediate(value, exponent);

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
    digits = DivideByPowerOfTen(intermediate, kIntermediateDigits - kept);
    if (intermediate - digits * dropped >= dropped / 2 && ++digits == kPowersOfTen[kept]) {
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
  result.isNegative = kept > 0 && (top & 0x8000) != 0;
  result.decimalExponent = static_cast<std::int16_t>(exponent);
  return result;
}

}  // namespace manovo2

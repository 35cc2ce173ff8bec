// The 80-bit extended type every pressure value is held in, and the powers
// of ten that scaling uses. Field texts depend on each rounding step, so the
// build refuses any platform whose long double is something else.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Manovo2 needs long double to be the x87 80-bit extended format "
              "(64-bit significand, 15-bit exponent); build on x86 or x86-64 "
              "with GCC or Clang.");

namespace manovo2 {

using Extended = long double;

// The raw fields of an extended value.
struct ExtendedBits {
  std::uint64_t significand;  // integer bit included (bit 63)
  std::uint16_t exponentField;  // 15 bits, biased by 16383
  bool sign;
};

inline ExtendedBits BitsOf(Extended v) {
  unsigned char raw[sizeof(Extended)];
  std::memcpy(raw, &v, sizeof raw);
  ExtendedBits bits;
  std::memcpy(&bits.significand, raw, 8);
  std::uint16_t top;
  std::memcpy(&top, raw + 8, 2);
  bits.exponentField = top & 0x7FFF;
  bits.sign = (top & 0x8000) != 0;
  return bits;
}

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kExponentAllOnes = 0x7FFF;

// 10^n for 0 <= n <= 4999, built from at most three table entries:
// 10^(n mod 32), 10^(32 * ((n div 32) mod 16)), 10^(512 * (n div 512)).
// Each entry is the extended value nearest to its power (exact to 10^27).
// ApplyPowerOfTen multiplies (or divides) by those factors in that order,
// rounding after each step.
Extended ApplyPowerOfTen(Extended value, long long exponent);

}  // namespace manovo2

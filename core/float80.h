// The 80-bit extended type every pressure value is held in, and the powers
// of ten that scaling uses. Field texts depend on each rounding step, so the
// build refuses any platform whose long double is something else.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "Manovo2 needs long double to be the x87 80-bit extended format "
              "(64-bit significand, 15-bit exponent); build on x86 or x86-64 "
              "with GCC or Clang.");

namespace manovo2 {

using Extended = long double;

// The raw fields of an extended value.
struct ExtendedBits {
  std::uint64_t significand;    // integer bit included (bit 63)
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

// The sign bit and the exponent field alone, read from the value's place
// with a narrow load. Taking all the bits through integer registers would
// have the compiler store them again for the x87 to load whole: a load
// that waits for two stores it cannot take its data from.
inline std::uint16_t SignAndExponentOf(const Extended& v) {
  std::uint16_t top;
  std::memcpy(&top, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
  return top;
}

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kExponentAllOnes = 0x7FFF;

namespace detail {

// The compiler converts each literal to the nearest extended value.
inline constexpr Extended kSmallPowers[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
    1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};

inline constexpr Extended kMediumPowers[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
                                               1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};

// Beyond 10^4608 the extended range ends; larger multiples act as infinity,
// which makes a division give zero and a multiplication overflow.
inline constexpr Extended kLargePowers[11] = {1e0L,
                                              1e512L,
                                              1e1024L,
                                              1e1536L,
                                              1e2048L,
                                              1e2560L,
                                              1e3072L,
                                              1e3584L,
                                              1e4096L,
                                              1e4608L,
                                              std::numeric_limits<Extended>::infinity()};

}  // namespace detail

// Multiplies (exponent > 0) or divides (exponent < 0) by 10^|exponent| in up
// to three steps, rounding after each: 10^(k mod 32), then
// 10^(32 * ((k div 32) mod 16)), then 10^(512 * (k div 512)). Each factor
// is the extended value nearest to its power (exact up to 10^27). Inline so
// the value stays in an x87 register on the hot path.
inline Extended ApplyPowerOfTen(Extended value, long long exponent) {
  const bool divide = exponent < 0;
  const unsigned long long k =
      divide ? 0ULL - static_cast<unsigned long long>(exponent) : static_cast<unsigned long long>(exponent);
  const Extended small = detail::kSmallPowers[k % 32];
  const unsigned long long medium = (k / 32) % 16;
  const unsigned long long large = k / 512 < 10 ? k / 512 : 10;
  if (divide) {
    value /= small;
    if (medium != 0) value /= detail::kMediumPowers[medium];
    if (large != 0) value /= detail::kLargePowers[large];
  } else {
    value *= small;
    if (medium != 0) value *= detail::kMediumPowers[medium];
    if (large != 0) value *= detail::kLargePowers[large];
  }
  return value;
}

}  // namespace manovo2

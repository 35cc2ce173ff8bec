#include "float80.h"

#include <limits>

namespace manovo2 {
namespace {

// The compiler converts each literal to the nearest extended value.
constexpr Extended kSmallPowers[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};

constexpr Extended kMediumPowers[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};

// Beyond 10^4608 the extended range ends; larger multiples act as infinity,
// which makes a division give zero and a multiplication overflow.
constexpr Extended kLargePowers[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                       1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

Extended LargePower(long long multiple) {
  if (multiple < 10) return kLargePowers[multiple];
  return std::numeric_limits<Extended>::infinity();
}

}  // namespace

Extended ApplyPowerOfTen(Extended value, long long exponent) {
  const bool divide = exponent < 0;
  const unsigned long long k =
      divide ? 0ULL - static_cast<unsigned long long>(exponent) : static_cast<unsigned long long>(exponent);
  const Extended small = kSmallPowers[k % 32];
  const unsigned long long medium = (k / 32) % 16;
  const unsigned long long large = k / 512;
  if (divide) {
    value /= small;
    if (medium != 0) value /= kMediumPowers[medium];
    if (large != 0) value /= LargePower(static_cast<long long>(large < 10 ? large : 10));
  } else {
    value *= small;
    if (medium != 0) value *= kMediumPowers[medium];
    if (large != 0) value *= LargePower(static_cast<long long>(large < 10 ? large : 10));
  }
  return value;
}

}  // namespace manovo2
